/*
 * Builds a complete version 3 compound file holding a single stream, in one pass. build pads the
 * stream, sizes the allocation tables with countAllocationSectors, then lays out the sectors in a
 * fixed order: the stream, one directory sector, the FAT, the DIFAT. The FAT it fills chains the
 * stream sectors and marks the directory, FAT and DIFAT sectors. header records the first 109 FAT
 * locations and the DIFAT sectors carry the rest. Small helpers write little-endian fields into
 * byte arrays at fixed offsets.
 */
#include "export/CompoundFileWriter.h"

#include <QtEndian>
#include <vector>

namespace exporting {

namespace {

// Special FAT values mark a free sector, the end of a chain, a sector holding the FAT and a sector
// holding the DIFAT. kNoStream marks an absent directory link.
constexpr quint32 kFreeSector = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr quint32 kDifatSector = 0xFFFFFFFC;
constexpr quint32 kNoStream = 0xFFFFFFFF;
constexpr int kEntriesPerSector = CompoundFileWriter::kSectorSize / 4;  // 128
// The header lists the first 109 FAT sector locations itself; any more need DIFAT sectors.
constexpr int kHeaderDifatEntries = 109;
constexpr int kDirectoryEntrySize = 128;

void put16(QByteArray& bytes, int offset, quint16 value) {
    qToLittleEndian(value, bytes.data() + offset);
}
void put32(QByteArray& bytes, int offset, quint32 value) {
    qToLittleEndian(value, bytes.data() + offset);
}

// Rounds up: 513 bytes take 2 sectors of 512.
int sectorsFor(qint64 size) {
    return int((size + CompoundFileWriter::kSectorSize - 1) / CompoundFileWriter::kSectorSize);
}

// How many FAT and DIFAT sectors a file of `others` further sectors needs: the FAT maps
// every sector, its own and the DIFAT's included.
void countAllocationSectors(int others, int& fatSectors, int& difatSectors) {
    // Grows the FAT one sector at a time until its entries cover every sector, its own included.
    // Example: 21 other sectors need 1 FAT sector, since 128 entries cover 22. Each DIFAT sector
    // holds 127 locations because its last slot links onward, so 110 to 236 FAT sectors need one
    // DIFAT sector and 237 need two.
    fatSectors = 1;
    difatSectors = 0;
    for (;;) {
        difatSectors =
            fatSectors > kHeaderDifatEntries
                ? (fatSectors - kHeaderDifatEntries + kEntriesPerSector - 2) / (kEntriesPerSector - 1)
                : 0;
        const int total = others + fatSectors + difatSectors;
        if (fatSectors * kEntriesPerSector >= total) return;
        ++fatSectors;
    }
}

QByteArray directoryEntry(const QString& name, quint8 type, quint32 child, quint32 start, quint32 size) {
    QByteArray entry(kDirectoryEntrySize, '\0');
    // Names are cut to 31 UTF-16 units so the terminating zero still fits the 64-byte name field.
    // "Root Entry" records a length of 22 bytes.
    const int units = int(std::min<qsizetype>(name.size(), 31));
    for (int i = 0; i < units; ++i) put16(entry, 2 * i, name.at(i).unicode());
    put16(entry, 64, quint16((units + 1) * 2));  // length in bytes with the terminating zero
    entry[66] = char(type);
    entry[67] = 1;                // black
    // With no siblings, each entry is a one-node tree, and the root reaches the stream only
    // through its child link.
    put32(entry, 68, kNoStream);  // left sibling
    put32(entry, 72, kNoStream);  // right sibling
    put32(entry, 76, child);
    put32(entry, 116, start);
    put32(entry, 120, size);
    return entry;
}

QByteArray unusedDirectoryEntry() {
    // All three links are set to kNoStream; everything else stays zero.
    QByteArray entry(kDirectoryEntrySize, '\0');
    put32(entry, 68, kNoStream);
    put32(entry, 72, kNoStream);
    put32(entry, 76, kNoStream);
    return entry;
}

QByteArray header(int fatSectors, quint32 directoryStart, int difatSectors, quint32 difatStart,
                  const std::vector<quint32>& fatLocations) {
    QByteArray bytes(CompoundFileWriter::kSectorSize, '\0');
    static const unsigned char signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    for (int i = 0; i < 8; ++i) bytes[i] = char(signature[i]);
    put16(bytes, 24, 0x003E);  // minor version
    put16(bytes, 26, 0x0003);  // major version 3
    put16(bytes, 28, 0xFFFE);  // little-endian
    put16(bytes, 30, 9);       // sectors of 2^9 bytes
    put16(bytes, 32, 6);       // mini sectors of 2^6 bytes
    put32(bytes, 44, quint32(fatSectors));
    put32(bytes, 48, directoryStart);
    put32(bytes, 56, CompoundFileWriter::kMiniStreamCutoff);
    put32(bytes, 60, kEndOfChain);  // no mini FAT
    put32(bytes, 64, 0);
    // The header's DIFAT start points to a sector only when DIFAT sectors exist.
    put32(bytes, 68, difatSectors > 0 ? difatStart : kEndOfChain);
    put32(bytes, 72, quint32(difatSectors));
    for (int i = 0; i < kHeaderDifatEntries; ++i)
        put32(bytes, 76 + 4 * i, i < int(fatLocations.size()) ? fatLocations[size_t(i)] : kFreeSector);
    return bytes;
}

}  // namespace

QByteArray CompoundFileWriter::build(const QString& streamName, const QByteArray& stream) {
    QByteArray data = stream;
    // Nothing goes into a mini stream, so a stream under 4096 bytes is zero-padded to 4096. For
    // example, 100 bytes become 8 full sectors.
    if (data.size() < kMiniStreamCutoff) data.append(QByteArray(kMiniStreamCutoff - data.size(), '\0'));
    const int dataSectors = sectorsFor(data.size());
    // Four 128-byte entries fill exactly one 512-byte sector.
    const int directorySectors = 1;  // the root and the stream, and two unused entries
    int fatSectors = 0;
    int difatSectors = 0;
    countAllocationSectors(dataSectors + directorySectors, fatSectors, difatSectors);

    // Sector order: the stream, the directory, the FAT, the DIFAT.
    const quint32 directoryStart = quint32(dataSectors);
    const quint32 fatStart = directoryStart + directorySectors;
    const quint32 difatStart = fatStart + quint32(fatSectors);
    const int totalSectors = dataSectors + directorySectors + fatSectors + difatSectors;

    // The FAT is a whole number of sectors of entries. Entries beyond totalSectors stay free.
    std::vector<quint32> fat(size_t(fatSectors) * kEntriesPerSector, kFreeSector);
    // Stream sectors start at 0 and each points to the next. With 20 stream sectors, sector 19
    // ends the chain, the directory is sector 20 and the FAT is sector 21.
    for (int i = 0; i < dataSectors; ++i) fat[size_t(i)] = i + 1 < dataSectors ? quint32(i + 1) : kEndOfChain;
    fat[directoryStart] = kEndOfChain;
    std::vector<quint32> fatLocations;
    for (int i = 0; i < fatSectors; ++i) {
        fat[fatStart + i] = kFatSector;
        fatLocations.push_back(fatStart + quint32(i));
    }
    for (int i = 0; i < difatSectors; ++i) fat[difatStart + i] = kDifatSector;

    QByteArray file = header(fatSectors, directoryStart, difatSectors, difatStart, fatLocations);
    // One extra sector for the 512-byte header, which takes no sector number.
    file.reserve(qsizetype(totalSectors + 1) * kSectorSize);
    file.append(data);
    // Pads the last stream sector to a full 512 bytes.
    file.append(QByteArray(qsizetype(dataSectors) * kSectorSize - data.size(), '\0'));

    // The root's child is entry 1, the stream. With no mini stream, the root's start is end of
    // chain and its size is 0.
    file.append(directoryEntry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0));
    // The stream starts at sector 0 and records its padded size, not the length passed in.
    file.append(directoryEntry(streamName, 2, kNoStream, 0, quint32(data.size())));
    file.append(unusedDirectoryEntry());
    file.append(unusedDirectoryEntry());

    QByteArray fatBytes(qsizetype(fat.size()) * 4, '\0');
    for (size_t i = 0; i < fat.size(); ++i) put32(fatBytes, int(i * 4), fat[i]);
    file.append(fatBytes);

    // DIFAT sectors list the FAT sectors beyond the header's 109, 127 to a sector, each
    // ending with the location of the next.
    for (int d = 0; d < difatSectors; ++d) {
        QByteArray sector(kSectorSize, '\0');
        for (int i = 0; i < kEntriesPerSector - 1; ++i) {
            const size_t index = size_t(kHeaderDifatEntries + d * (kEntriesPerSector - 1) + i);
            // DIFAT sector d covers the FAT locations from index 109 + 127·d onward. Unused slots
            // are free.
            put32(sector, 4 * i, index < fatLocations.size() ? fatLocations[index] : kFreeSector);
        }
        put32(sector, kSectorSize - 4, d + 1 < difatSectors ? difatStart + quint32(d + 1) : kEndOfChain);
        file.append(sector);
    }
    return file;
}

}  // namespace exporting
