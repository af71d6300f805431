/*
 * Translates a Windows-style edit mask into a Qt input mask and reads the edited value back in the
 * Windows form. parse walks the mask once and produces the Qt mask, a literal flag for each text
 * position, the save-literals switch and the blank character. setEditMask stores these and applies
 * the Qt mask, and text uses them to rebuild the value from displayText.
 */
#include "ui/MaskEdit.h"

namespace ui {

namespace {

struct ParsedMask {
    QString inputMask;  // without the blank field
    // Holds one entry per text position; case switches add none, since they occupy no position.
    std::vector<bool> literal;
    bool saveLiterals = true;
    QChar blank = u'_';
};

// Characters with a meaning in a Qt input mask; a literal that is one of them is quoted.
bool isQtMaskChar(QChar c) { return QStringLiteral("AaNnXx90Dd#HhBb><!\\;").contains(c); }

// Windows 0 (required digit) becomes Qt 9, and Windows 9 (optional digit) becomes Qt 0; a null
// QChar marks a literal.
QChar qtPlaceholder(QChar c) {
    switch (c.unicode()) {
        case 'L': return u'A';
        case 'l': return u'a';
        case 'A': return u'N';
        case 'a': return u'n';
        case 'C': return u'X';
        case 'c': return u'x';
        case '0': return u'9';
        case '9': return u'0';
        case '#': return u'#';
        default: return QChar();
    }
}

void addLiteral(ParsedMask& parsed, QChar c) {
    if (isQtMaskChar(c)) parsed.inputMask += u'\\';
    parsed.inputMask += c;
    parsed.literal.push_back(true);
}

ParsedMask parse(const QString& editMask) {
    ParsedMask parsed;
    int i = 0;
    for (; i < editMask.size(); ++i) {
        const QChar c = editMask.at(i);
        if (c == u';') break;
        if (c == u'\\' && i + 1 < editMask.size()) {
            addLiteral(parsed, editMask.at(++i));
        } else if (c == u'>' || c == u'<') {
            // "<>" switches case conversion off, which is Qt's "!".
            const bool noCase = c == u'<' && i + 1 < editMask.size() && editMask.at(i + 1) == u'>';
            parsed.inputMask += noCase ? u'!' : c;
            if (noCase) ++i;
        } else if (c == u'!') {
            // Trimming of leading blanks has no counterpart; the box keeps every position.
        } else if (const QChar placeholder = qtPlaceholder(c); !placeholder.isNull()) {
            parsed.inputMask += placeholder;
            parsed.literal.push_back(false);
        } else {
            addLiteral(parsed, c);
        }
    }
    // For "99-99;0;_" the loop stops at 5 and fields is ["0", "_"]; without a ";", fields holds
    // one empty string.
    const QStringList fields = editMask.mid(i + 1).split(u';');
    // Only a "0" turns the literals off.
    if (i < editMask.size() && !fields.value(0).isEmpty()) parsed.saveLiterals = fields.value(0) != u'0';
    if (fields.size() > 1 && !fields.at(1).isEmpty()) parsed.blank = fields.at(1).at(0);
    return parsed;
}

}  // namespace

MaskEdit::MaskEdit(QWidget* parent) : QLineEdit(parent) {}

MaskEdit::MaskEdit(const QString& editMask, QWidget* parent) : QLineEdit(parent) { setEditMask(editMask); }

QString MaskEdit::toInputMask(const QString& editMask) {
    const ParsedMask parsed = parse(editMask);
    // An empty mask gives an empty string, which clears the Qt mask.
    return parsed.inputMask.isEmpty() ? QString() : parsed.inputMask + u';' + parsed.blank;
}

void MaskEdit::setEditMask(const QString& editMask) {
    const ParsedMask parsed = parse(editMask);
    m_editMask = editMask;
    m_saveLiterals = parsed.saveLiterals;
    m_blank = parsed.blank;
    m_literal = parsed.literal;
    setInputMask(toInputMask(editMask));
}

QString MaskEdit::text() const {
    if (m_literal.empty()) return QLineEdit::text();
    const QString shown = displayText();
    QString result;
    for (int i = 0; i < shown.size(); ++i) {
        const bool literal = i < int(m_literal.size()) && m_literal[i];
        if (literal && !m_saveLiterals) continue;
        // Traced with "99-99;0;_" and the display "1_-2_": blanks become spaces and the literal is
        // dropped, giving "1 2 ". Positions past the flags count as non-literal.
        result += !literal && shown.at(i) == m_blank ? QChar(u' ') : shown.at(i);
    }
    return result;
}

void MaskEdit::setText(const QString& text) { QLineEdit::setText(text); }

}  // namespace ui
