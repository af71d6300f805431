/*
 * Turns a ReportTemplate into the XML that TemplateParser reads, building the whole document in
 * memory through a QXmlStreamWriter on a QBuffer. write emits the report element, then the page,
 * the default font, an optional background and each band in stored order. writeBand hands each
 * object to the text, line, rect or image writer by its kind. The default font is passed down so
 * text elements carry only the font attributes that differ from it, and other attributes are left
 * out when they hold a default value. Every length and size goes through number, which rounds to
 * thousandths.
 */
#include "report/TemplateWriter.h"

#include <QBuffer>
#include <QPageSize>
#include <QXmlStreamWriter>
#include <cmath>

namespace report {

namespace {

// Shared spellings for boolean attributes, used both where a flag is always written and where it
// is written only when it differs from a default.
const QString kTrue = QStringLiteral("true");
const QString kFalse = QStringLiteral("false");

QString flagText(bool value) {
    return value ? kTrue : kFalse;
}

// Adds the alpha channel only for colours that are not fully opaque, so opaque colours stay
// "#rrggbb" and half-transparent red becomes "#80ff0000".
QString colorText(const QColor& color) {
    return color.name(color.alpha() < 255 ? QColor::HexArgb : QColor::HexRgb);
}

// Always writes all four attributes, with nothing omitted, for text, rect and image elements
// alike.
void box(QXmlStreamWriter& xml, const QRectF& rect) {
    xml.writeAttribute(QStringLiteral("x"), TemplateWriter::number(rect.x()));
    xml.writeAttribute(QStringLiteral("y"), TemplateWriter::number(rect.y()));
    xml.writeAttribute(QStringLiteral("width"), TemplateWriter::number(rect.width()));
    xml.writeAttribute(QStringLiteral("height"), TemplateWriter::number(rect.height()));
}

// The paper's name when the size is one the parser knows by name.
QString paperName(const QSizeF& portrait) {
    // Sizes are compared in millimetres and in portrait orientation with a 0.01 mm tolerance. A
    // size that matches no entry gets an empty name, so writePage writes its width and height
    // instead.
    const std::pair<const char*, QPageSize::PageSizeId> known[] = {
        {"A3", QPageSize::A3}, {"A4", QPageSize::A4}, {"A5", QPageSize::A5},
        {"A6", QPageSize::A6}, {"B5", QPageSize::B5}, {"LETTER", QPageSize::Letter}};
    for (const auto& [name, id] : known) {
        const QSizeF size = QPageSize(id).size(QPageSize::Millimeter);
        if (std::abs(size.width() - portrait.width()) < 0.01 && std::abs(size.height() - portrait.height()) < 0.01)
            return QString::fromLatin1(name);
    }
    return {};
}

}  // namespace

// Rounds to three decimals, so 12.34567 becomes "12.346". The 'g' format with 12 significant
// digits prints whole numbers without decimals, so 30.0 is written as "30". A value such as
// -0.0004 rounds to -0, and the zero test turns it into a plain 0 so "-0" is never written.
QString TemplateWriter::number(double value) {
    const double rounded = std::round(value * 1000.0) / 1000.0;
    return QString::number(rounded == 0 ? 0.0 : rounded, 'g', 12);
}

QByteArray TemplateWriter::write(const ReportTemplate& reportTemplate) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&buffer);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("report"));
    // The version comes from ReportTemplate::kVersion, not from the template being written, so
    // output always carries the current format version.
    xml.writeAttribute(QStringLiteral("version"), QString::number(ReportTemplate::kVersion));
    xml.writeAttribute(QStringLiteral("name"), reportTemplate.name);
    writePage(xml, reportTemplate.page);
    const FontSpec& font = reportTemplate.defaultFont;
    // The default font is written in full, with family and size always present and style flags
    // only when set. This matters because text elements are written as differences from it.
    xml.writeEmptyElement(QStringLiteral("font"));
    xml.writeAttribute(QStringLiteral("family"), font.family);
    xml.writeAttribute(QStringLiteral("size"), number(font.size));
    if (font.bold) xml.writeAttribute(QStringLiteral("bold"), kTrue);
    if (font.italic) xml.writeAttribute(QStringLiteral("italic"), kTrue);
    if (font.underline) xml.writeAttribute(QStringLiteral("underline"), kTrue);
    // A null background writes no background element at all.
    if (!reportTemplate.background.isNull()) writeBackground(xml, reportTemplate.background);
    for (const Band& band : reportTemplate.bands) writeBand(xml, band, font);
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

void TemplateWriter::writePage(QXmlStreamWriter& xml, const PageSetup& page) {
    xml.writeEmptyElement(QStringLiteral("page"));
    // The stored size is turned to portrait before the name lookup. A landscape A4 of 297×210 is
    // looked up as 210×297 and written as size="A4" with orientation="landscape". Without a name,
    // width and height are written as stored, in their current orientation.
    const QSizeF portrait = page.landscape ? page.size.transposed() : page.size;
    const QString name = paperName(portrait);
    if (!name.isEmpty()) {
        xml.writeAttribute(QStringLiteral("size"), name);
    } else {
        xml.writeAttribute(QStringLiteral("width"), number(page.size.width()));
        xml.writeAttribute(QStringLiteral("height"), number(page.size.height()));
    }
    xml.writeAttribute(QStringLiteral("orientation"),
                       page.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    const QMarginsF& m = page.margins;
    xml.writeAttribute(QStringLiteral("marginLeft"), number(m.left()));
    xml.writeAttribute(QStringLiteral("marginTop"), number(m.top()));
    xml.writeAttribute(QStringLiteral("marginRight"), number(m.right()));
    xml.writeAttribute(QStringLiteral("marginBottom"), number(m.bottom()));
}

void TemplateWriter::writeBackground(QXmlStreamWriter& xml, const BackgroundPicture& picture) {
    xml.writeStartElement(QStringLiteral("background"));
    xml.writeAttribute(QStringLiteral("x"), number(picture.offset.x()));
    xml.writeAttribute(QStringLiteral("y"), number(picture.offset.y()));
    xml.writeAttribute(QStringLiteral("scale"), number(picture.scale));
    xml.writeCharacters(QString::fromLatin1(picture.data.toBase64()));
    xml.writeEndElement();
}

void TemplateWriter::writeBand(QXmlStreamWriter& xml, const Band& band, const FontSpec& defaultFont) {
    xml.writeStartElement(QStringLiteral("band"));
    xml.writeAttribute(QStringLiteral("kind"), bandKindName(band.kind));
    xml.writeAttribute(QStringLiteral("height"), number(band.height));
    // canGrow is always written. keepTogether appears only when false and startNewPage only when
    // true, so the common case adds neither.
    xml.writeAttribute(QStringLiteral("canGrow"), flagText(band.canGrow));
    if (!band.keepTogether) xml.writeAttribute(QStringLiteral("keepTogether"), kFalse);
    if (band.startNewPage) xml.writeAttribute(QStringLiteral("startNewPage"), kTrue);
    for (const ReportObject& object : band.objects) {
        // The switch covers the four object kinds; a kind value outside them writes nothing for
        // that object.
        switch (object.kind) {
            case ObjectKind::Text:
                writeText(xml, object, defaultFont);
                break;
            case ObjectKind::Line:
                writeLine(xml, object);
                break;
            case ObjectKind::Rect:
                writeRect(xml, object);
                break;
            case ObjectKind::Image:
                writeImage(xml, object);
                break;
        }
    }
    xml.writeEndElement();
}

void TemplateWriter::writeText(QXmlStreamWriter& xml, const ReportObject& object, const FontSpec& defaultFont) {
    xml.writeStartElement(QStringLiteral("text"));
    box(xml, object.rect);
    const FontSpec& font = object.font;
    // The family goes in the "font" attribute and appears only when it differs from the default
    // font's. The same holds for size and each style flag, so a text in the default font carries
    // no font attributes.
    if (font.family != defaultFont.family) xml.writeAttribute(QStringLiteral("font"), font.family);
    if (font.size != defaultFont.size) xml.writeAttribute(QStringLiteral("size"), number(font.size));
    if (font.bold != defaultFont.bold) xml.writeAttribute(QStringLiteral("bold"), flagText(font.bold));
    if (font.italic != defaultFont.italic) xml.writeAttribute(QStringLiteral("italic"), flagText(font.italic));
    if (font.underline != defaultFont.underline)
        xml.writeAttribute(QStringLiteral("underline"), flagText(font.underline));
    // Centre wins over right when both bits are set. Left alignment, or no horizontal bit, writes
    // no align attribute.
    if (object.alignment & Qt::AlignHCenter)
        xml.writeAttribute(QStringLiteral("align"), QStringLiteral("center"));
    else if (object.alignment & Qt::AlignRight)
        xml.writeAttribute(QStringLiteral("align"), QStringLiteral("right"));
    // Middle wins over bottom. Top alignment writes no valign attribute.
    if (object.alignment & Qt::AlignVCenter)
        xml.writeAttribute(QStringLiteral("valign"), QStringLiteral("middle"));
    else if (object.alignment & Qt::AlignBottom)
        xml.writeAttribute(QStringLiteral("valign"), QStringLiteral("bottom"));
    // wrap is written only when false; canGrow and stretch are written only when true.
    if (!object.wordWrap) xml.writeAttribute(QStringLiteral("wrap"), kFalse);
    if (object.canGrow) xml.writeAttribute(QStringLiteral("canGrow"), kTrue);
    if (object.stretch) xml.writeAttribute(QStringLiteral("stretch"), kTrue);
    // A frame with all four edges is written as "all". Otherwise the set edges are listed in left,
    // top, right, bottom order, so Left|Bottom gives "left bottom". An empty frame writes no
    // attribute.
    if (object.frame) {
        QStringList sides;
        if (object.frame == (Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge)) {
            sides << QStringLiteral("all");
        } else {
            if (object.frame & Qt::LeftEdge) sides << QStringLiteral("left");
            if (object.frame & Qt::TopEdge) sides << QStringLiteral("top");
            if (object.frame & Qt::RightEdge) sides << QStringLiteral("right");
            if (object.frame & Qt::BottomEdge) sides << QStringLiteral("bottom");
        }
        xml.writeAttribute(QStringLiteral("frame"), sides.join(u' '));
    }
    // Compared against a default-constructed ReportObject, so changing those defaults changes
    // which widths and paddings are left out.
    if (object.frameWidth != ReportObject().frameWidth)
        xml.writeAttribute(QStringLiteral("frameWidth"), number(object.frameWidth));
    if (object.padding != ReportObject().padding)
        xml.writeAttribute(QStringLiteral("padding"), number(object.padding));
    if (!object.format.isEmpty()) xml.writeAttribute(QStringLiteral("format"), object.format);
    // The colour is omitted when it equals opaque black, and the fill is written only when it is a
    // valid colour.
    if (object.color != QColor(Qt::black)) xml.writeAttribute(QStringLiteral("color"), colorText(object.color));
    if (object.fill.isValid()) xml.writeAttribute(QStringLiteral("fill"), colorText(object.fill));
    if (object.boxLines) xml.writeAttribute(QStringLiteral("boxLines"), kTrue);
    // The text is written as element content with XML escaping. References such as [NAME] stay as
    // literal text.
    xml.writeCharacters(object.text);
    xml.writeEndElement();
}

void TemplateWriter::writeLine(QXmlStreamWriter& xml, const ReportObject& object) {
    xml.writeEmptyElement(QStringLiteral("line"));
    xml.writeAttribute(QStringLiteral("x1"), number(object.line.x1()));
    xml.writeAttribute(QStringLiteral("y1"), number(object.line.y1()));
    xml.writeAttribute(QStringLiteral("x2"), number(object.line.x2()));
    xml.writeAttribute(QStringLiteral("y2"), number(object.line.y2()));
    // The line width is always written. Only dash and dot styles are named; a solid pen, or any
    // other pen style, writes no style attribute.
    xml.writeAttribute(QStringLiteral("width"), number(object.lineWidth));
    if (object.color != QColor(Qt::black)) xml.writeAttribute(QStringLiteral("color"), colorText(object.color));
    if (object.penStyle == Qt::DashLine) xml.writeAttribute(QStringLiteral("style"), QStringLiteral("dash"));
    if (object.penStyle == Qt::DotLine) xml.writeAttribute(QStringLiteral("style"), QStringLiteral("dot"));
}

void TemplateWriter::writeRect(QXmlStreamWriter& xml, const ReportObject& object) {
    xml.writeEmptyElement(QStringLiteral("rect"));
    box(xml, object.rect);
    // lineWidth is always written, while colour, fill and stretch follow the same omission rules
    // as text elements.
    xml.writeAttribute(QStringLiteral("lineWidth"), number(object.lineWidth));
    if (object.color != QColor(Qt::black)) xml.writeAttribute(QStringLiteral("color"), colorText(object.color));
    if (object.fill.isValid()) xml.writeAttribute(QStringLiteral("fill"), colorText(object.fill));
    if (object.stretch) xml.writeAttribute(QStringLiteral("stretch"), kTrue);
}

// keepAspect appears only when false. A non-null image is re-encoded as PNG and written as Base64,
// whatever format it was loaded from, and a null image leaves the element empty.
void TemplateWriter::writeImage(QXmlStreamWriter& xml, const ReportObject& object) {
    xml.writeStartElement(QStringLiteral("image"));
    box(xml, object.rect);
    if (!object.keepAspect) xml.writeAttribute(QStringLiteral("keepAspect"), kFalse);
    if (!object.image.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        object.image.save(&buffer, "PNG");
        xml.writeCharacters(QString::fromLatin1(png.toBase64()));
    }
    xml.writeEndElement();
}

}  // namespace report
