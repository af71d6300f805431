#pragma once

#include <QByteArray>
#include <QString>

namespace exporting {

// A compound document (the OLE2 structured-storage file that Excel 97-2003 workbooks live
// in) holding one stream under the root: version 3, 512-byte sectors. The stream is kept
// in ordinary sectors, so a stream shorter than the 4096-byte mini-stream limit is padded
// with zero bytes up to it; formats whose readers stop at their own end mark (a BIFF
// workbook ends with its EOF record) are unaffected by the padding.
class CompoundFileWriter {
public:
    CompoundFileWriter() = delete;

    static constexpr int kSectorSize = 512;
    static constexpr int kMiniStreamCutoff = 4096;

    // The whole file. The stream name has at most 31 characters.
    static QByteArray build(const QString& streamName, const QByteArray& stream);
};

}  // namespace exporting
