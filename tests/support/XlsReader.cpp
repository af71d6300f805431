/*
 * Reads legacy Excel workbooks back for tests. CompoundFile parses the compound-file container,
 * building the sector table from the header and any extension sectors, and returns a named stream
 * by following its sector chain. readXls walks the Workbook stream's records to collect each
 * sheet's offset and name and the shared string segments, which SstReader decodes; readSheet then
 * fills a map of string and number cells keyed by row and column. Format errors throw Malformed
 * and are caught into the returned book's error text.
 */
#include "support/XlsReader.h"

#include <QtEndian>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace test {

namespace {

struct Malformed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Bounds-checked little-endian reads: reading 2 bytes at offset 511 of a 512-byte array throws
// Malformed.
quint16 u16At(const QByteArray& bytes, qsizetype offset) {
    if (offset < 0 || offset + 2 > bytes.size()) throw Malformed("read past the end");
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}

quint32 u32At(const QByteArray& bytes, qsizetype offset) {
    if (offset < 0 || offset + 4 > bytes.size()) throw Malformed("read past the end");
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

constexpr quint32 kEndOfChain = 0xFFFFFFFE;

class CompoundFile {
public:
    explicit CompoundFile(const QByteArray& file) : m_file(file) {
        static const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
        if (file.size() < 512 || std::memcmp(file.constData(), signature, 8) != 0)
            throw Malformed("no signature");
        if (u16At(file, 28) != 0xFFFE) throw Malformed("byte order");
        // The header stores the sector size as a power of two: 9 gives 512 bytes, 12 gives 4096.
        m_sectorSize = 1 << u16At(file, 30);
        const quint32 fatSectors = u32At(file, 44);
        std::vector<quint32> fatLocations;
        // The header itself lists up to 109 FAT sector numbers from byte 76; how many are wanted
        // comes from byte 44.
        for (int i = 0; i < 109 && fatLocations.size() < fatSectors; ++i)
            fatLocations.push_back(u32At(file, 76 + 4 * i));
        quint32 difat = u32At(file, 68);
        // Further FAT sector numbers sit in a chain of extension sectors, counted at byte 72 and
        // starting at the sector named at byte 68; each holds sectorSize / 4 - 1 numbers, 127 for
        // 512-byte sectors, and its last 4 bytes name the next.
        for (quint32 n = u32At(file, 72); n > 0; --n) {
            const qsizetype base = offsetOf(difat);
            for (int i = 0; i < m_sectorSize / 4 - 1 && fatLocations.size() < fatSectors; ++i)
                fatLocations.push_back(u32At(file, base + 4 * i));
            difat = u32At(file, base + m_sectorSize - 4);
        }
        if (fatLocations.size() != fatSectors) throw Malformed("FAT sectors missing");
        for (quint32 sector : fatLocations) {
            const qsizetype base = offsetOf(sector);
            for (int i = 0; i < m_sectorSize / 4; ++i) m_fat.push_back(u32At(file, base + 4 * i));
        }
        // The directory chain starts at the sector named at byte 48 and is read whole, since its
        // size is given as -1.
        m_directory = chain(u32At(file, 48), -1);
        if (u32At(file, 56) != 4096) throw Malformed("mini stream cutoff");
    }

    QByteArray stream(const QString& name) const {
        // Entries are 128 bytes and only type 2 entries are compared; the name is UTF-16 at the
        // entry's start, its byte length at 64 counts a terminating null, so Workbook's 18 bytes
        // give 8 characters.
        for (qsizetype entry = 0; entry + 128 <= m_directory.size(); entry += 128) {
            const int type = quint8(m_directory.at(entry + 66));
            const int nameBytes = u16At(m_directory, entry + 64);
            if (type != 2 || nameBytes < 2 || nameBytes > 64) continue;
            QString entryName;
            for (int i = 0; i < nameBytes / 2 - 1; ++i) entryName += QChar(u16At(m_directory, entry + 2 * i));
            if (entryName != name) continue;
            const quint32 size = u32At(m_directory, entry + 120);
            // Streams under 4096 bytes live in the mini stream, which this reader does not follow,
            // so they are refused.
            if (size < 4096) throw Malformed("stream belongs in the mini stream");
            return chain(u32At(m_directory, entry + 116), size);
        }
        throw Malformed("stream not found");
    }

private:
    // Sectors are numbered after one header-sized slot: with 512-byte sectors, sector 0 begins at
    // byte 512 and sector 3 at 2048; a sector that does not fit wholly in the file throws.
    qsizetype offsetOf(quint32 sector) const {
        const qsizetype offset = qsizetype(sector + 1) * m_sectorSize;
        if (offset + m_sectorSize > m_file.size()) throw Malformed("sector past the end");
        return offset;
    }

    // Follows the FAT from start to the end marker; counting steps against the table size makes a
    // looping chain throw. A negative size keeps every sector's bytes, otherwise the result is cut
    // to size.
    QByteArray chain(quint32 start, qint64 size) const {
        QByteArray bytes;
        size_t steps = 0;
        for (quint32 sector = start; sector != kEndOfChain; sector = m_fat.at(sector)) {
            if (sector >= m_fat.size() || ++steps > m_fat.size()) throw Malformed("broken chain");
            bytes.append(m_file.mid(offsetOf(sector), m_sectorSize));
        }
        if (size >= 0) {
            if (bytes.size() < size) throw Malformed("chain shorter than the stream");
            bytes.truncate(size);
        }
        return bytes;
    }

    // Refers to the caller's bytes, so a CompoundFile must not outlive them; readCompoundStream
    // uses it only within one expression.
    const QByteArray& m_file;
    int m_sectorSize = 512;
    std::vector<quint32> m_fat;
    QByteArray m_directory;
};

struct Record {
    quint16 type;
    QByteArray data;
};

// A record is a 16-bit type and a 16-bit length followed by that many bytes; offset moves past it,
// so a length of 10 advances it by 14. Lengths over 8224 are refused.
Record recordAt(const QByteArray& stream, qsizetype& offset) {
    Record record{u16At(stream, offset), {}};
    const quint16 length = u16At(stream, offset + 2);
    if (length > 8224) throw Malformed("record too long");
    if (offset + 4 + length > stream.size()) throw Malformed("record past the end");
    record.data = stream.mid(offset + 4, length);
    offset += 4 + length;
    return record;
}

// Strings of the SST and its CONTINUE records; a string's characters may go on in the
// next record, which then begins with the high-byte flag of the rest.
class SstReader {
public:
    explicit SstReader(std::vector<QByteArray> segments) : m_segments(std::move(segments)) {}

    // The first segment holds the count of distinct strings at byte 4, and the strings begin at
    // byte 8.
    QStringList read() {
        const quint32 unique = u32At(m_segments.at(0), 4);
        m_position = 8;
        QStringList strings;
        for (quint32 i = 0; i < unique; ++i) strings.append(readString());
        return strings;
    }

private:
    void nextSegmentIfAtEnd() {
        if (m_position >= m_segments.at(m_segment).size()) {
            if (++m_segment >= m_segments.size()) throw Malformed("strings past the end");
            m_position = 0;
        }
    }
    quint8 byte() {
        nextSegmentIfAtEnd();
        return quint8(m_segments.at(m_segment).at(m_position++));
    }
    // A string is a 16-bit character count and a flags byte, then its characters: two bytes each
    // when the lowest flag bit is set, else one byte each; a count of 2 with flags 0 and bytes a,
    // b spends 5 bytes.
    QString readString() {
        nextSegmentIfAtEnd();
        const QByteArray& head = m_segments.at(m_segment);
        const quint16 count = u16At(head, m_position);
        m_position += 2;
        quint8 flags = byte();
        if (flags & 0x0C) throw Malformed("rich or extended strings are not written");
        QString text;
        while (text.size() < count) {
            // When a string runs past its segment, the next segment begins with a fresh flags
            // byte, so the rest may switch between one- and two-byte characters.
            if (m_position >= m_segments.at(m_segment).size()) {
                ++m_segment;
                if (m_segment >= m_segments.size()) throw Malformed("string past the end");
                m_position = 0;
                flags = byte();
            }
            const QByteArray& data = m_segments.at(m_segment);
            if (flags & 1) {
                text += QChar(u16At(data, m_position));
                m_position += 2;
            } else {
                text += QChar(quint8(data.at(m_position++)));
            }
        }
        return text;
    }

    std::vector<QByteArray> m_segments;
    size_t m_segment = 0;
    qsizetype m_position = 0;
};

QString shortText(const QByteArray& data, qsizetype offset) {
    const int count = quint8(data.at(offset));
    const bool wide = quint8(data.at(offset + 1)) & 1;
    QString text;
    for (int i = 0; i < count; ++i)
        text += wide ? QChar(u16At(data, offset + 2 + 2 * i)) : QChar(quint8(data.at(offset + 2 + i)));
    return text;
}

XlsSheet readSheet(const QByteArray& stream, qsizetype offset, const QStringList& strings) {
    XlsSheet sheet;
    Record bof = recordAt(stream, offset);
    // A sheet must start with a BOF record of BIFF8 version and worksheet type; its records are
    // then read until the one whose type ends the loop.
    if (bof.type != 0x0809 || u16At(bof.data, 0) != 0x0600 || u16At(bof.data, 2) != 0x0010)
        throw Malformed("sheet does not begin with a BIFF8 worksheet BOF");
    for (;;) {
        const Record record = recordAt(stream, offset);
        if (record.type == 0x000A) break;
        // Row and column are the first two 16-bit fields of the cell records read below; a record
        // shorter than four bytes gets 0 for both.
        const int row = record.data.size() >= 4 ? u16At(record.data, 0) : 0;
        const int column = record.data.size() >= 4 ? u16At(record.data, 2) : 0;
        // A shared-string cell: the 32-bit index at byte 6 must fall inside the decoded strings. A
        // later cell at the same row and column replaces an earlier one.
        if (record.type == 0x00FD) {
            const quint32 index = u32At(record.data, 6);
            if (index >= quint32(strings.size())) throw Malformed("string index out of range");
            sheet.cells[{row, column}] = strings.at(index);
        } else if (record.type == 0x0203) {
            // A number cell: the 8 bytes at offset 6 are read little-endian and copied bit for bit
            // into a double.
            double value;
            const quint64 bits = qFromLittleEndian<quint64>(record.data.constData() + 6);
            std::memcpy(&value, &bits, sizeof value);
            sheet.cells[{row, column}] = value;
        }
    }
    return sheet;
}

}  // namespace

int XlsSheet::rowCount() const {
    // The row of the last key, which is the largest row because keys compare by row first; no
    // cells gives 0.
    return cells.empty() ? 0 : cells.rbegin()->first.first + 1;
}

int XlsSheet::columnCount() const {
    int columns = 0;
    // Columns are counted over all rows: cells at (0, 0) and (5, 2) give 3.
    for (const auto& [position, value] : cells) columns = std::max(columns, position.second + 1);
    return columns;
}

QString XlsSheet::text(int row, int column) const {
    const auto it = cells.find({row, column});
    if (it == cells.end()) return {};
    // Numbers print through QString::number, so 2.0 gives 2 and 12.5 gives 12.5; a missing cell
    // gives an empty string.
    return it->second.typeId() == QMetaType::Double ? QString::number(it->second.toDouble())
                                                    : it->second.toString();
}

QStringList XlsSheet::row(int row) const {
    QStringList texts;
    for (int c = 0; c < columnCount(); ++c) texts.append(text(row, c));
    return texts;
}

// Any std::exception from parsing becomes the error text and an empty result, so callers check
// error rather than catching.
QByteArray readCompoundStream(const QByteArray& file, const QString& name, QString& error) {
    try {
        return CompoundFile(file).stream(name);
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
        return {};
    }
}

XlsBook readXls(const QByteArray& file) {
    XlsBook book;
    const QByteArray stream = readCompoundStream(file, QStringLiteral("Workbook"), book.error);
    if (!book.error.isEmpty()) return book;
    try {
        qsizetype offset = 0;
        Record bof = recordAt(stream, offset);
        if (bof.type != 0x0809 || u16At(bof.data, 0) != 0x0600 || u16At(bof.data, 2) != 0x0005)
            throw Malformed("no BIFF8 workbook BOF");
        QList<QPair<quint32, QString>> sheets;
        std::vector<QByteArray> sst;
        bool inSst = false;
        for (;;) {
            const Record record = recordAt(stream, offset);
            if (record.type == 0x000A) break;
            // Sheet records give the sheet's byte offset in this stream at byte 0 and its name at
            // byte 6.
            if (record.type == 0x0085) sheets.append({u32At(record.data, 0), shortText(record.data, 6)});
            // The string table is one record plus the continuation records directly after it; any
            // other record, a sheet record included, ends the run, and a new table record starts
            // the list over.
            if (record.type == 0x00FC) {
                sst = {record.data};
                inSst = true;
            } else if (record.type == 0x003C && inSst) {
                sst.push_back(record.data);
            } else {
                inSst = false;
            }
        }
        const QStringList strings = sst.empty() ? QStringList() : SstReader(sst).read();
        for (const auto& [position, name] : sheets) {
            // Sheets are read in the listed order; if one throws, those already read stay in the
            // book beside the error.
            XlsSheet sheet = readSheet(stream, position, strings);
            sheet.name = name;
            book.sheets.append(sheet);
        }
    } catch (const std::exception& e) {
        book.error = QString::fromUtf8(e.what());
    }
    return book;
}

}  // namespace test
