/*
 * Saves and loads a prepared report as bytes. The file is the magic bytes, then the file version
 * and a compressed payload in a QDataStream. The payload holds the title, the page count, and for
 * each page its size, a primitive count and the primitives. fromBytes reads the same order back
 * and checks the magic, the version, count limits, enum ranges and trailing bytes, throwing an
 * Error on any failure. save() and load() wrap these with file I/O.
 */
#include "report/PreparedReport.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>

#include "report/Error.h"

namespace report {

namespace {

const QByteArray kMagic = QByteArrayLiteral("MZRMP");
// Caps on counts read from a file, so a damaged count is rejected before the loop tries to read
// that many items.
constexpr quint32 kMaxPages = 100000;
constexpr quint32 kMaxPrimitives = 10000000;

void writeFont(QDataStream& out, const FontSpec& font) {
    out << font.family << font.size << font.bold << font.italic << font.underline;
}

void readFont(QDataStream& in, FontSpec* font) {
    in >> font->family >> font->size >> font->bold >> font->italic >> font->underline;
}

void writePrimitive(QDataStream& out, const Primitive& p) {
    // Enums are written as one byte each; readPrimitive checks their ranges when reading back.
    out << static_cast<quint8>(p.kind) << static_cast<quint8>(p.band) << p.rect << p.baseline << p.text;
    writeFont(out, p.font);
    out << p.p1 << p.p2 << p.penWidth << static_cast<quint8>(p.penStyle) << p.color << p.fill << p.clip;
    // Only image primitives carry their picture; the rest write a null image so every primitive
    // has the same fields in the same order.
    out << (p.kind == Primitive::Kind::Image ? p.image : QImage());
}

Primitive readPrimitive(QDataStream& in) {
    Primitive p;
    quint8 kind = 0;
    quint8 band = 0;
    quint8 style = 0;
    in >> kind >> band >> p.rect >> p.baseline >> p.text;
    readFont(in, &p.font);
    in >> p.p1 >> p.p2 >> p.penWidth >> style >> p.color >> p.fill >> p.clip >> p.image;
    // Out-of-range values mark the stream corrupt instead of throwing, so the status check after
    // the primitive loop reports them as damage.
    if (kind > static_cast<quint8>(Primitive::Kind::Image) ||
        band > static_cast<quint8>(BandKind::ReportSummary) || style > Qt::DashDotDotLine)
        in.setStatus(QDataStream::ReadCorruptData);
    p.kind = static_cast<Primitive::Kind>(kind);
    p.band = static_cast<BandKind>(band);
    p.penStyle = static_cast<Qt::PenStyle>(style);
    return p;
}

Error damaged() {
    return Error(QStringLiteral("预览报表文件已损坏，无法读取"));
}

}  // namespace

QByteArray PreparedReport::toBytes() const {
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        // The stream version is fixed so the byte layout does not follow the Qt version running
        // the program.
        out.setVersion(QDataStream::Qt_6_4);
        out << m_title << static_cast<quint32>(m_pages.size());
        for (const PreparedPage& page : m_pages) {
            out << page.size << static_cast<quint32>(page.primitives.size());
            for (const Primitive& primitive : page.primitives) writePrimitive(out, primitive);
        }
    }
    QByteArray bytes = kMagic;
    // Appends after the magic, so the file starts with the magic bytes followed by the version.
    QDataStream header(&bytes, QIODevice::Append);
    header.setVersion(QDataStream::Qt_6_4);
    header << kFileVersion << qCompress(payload);
    return bytes;
}

PreparedReport PreparedReport::fromBytes(const QByteArray& bytes) {
    if (!bytes.startsWith(kMagic)) throw Error(QStringLiteral("不是预览报表文件（.rmp）"));
    QDataStream header(bytes.mid(kMagic.size()));
    header.setVersion(QDataStream::Qt_6_4);
    quint16 version = 0;
    QByteArray compressed;
    header >> version;
    // The version is checked before the payload is read, so a file of another version gets its own
    // message rather than "damaged".
    if (header.status() != QDataStream::Ok) throw damaged();
    if (version != kFileVersion) throw Error(QStringLiteral("不支持的预览报表文件版本 %1").arg(version));
    header >> compressed;
    const QByteArray payload = qUncompress(compressed);
    // An empty result from qUncompress is treated as damage.
    if (header.status() != QDataStream::Ok || payload.isEmpty()) throw damaged();

    QDataStream in(payload);
    in.setVersion(QDataStream::Qt_6_4);
    PreparedReport report;
    quint32 pageCount = 0;
    in >> report.m_title >> pageCount;
    if (in.status() != QDataStream::Ok || pageCount > kMaxPages) throw damaged();
    for (quint32 i = 0; i < pageCount; ++i) {
        PreparedPage page;
        quint32 count = 0;
        in >> page.size >> count;
        if (in.status() != QDataStream::Ok || count > kMaxPrimitives || !page.size.isValid()) throw damaged();
        // Stops at the first read failure instead of reading the remaining count from a broken
        // stream.
        for (quint32 j = 0; j < count && in.status() == QDataStream::Ok; ++j)
            page.primitives.append(readPrimitive(in));
        if (in.status() != QDataStream::Ok) throw damaged();
        report.m_pages.append(page);
    }
    // Leftover bytes after the last page also count as damage.
    if (!in.atEnd()) throw damaged();
    return report;
}

void PreparedReport::save(const QString& path) const {
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves any existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(toBytes()) < 0 || !file.commit())
        throw Error(QStringLiteral("无法保存预览报表 %1：%2").arg(path, file.errorString()));
}

PreparedReport PreparedReport::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("无法打开预览报表 %1：%2").arg(path, file.errorString()));
    return fromBytes(file.readAll());
}

}  // namespace report
