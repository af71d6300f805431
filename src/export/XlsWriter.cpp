/*
 * Builds an Excel 97-2003 file: a BIFF8 workbook stream that CompoundFileWriter wraps. The
 * worksheet substreams are built first, because building them fills the shared string table. The
 * globals then follow in this order: fonts, formats and style; one BOUNDSHEET per sheet; the SST
 * with its EXTSST index; EOF. The sheets come after the globals. Bytes assembles little-endian
 * record data, appendRecord adds each record's type-and-length header, and SstBuilder splits the
 * strings over SST and CONTINUE records.
 */
#include "export/XlsWriter.h"

#include <QHash>
#include <QLocale>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "export/CompoundFileWriter.h"
#include "export/Error.h"
#include "export/ExportFile.h"

namespace exporting {

namespace {

// BIFF8 record types.
enum : quint16 {
    kBof = 0x0809,
    kEof = 0x000A,
    kCodePage = 0x0042,
    kWindow1 = 0x003D,
    kFont = 0x0031,
    kXf = 0x00E0,
    kStyle = 0x0293,
    kBoundSheet = 0x0085,
    kSst = 0x00FC,
    kContinue = 0x003C,
    kExtSst = 0x00FF,
    kColInfo = 0x007D,
    kDimensions = 0x0200,
    kLabelSst = 0x00FD,
    kNumber = 0x0203,
    kWindow2 = 0x023E,
};

// The most data bytes one record may carry. SstBuilder starts a CONTINUE record rather than pass
// this limit.
constexpr int kMaxRecordData = 8224;
constexpr quint16 kCodePageUtf16 = 1200;
constexpr quint8 kCharSetGb2312 = 134;
constexpr quint16 kCellXf = 15;   // the first cell format, after the 15 style formats
constexpr quint16 kTitleXf = 16;  // the same in bold
constexpr quint16 kBoldFont = 5;  // font index 4 does not exist in BIFF

// Little-endian record data.
class Bytes {
public:
    Bytes& u8(quint8 v) {
        m_data.append(char(v));
        return *this;
    }
    Bytes& u16(quint16 v) { return put(v); }
    Bytes& u32(quint32 v) { return put(v); }
    // The double's bits are copied into a 64-bit integer so that they are written little-endian
    // like every other field.
    Bytes& f64(double v) {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        return put(bits);
    }
    Bytes& utf16(const QString& text, qsizetype from = 0, qsizetype count = -1) {
        if (count < 0) count = text.size() - from;
        for (qsizetype i = from; i < from + count; ++i) u16(text.at(i).unicode());
        return *this;
    }
    // A short Unicode text: a one-byte length, the high-byte flag, UTF-16 characters.
    Bytes& shortText(const QString& text) {
        u8(quint8(text.size())).u8(1);
        return utf16(text);
    }
    const QByteArray& data() const { return m_data; }
    qsizetype size() const { return m_data.size(); }

private:
    template <class T>
    Bytes& put(T v) {
        char raw[sizeof(T)];
        qToLittleEndian(v, raw);
        m_data.append(raw, sizeof(T));
        return *this;
    }
    QByteArray m_data;
};

void appendRecord(QByteArray& out, quint16 type, const QByteArray& data) {
    Bytes head;
    head.u16(type).u16(quint16(data.size()));
    out.append(head.data());
    out.append(data);
}

QByteArray bof(quint16 substream) {
    // The substream argument separates the globals from a worksheet: globalsPrefix passes 0x0005
    // and worksheet passes 0x0010.
    return Bytes().u16(0x0600).u16(substream).u16(0x0DBB).u16(0x07CC).u32(0).u32(6).data();
}

QByteArray window1() {
    return Bytes().u16(0).u16(0).u16(0x3A5C).u16(0x2200).u16(0x0038).u16(0).u16(0).u16(1).u16(0x0258).data();
}

QByteArray font(bool bold) {
    Bytes b;
    // The fonts differ only in weight, 700 for bold and 400 otherwise. All of them use the GB2312
    // character set and the face written by shortText.
    b.u16(200).u16(0).u16(0x7FFF).u16(bold ? 700 : 400).u16(0).u8(0).u8(0).u8(kCharSetGb2312).u8(0);
    b.shortText(QStringLiteral("宋体"));
    return b.data();
}

// A cell format: font, general number format, bottom alignment, no borders, no fill.
// Style formats have every attribute group of their own; cell formats name the groups
// that differ from the Normal style.
QByteArray xf(quint16 fontIndex, bool style, quint8 usedGroups) {
    Bytes b;
    b.u16(fontIndex).u16(0).u16(style ? 0xFFF5 : 0x0001).u8(0x20).u8(0).u8(0).u8(usedGroups);
    b.u32(0).u32(0).u16(0x20C0);
    return b.data();
}

QByteArray normalStyle() {
    return Bytes().u16(0x8000).u8(0).u8(0xFF).data();
}

QByteArray dimensions(quint32 rows, quint16 columns) {
    return Bytes().u32(0).u32(rows).u16(0).u16(columns).u16(0).data();
}

// Column width in 1/256 of the width of the digit zero (about 7 pixels), from pixels.
QByteArray colInfo(int column, int pixels) {
    // The width is at least 8 pixels. For example, 64 pixels give (64 + 7) * 256 / 7 = 2596, and 0
    // pixels give 15 * 256 / 7 = 548. The clamp keeps the result between 1 and 255 character
    // widths.
    const int width = std::clamp((std::max(pixels, 8) + 7) * 256 / 7, 256, 255 * 256);
    return Bytes()
        .u16(quint16(column))
        .u16(quint16(column))
        .u16(quint16(width))
        .u16(kCellXf)
        .u16(0)
        .u16(0)
        .data();
}

QByteArray window2(bool selected) {
    // Grid lines, headers, zeros, automatic grid colour, outline symbols; the first sheet
    // is the selected and active one.
    const quint16 flags = selected ? 0x06B6 : 0x00B6;
    return Bytes().u16(flags).u16(0).u16(0).u16(0x40).u16(0).u16(0).u16(0).u32(0).data();
}

// The shared string table: each distinct text once, cells refer to it by number.
class SharedStrings {
public:
    quint32 indexOf(const QString& text) {
        // Every call is counted, repeats included, because the SST header gives total references
        // apart from distinct strings. For example, cells "a", "b", "a" give 3 references and 2
        // strings, with "a" at index 0.
        ++m_references;
        const auto it = m_index.constFind(text);
        if (it != m_index.constEnd()) return *it;
        const quint32 index = quint32(m_strings.size());
        m_index.insert(text, index);
        m_strings.append(text);
        return index;
    }
    const QStringList& strings() const { return m_strings; }
    quint32 references() const { return m_references; }

private:
    QHash<QString, quint32> m_index;
    QStringList m_strings;
    quint32 m_references = 0;
};

// The SST record and its CONTINUE records, with the position of every bucket's first
// string for EXTSST (its offset from the start of these records, and from the start of
// the record it begins in).
struct SstRecords {
    QByteArray bytes;
    int stringsPerBucket = 8;
    std::vector<std::pair<quint32, quint16>> buckets;
};

class SstBuilder {
public:
    explicit SstBuilder(const SharedStrings& strings) : m_strings(strings) {
        const int count = int(strings.strings().size());
        // Buckets are at least 8 strings and grow so that about 128 buckets cover the table. For
        // example, 1,000 strings give 1000 / 128 + 1 = 8, and 2,000 strings give 16.
        m_result.stringsPerBucket = std::max(8, count / 128 + 1);
        // The first record's data opens with the total reference count, then the distinct string
        // count.
        m_current.u32(strings.references()).u32(quint32(count));
    }

    SstRecords build() {
        const QStringList& strings = m_strings.strings();
        for (int i = 0; i < strings.size(); ++i) add(strings.at(i), i % m_result.stringsPerBucket == 0);
        // Writes the last, partly filled record; without this call the final strings would be
        // lost.
        flush();
        return std::move(m_result);
    }

private:
    void add(const QString& text, bool startsBucket) {
        // The length and flags stay with at least the first character in one record.
        if (m_current.size() + 3 + (text.isEmpty() ? 0 : 2) > kMaxRecordData) startContinue(false);
        if (startsBucket)
            m_result.buckets.emplace_back(quint32(m_result.bytes.size() + 4 + m_current.size()),
                                          quint16(4 + m_current.size()));
        m_current.u16(quint16(text.size())).u8(1);
        qsizetype written = 0;
        while (written < text.size()) {
            // Room is counted in UTF-16 characters. A single spare byte also gives 0, which moves
            // the text to the next record.
            qsizetype room = (kMaxRecordData - m_current.size()) / 2;
            if (room == 0) {
                // A text split over records goes on with its own high-byte flag.
                startContinue(true);
                room = (kMaxRecordData - m_current.size()) / 2;
            }
            const qsizetype take = std::min(room, text.size() - written);
            m_current.utf16(text, written, take);
            written += take;
        }
    }

    void startContinue(bool withFlag) {
        flush();
        if (withFlag) m_current.u8(1);
    }

    void flush() {
        if (m_current.size() == 0) return;
        // Only the first record written is the SST; every later one is a CONTINUE.
        appendRecord(m_result.bytes, m_first ? kSst : kContinue, m_current.data());
        m_first = false;
        m_current = Bytes();
    }

    const SharedStrings& m_strings;
    SstRecords m_result;
    Bytes m_current;
    bool m_first = true;
};

QByteArray extSst(const SstRecords& sst, quint32 sstStart) {
    Bytes b;
    b.u16(quint16(sst.stringsPerBucket));
    // Each bucket gets its position in the whole stream, its offset inside its record, and a zero
    // 16-bit field.
    for (const auto& [offset, inRecord] : sst.buckets) b.u32(sstStart + offset).u16(inRecord).u16(0);
    return b.data();
}

bool readNumber(const QString& text, double& value) {
    if (text.isEmpty()) return false;
    bool ok = false;
    // The C locale fixes "." as the decimal point whatever the user's locale: "3.5" becomes a
    // number and "3,5" stays text. Values that are not finite also stay text.
    value = QLocale::c().toDouble(text, &ok);
    return ok && std::isfinite(value);
}

void addCell(QByteArray& out, SharedStrings& strings, quint16 row, int column, quint16 format,
             const QString& text, bool numeric) {
    // An empty cell gets no record at all, so it shows blank.
    if (text.isEmpty()) return;
    double number = 0;
    // Only numeric columns try the number form. A cell there that does not read as a number falls
    // back to a shared string.
    if (numeric && readNumber(text, number)) {
        appendRecord(out, kNumber, Bytes().u16(row).u16(quint16(column)).u16(format).f64(number).data());
        return;
    }
    // Longer text is cut to kMaxCellText UTF-16 units before it enters the string table.
    const QString cell = text.size() > XlsWriter::kMaxCellText ? text.left(XlsWriter::kMaxCellText) : text;
    appendRecord(out, kLabelSst,
                 Bytes().u16(row).u16(quint16(column)).u16(format).u32(strings.indexOf(cell)).data());
}

// One worksheet: the titles on its first row, then rows [first, first + count) of the table.
QByteArray worksheet(const ExportTable& table, size_t first, size_t count, SharedStrings& strings,
                     bool selected) {
    QByteArray out;
    const int columns = table.columnCount();
    appendRecord(out, kBof, bof(0x0010));
    for (int c = 0; c < columns; ++c) appendRecord(out, kColInfo, colInfo(c, table.widthOf(c)));
    // count + 1 covers the title row, so a full sheet gives 65,536.
    appendRecord(out, kDimensions, dimensions(quint32(count + 1), quint16(columns)));
    for (int c = 0; c < columns; ++c) addCell(out, strings, 0, c, kTitleXf, table.titles.at(c), false);
    for (size_t r = 0; r < count; ++r) {
        const QStringList& cells = table.rows[first + r];
        // A short row leaves its missing cells empty, and cells past the column count are ignored.
        for (int c = 0; c < columns && c < cells.size(); ++c)
            addCell(out, strings, quint16(r + 1), c, kCellXf, cells.at(c), table.isNumeric(c));
    }
    appendRecord(out, kWindow2, window2(selected));
    appendRecord(out, kEof, {});
    return out;
}

QByteArray globalsPrefix() {
    QByteArray out;
    appendRecord(out, kBof, bof(0x0005));
    appendRecord(out, kCodePage, Bytes().u16(kCodePageUtf16).data());
    appendRecord(out, kWindow1, window1());
    for (int i = 0; i < 4; ++i) appendRecord(out, kFont, font(false));
    appendRecord(out, kFont, font(true));
    appendRecord(out, kXf, xf(0, true, 0x00));
    for (int i = 1; i < 15; ++i) appendRecord(out, kXf, xf(0, true, 0xF4));
    appendRecord(out, kXf, xf(0, false, 0x00));
    appendRecord(out, kXf, xf(kBoldFont, false, 0x08));
    appendRecord(out, kStyle, normalStyle());
    return out;
}

QByteArray boundSheet(quint32 offset, const QString& name) {
    Bytes b;
    b.u32(offset).u8(0).u8(0).shortText(name);
    return b.data();
}

QString sheetName(int index) {
    return QStringLiteral("Sheet%1").arg(index + 1);
}

}  // namespace

QByteArray XlsWriter::workbookStream(const ExportTable& table) {
    if (table.columnCount() > kMaxColumns)
        throw Error(QStringLiteral("Excel 97-2003 工作表最多 %1 列，表格有 %2 列。")
                        .arg(kMaxColumns)
                        .arg(table.columnCount()));
    const size_t rows = table.rows.size();
    // Ceiling division with at least one sheet: 0 rows give 1 sheet holding only the titles,
    // 65,535 rows give 1 sheet, and 65,536 rows give 2.
    const int sheetCount = std::max<int>(1, int((rows + kRowsPerSheet - 1) / kRowsPerSheet));

    SharedStrings strings;
    std::vector<QByteArray> sheets;
    for (int s = 0; s < sheetCount; ++s) {
        const size_t first = size_t(s) * kRowsPerSheet;
        sheets.push_back(
            worksheet(table, first, std::min<size_t>(kRowsPerSheet, rows - first), strings, s == 0));
    }

    const QByteArray prefix = globalsPrefix();
    qsizetype boundSheetBytes = 0;
    // A BOUNDSHEET's size does not depend on its offset, so a dummy 0 is enough to measure it; the
    // 4 adds each record's header. The total is needed before any offset can be known.
    for (int s = 0; s < sheetCount; ++s) boundSheetBytes += 4 + boundSheet(0, sheetName(s)).size();
    const SstRecords sst = SstBuilder(strings).build();
    // The SST records begin right after the prefix and the BOUNDSHEET records, so each EXTSST
    // position is this start plus the bucket's offset.
    const quint32 sstStart = quint32(prefix.size() + boundSheetBytes);
    QByteArray tail = sst.bytes;
    appendRecord(tail, kExtSst, extSst(sst, sstStart));
    appendRecord(tail, kEof, {});

    QByteArray stream = prefix;
    // The first sheet begins after the prefix, the BOUNDSHEET records and the tail. Each later
    // offset adds the size of the sheet before it.
    quint32 offset = quint32(prefix.size() + boundSheetBytes + tail.size());
    for (int s = 0; s < sheetCount; ++s) {
        appendRecord(stream, kBoundSheet, boundSheet(offset, sheetName(s)));
        offset += quint32(sheets[size_t(s)].size());
    }
    stream.append(tail);
    // The sheets are appended in the same order as their BOUNDSHEET records, which the offsets
    // above depend on.
    for (const QByteArray& sheet : sheets) stream.append(sheet);
    return stream;
}

QByteArray XlsWriter::build(const ExportTable& table) {
    return CompoundFileWriter::build(QStringLiteral("Workbook"), workbookStream(table));
}

void XlsWriter::write(const ExportTable& table, const QString& fileName) {
    ExportFile::save(fileName, build(table));
}

}  // namespace exporting
