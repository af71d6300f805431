#pragma once

#include <QLineEdit>
#include <QString>
#include <vector>

namespace ui {

// A one-line edit with an edit mask written the Windows way: "mask;save literals;blank",
// e.g. "9999-99-99 00:00:00;1;_" (0 a required digit, 9 an optional digit, L/l a letter,
// A/a a letter or digit, C/c any character, other characters literals, "\" quoting the
// next one). The box shows the blank character in empty positions.
class MaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskEdit(QWidget* parent = nullptr);
    explicit MaskEdit(const QString& editMask, QWidget* parent = nullptr);

    void setEditMask(const QString& editMask);
    const QString& editMask() const { return m_editMask; }

    // The text as the Windows box gives it: with the mask's literals when the mask saves
    // them (";1"), without them otherwise; an empty position reads as a blank, so a
    // date-time box always gives 19 characters ("2024-03-05 14:07:09" when complete).
    // Call it through MaskEdit: QLineEdit::text() leaves empty positions out.
    QString text() const;
    // Fills the positions from the text (literals in it are skipped where they fall).
    void setText(const QString& text);

    // Every required position is filled.
    bool isComplete() const { return hasAcceptableInput(); }

    // The Qt input mask for a Windows edit mask: "9999-99-99 00:00:00;1;_" ->
    // "0000-00-00 99:99:99;_".
    static QString toInputMask(const QString& editMask);

private:
    QString m_editMask;
    bool m_saveLiterals = true;
    QChar m_blank = u'_';
    std::vector<bool> m_literal;  // per position of the text: a literal of the mask
};

}  // namespace ui
