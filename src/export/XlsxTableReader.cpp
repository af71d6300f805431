/*
 * Reads the first worksheet of an in-memory Excel 2007 workbook into an import table. Archive
 * opens the zip over the bytes, hands out entries by name and fails with an Error naming the file.
 * sharedStrings and firstSheetPart prepare what SheetReader needs to walk the sheet. SheetReader
 * collects the non-empty cells by row and column, and parse lays them out as rows starting from
 * the first row that holds text.
 */
#include "export/XlsxTableReader.h"

#include <zip.h>

#include <QDir>
#include <QXmlStreamReader>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "export/Error.h"
#include "platform/NumberText.h"

namespace exporting {

namespace {

const QString kRelationships =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
// The fallback when the workbook or its relationships are missing or name no first sheet.
const QString kFirstSheet = QStringLiteral("xl/worksheets/sheet1.xml");
const int kMaxColumns = 16384;
const int kMaxRows = 1048576;

// The archive, opened over the bytes, closed when the scope ends.
class Archive {
public:
    Archive(const QByteArray& bytes, const QString& fileName) : m_fileName(fileName) {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source =
            zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
        if (source) m_zip = zip_open_from_source(source, ZIP_RDONLY, &error);
        // When opening fails, the source remains the caller's, so it is freed here; on success the
        // archive owns it.
        if (source && !m_zip) zip_source_free(source);
        zip_error_fini(&error);
        if (!m_zip) fail();
    }
    ~Archive() {
        if (m_zip) zip_discard(m_zip);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    std::optional<QByteArray> entry(const QString& name) const {
        zip_stat_t stat;
        zip_stat_init(&stat);
        const QByteArray path = name.toUtf8();
        // A missing entry is not an error at this point. Callers decide, and parse fails only when
        // the sheet itself is missing.
        if (zip_stat(m_zip, path.constData(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            return std::nullopt;
        if (stat.size > zip_uint64_t(std::numeric_limits<int>::max())) fail();
        zip_file_t* file = zip_fopen(m_zip, path.constData(), 0);
        if (!file) fail();
        QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
        const zip_int64_t read = zip_fread(file, data.data(), stat.size);
        zip_fclose(file);
        if (read != zip_int64_t(stat.size)) fail();
        return data;
    }

    [[noreturn]] void fail() const {
        throw Error(QStringLiteral("无法读取 Excel 文件 %1：文件已损坏或不是 Excel 工作簿")
                        .arg(QDir::toNativeSeparators(m_fileName)));
    }

private:
    QString m_fileName;
    zip_t* m_zip = nullptr;
};

// The text of a string item (<si> or <is>) the reader stands on: its <t> texts, those of
// the phonetic runs (<rPh>) left out. Leaves the reader on the item's end.
QString itemText(QXmlStreamReader& xml) {
    QString text;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"t") {
            // IncludeChildElements keeps the text of any child elements inside <t> instead of
            // stopping with an error.
            text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.name() == u"r") {
            // A rich-text run holds its own <t>, which the same function reads while skipping the
            // run's formatting.
            text += itemText(xml);
        } else {
            xml.skipCurrentElement();
        }
    }
    return text;
}

QStringList sharedStrings(const Archive& archive) {
    QStringList strings;
    const std::optional<QByteArray> xmlText = archive.entry(QStringLiteral("xl/sharedStrings.xml"));
    if (!xmlText) return strings;
    QXmlStreamReader xml(*xmlText);
    while (!xml.atEnd()) {
        // Each <si> adds one string, even an empty one, so index i matches the shared string index
        // that cells refer to.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
            strings.append(itemText(xml));
    }
    if (xml.hasError()) archive.fail();
    return strings;
}

// The part of the workbook's first sheet, through the workbook's relationships.
QString firstSheetPart(const Archive& archive) {
    const std::optional<QByteArray> workbook = archive.entry(QStringLiteral("xl/workbook.xml"));
    const std::optional<QByteArray> relations = archive.entry(QStringLiteral("xl/_rels/workbook.xml.rels"));
    if (!workbook || !relations) return kFirstSheet;
    QString id;
    QXmlStreamReader book(*workbook);
    // Only the first <sheet> element is used; its id is read in the relationships namespace.
    while (id.isEmpty() && !book.atEnd())
        if (book.readNext() == QXmlStreamReader::StartElement && book.name() == u"sheet")
            id = book.attributes().value(kRelationships, QStringLiteral("id")).toString();
    QXmlStreamReader rels(*relations);
    while (!id.isEmpty() && !rels.atEnd()) {
        if (rels.readNext() != QXmlStreamReader::StartElement || rels.name() != u"Relationship") continue;
        if (rels.attributes().value(QStringLiteral("Id")) != id) continue;
        const QString target = rels.attributes().value(QStringLiteral("Target")).toString();
        // A leading slash means a path from the archive root; any other target is relative to xl/.
        // For example, "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
        return target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
    }
    return kFirstSheet;
}

// The 0-based column of a cell reference ("C7" -> 2); -1 when it has no letters.
int columnOf(QStringView reference) {
    int column = 0;
    int letters = 0;
    for (QChar c : reference) {
        if (c < u'A' || c > u'Z') break;
        // "AB12" gives 1 * 26 + 2 = 28, so column 27. Four or more letters give -1.
        column = column * 26 + (c.unicode() - u'A' + 1);
        if (++letters > 3) return -1;
    }
    return letters == 0 ? -1 : column - 1;
}

int rowOf(QStringView reference) {
    qsizetype digits = 0;
    while (digits < reference.size() && !reference.at(digits).isDigit()) ++digits;
    bool ok = false;
    const int row = reference.mid(digits).toInt(&ok);
    return ok ? row - 1 : -1;
}

class SheetReader {
public:
    SheetReader(const QByteArray& xmlText, const QStringList& shared) : m_xml(xmlText), m_shared(shared) {}

    // (row, column) -> text of every cell that holds one; false on malformed XML.
    bool read(std::map<int, std::map<int, QString>>& cells) {
        int row = -1;
        int column = -1;
        while (!m_xml.atEnd()) {
            if (m_xml.readNext() != QXmlStreamReader::StartElement) continue;
            const QStringView reference = m_xml.attributes().value(QStringLiteral("r"));
            if (m_xml.name() == u"row") {
                // A missing or unreadable r reads as 0, so given is -1 and the row becomes the one
                // after the previous row.
                const int given = reference.toInt() - 1;
                row = given >= 0 ? given : row + 1;
                column = -1;
            } else if (m_xml.name() == u"c") {
                const int given = columnOf(reference);
                column = given >= 0 ? given : column + 1;
                // A cell without a reference lies in the current row, or row 0 before any row. A
                // reference without digits gives -1, which fails the check below.
                const int cellRow = reference.isEmpty() ? std::max(row, 0) : rowOf(reference);
                const QString text = cellText();
                if (cellRow < 0 || cellRow >= kMaxRows || column >= kMaxColumns) return false;
                // Empty cells are not stored, so a row holding only empty cells disappears from
                // the map.
                if (!text.isEmpty()) cells[cellRow][column] = text;
            }
        }
        return !m_xml.hasError();
    }

private:
    // The text of the cell the reader stands on; leaves the reader on the cell's end.
    QString cellText() {
        const QString type = m_xml.attributes().value(QStringLiteral("t")).toString();
        QString value;
        QString inlineText;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"v") {
                value = m_xml.readElementText();
            } else if (m_xml.name() == u"is") {
                inlineText = itemText(m_xml);
            } else {
                m_xml.skipCurrentElement();
            }
        }
        if (type == u"inlineStr") return inlineText;
        // The value indexes the shared strings. An index out of range gives an empty string; a
        // value that is not a number reads as 0 and gives the first string.
        if (type == u"s") return m_shared.value(value.toInt());
        // Formula text results, error values and cells without a value are returned as written.
        if (type == u"str" || type == u"e" || value.isEmpty()) return value;
        if (type == u"b") return value == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        bool ok = false;
        const double number = value.toDouble(&ok);
        // Any other value is a number, printed the way NumberText prints doubles. A value that
        // does not parse is returned as written.
        return ok ? platform::NumberText::of(number) : value;
    }

    QXmlStreamReader m_xml;
    const QStringList& m_shared;
};

}  // namespace

ImportTable XlsxTableReader::parse(const QByteArray& bytes, const QString& fileName) {
    const Archive archive(bytes, fileName);
    const QStringList shared = sharedStrings(archive);
    const std::optional<QByteArray> sheet = archive.entry(firstSheetPart(archive));
    if (!sheet) archive.fail();
    std::map<int, std::map<int, QString>> cells;
    if (!SheetReader(*sheet, shared).read(cells)) archive.fail();
    if (cells.empty()) return {};
    // Rows from the first that holds text, gaps kept so that row numbers stay the sheet's.
    std::vector<QStringList> rows;
    const int first = cells.begin()->first;
    for (const auto& [row, columns] : cells) {
        // Growing the list to row - first + 1 inserts empty lists for skipped rows. For example,
        // text on rows 2 and 5 gives first = 2 and four rows, the middle two empty.
        rows.resize(size_t(row - first + 1));
        QStringList& texts = rows.back();
        for (const auto& [column, text] : columns) {
            while (texts.size() < column) texts.append(QString());
            texts.append(text);
        }
    }
    ImportTable table = ImportTable::fromRows(rows);
    // first is the number of sheet rows dropped above the first row with text. Adding it shifts
    // each row number back to the sheet's own numbering.
    for (ImportTable::Row& row : table.rows) row.number += first;
    return table;
}

}  // namespace exporting
