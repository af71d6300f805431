/*
 * Turns the bytes of a delimited text file into an ImportTable. decode picks UTF-8 or GBK, and
 * separatorOf looks only at the first line. records walks the text once with a shared position
 * that FieldScanner advances field by field, ending records at line ends outside quoted fields.
 * ImportTable::fromRows then takes the records.
 */
#include "export/CsvTableReader.h"

#include <QStringDecoder>

#include "export/Error.h"
#include "export/TableReader.h"

namespace exporting {

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

bool isLineEnd(QChar c) {
    return c == u'\r' || c == u'\n';
}

// Reads one field from `at` and leaves `at` on the separator or line end after it (or at
// the end of the text).
class FieldScanner {
public:
    FieldScanner(const QString& text, QChar separator) : m_text(text), m_separator(separator) {}

    QString field(qsizetype& at) const {
        // A field that starts with a quote is tried as quoted first. If that fails, it is reread
        // from the same start as literal text, quotes kept.
        if (at < m_text.size() && m_text.at(at) == u'"') {
            qsizetype end = at;
            QString quoted;
            if (readQuoted(at, end, quoted)) {
                at = end;
                return quoted;
            }
        }
        return literal(at);
    }

    bool endsField(qsizetype at) const {
        return at >= m_text.size() || m_text.at(at) == m_separator || isLineEnd(m_text.at(at));
    }

private:
    // The quoted field at `start`; false when the quote is not closed or the closing quote
    // is followed by more text of the same field.
    bool readQuoted(qsizetype start, qsizetype& end, QString& quoted) const {
        for (qsizetype i = start + 1; i < m_text.size(); ++i) {
            if (m_text.at(i) != u'"') {
                quoted += m_text.at(i);
            } else if (i + 1 < m_text.size() && m_text.at(i + 1) == u'"') {
                quoted += u'"';
                ++i;
            } else {
                end = i + 1;
                // Example: "ab"c fails here because c follows the closing quote, so the whole
                // field is read literally as "ab"c.
                return endsField(end);
            }
        }
        // An unclosed quote also fails, so the field falls back to literal reading up to the next
        // separator or line end.
        return false;
    }

    QString literal(qsizetype& at) const {
        const qsizetype start = at;
        while (!endsField(at)) ++at;
        return m_text.mid(start, at - start);
    }

    const QString& m_text;
    QChar m_separator;
};

}  // namespace

QString CsvTableReader::decode(const QByteArray& bytes) {
    // The byte-order mark is stripped before either decoding, so the GBK fallback never sees it.
    const QByteArray body = bytes.startsWith(kUtf8Bom) ? bytes.mid(kUtf8Bom.size()) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(body);
    // Stateless decoding reports any invalid UTF-8 sequence through hasError, and that sends the
    // text to the GBK fallback.
    if (!utf8.hasError()) return text;
    QStringDecoder gbk("GBK", QStringDecoder::Flag::Stateless);
    if (!gbk.isValid()) throw Error(QStringLiteral("无法读取 GBK 编码的文本：本机缺少 GBK 转换"));
    return gbk.decode(body);
}

QChar CsvTableReader::separatorOf(const QString& text) {
    qsizetype tabs = 0;
    qsizetype commas = 0;
    for (QChar c : text) {
        if (isLineEnd(c)) break;
        if (c == u'\t') ++tabs;
        if (c == u',') ++commas;
    }
    // A tie, including a first line with neither character, chooses the comma.
    return tabs > commas ? QChar(u'\t') : QChar(u',');
}

std::vector<QStringList> CsvTableReader::records(const QString& text) {
    const QChar separator = separatorOf(text);
    const FieldScanner scanner(text, separator);
    std::vector<QStringList> result;
    QStringList record;
    qsizetype at = 0;
    while (at < text.size()) {
        record.append(scanner.field(at));
        if (at < text.size() && text.at(at) == separator) {
            ++at;
            // A separator at the very end of the text still ends a field, so "c," gives two
            // fields, the second one empty.
            if (at == text.size()) record.append(QString());
            continue;
        }
        // CR LF is skipped as one line end, and a lone CR or LF counts as one too. A line with
        // nothing on it gives a record of one empty field, which ImportTable drops as empty.
        if (at + 1 < text.size() && text.at(at) == u'\r' && text.at(at + 1) == u'\n') ++at;
        ++at;
        result.push_back(record);
        record.clear();
    }
    // Keeps a last record that has no line end after it. A trailing line end leaves the record
    // empty, so nothing is added.
    if (!record.isEmpty()) result.push_back(record);
    return result;
}

ImportTable CsvTableReader::parse(const QByteArray& bytes) {
    return ImportTable::fromRows(records(decode(bytes)));
}

ImportTable CsvTableReader::read(const QString& fileName) {
    return parse(TableReader::contents(fileName));
}

}  // namespace exporting
