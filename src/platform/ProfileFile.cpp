#include "platform/ProfileFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <optional>

#include "platform/Error.h"

namespace platform {

namespace {

const char* const kEncoding = "GBK";

// Opening a GBK converter costs far more than decoding a line, so each thread keeps one;
// it is reset before every line so that a half character at the end of one line is not
// carried into the next.
QString decode(const QByteArray& bytes) {
    thread_local QStringDecoder decoder(kEncoding);
    decoder.resetState();
    return decoder(bytes);
}

std::optional<QByteArray> encode(const QString& text) {
    QStringEncoder encoder(kEncoding);
    QByteArray bytes = encoder(text);
    if (encoder.hasError()) return std::nullopt;
    return bytes;
}

bool hasLineBreak(const QString& text) {
    return text.contains(u'\n') || text.contains(u'\r');
}

}  // namespace

// One line of the file: its bytes without the line end, the line end as found ("\r\n",
// "\n" or nothing on an unterminated last line), and what the line means.
struct ProfileFile::Line {
    QByteArray text;
    QByteArray end;
    std::optional<QString> section;  // set on a "[Section]" line
    QString key;                     // set on a "Key=Value" line
    QString value;

    static Line parse(QByteArray text, QByteArray end) {
        Line line{std::move(text), std::move(end), std::nullopt, {}, {}};
        // GBK keeps ASCII bytes below 0x40 out of its double-byte characters, so '=' and
        // the line ends can be found in the raw bytes; the text is decoded per line.
        const QString decoded = decode(line.text).trimmed();
        if (decoded.startsWith(u'[')) {
            const qsizetype close = decoded.indexOf(u']');
            line.section = decoded.mid(1, close < 0 ? -1 : close - 1).trimmed();
        } else if (!decoded.startsWith(u';')) {
            const qsizetype eq = decoded.indexOf(u'=');
            if (eq > 0) {
                line.key = decoded.left(eq).trimmed();
                line.value = decoded.mid(eq + 1).trimmed();
            }
        }
        return line;
    }

    bool isSection(const QString& name) const {
        return section && section->compare(name, Qt::CaseInsensitive) == 0;
    }
    bool isKey(const QString& name) const {
        return !key.isEmpty() && key.compare(name, Qt::CaseInsensitive) == 0;
    }
};

ProfileFile::ProfileFile(const QString& path) : m_path(path) {}

bool ProfileFile::canStore(const QString& text) {
    return encode(text).has_value();
}

QList<ProfileFile::Line> ProfileFile::load() const {
    QList<Line> lines;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) return lines;
    const QByteArray bytes = file.readAll();
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype newline = bytes.indexOf('\n', start);
        if (newline < 0) {
            lines.append(Line::parse(bytes.mid(start), {}));
            break;
        }
        const bool crlf = newline > start && bytes.at(newline - 1) == '\r';
        const qsizetype textEnd = crlf ? newline - 1 : newline;
        lines.append(Line::parse(bytes.mid(start, textEnd - start),
                                 crlf ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n")));
        start = newline + 1;
    }
    return lines;
}

void ProfileFile::save(const QList<Line>& lines) const {
    QSaveFile file(m_path);
    if (file.open(QIODevice::WriteOnly)) {
        for (const Line& line : lines) {
            file.write(line.text);
            file.write(line.end);
        }
        if (file.commit()) return;
    }
    throw Error(QStringLiteral("Unable to write to %1").arg(m_path));
}

QString ProfileFile::read(const QString& section, const QString& key, const QString& defaultValue) const {
    bool inSection = false;
    for (const Line& line : load()) {
        if (line.section) {
            // Only the first section of that name counts, as with the Windows calls.
            if (inSection) break;
            inSection = line.isSection(section);
        } else if (inSection && line.isKey(key)) {
            return line.value;
        }
    }
    return defaultValue;
}

void ProfileFile::write(const QString& section, const QString& key, const QString& value) {
    const std::optional<QByteArray> keyBytes = encode(key.trimmed());
    const std::optional<QByteArray> sectionBytes = encode(section.trimmed());
    const std::optional<QByteArray> valueBytes = encode(value);
    if (!keyBytes || !sectionBytes || !valueBytes || hasLineBreak(section) || hasLineBreak(key) ||
        hasLineBreak(value) || key.contains(u'=') || key.trimmed().isEmpty() || section.trimmed().isEmpty())
        throw Error(QStringLiteral("无法在 %3 中保存 [%1] %2：含有换行或 GBK 不能表示的字符")
                        .arg(section, key, m_path));

    QList<Line> lines = load();
    // New lines take the line end the file already uses; a new file gets CR LF, the
    // usual form of a profile file.
    QByteArray eol = QByteArrayLiteral("\r\n");
    for (const Line& line : lines)
        if (!line.end.isEmpty()) {
            eol = line.end;
            break;
        }

    qsizetype sectionAt = -1;
    for (qsizetype i = 0; i < lines.size() && sectionAt < 0; ++i)
        if (lines[i].isSection(section)) sectionAt = i;

    if (sectionAt < 0) {
        if (!lines.isEmpty() && lines.last().end.isEmpty()) lines.last().end = eol;
        lines.append(Line::parse('[' + *sectionBytes + ']', eol));
        lines.append(Line::parse(*keyBytes + '=' + *valueBytes, eol));
        save(lines);
        return;
    }

    // The key's line within the section, or the last non-blank line of the section to
    // add the key after (blank lines before the next section stay where they are).
    qsizetype insertAfter = sectionAt;
    for (qsizetype i = sectionAt + 1; i < lines.size() && !lines[i].section; ++i) {
        Line& line = lines[i];
        if (line.isKey(key)) {
            QByteArray keepKey = line.text.left(line.text.indexOf('=')).trimmed();
            line = Line::parse(keepKey + '=' + *valueBytes, line.end);
            save(lines);
            return;
        }
        if (!line.text.trimmed().isEmpty()) insertAfter = i;
    }
    if (lines[insertAfter].end.isEmpty()) lines[insertAfter].end = eol;
    lines.insert(insertAfter + 1, Line::parse(*keyBytes + '=' + *valueBytes, eol));
    save(lines);
}

}  // namespace platform
