/*
 * Reads an XML report template into a ReportTemplate with QXmlStreamReader in a single pass. The
 * pass goes from the root <report> element through <page>, <font>, <band> and <background>, and on
 * to the <text>, <line>, <rect> and <image> objects inside bands. Each element's reader first
 * refuses any attribute it does not list, then turns attributes into values through number, flag,
 * color, text and box, which apply defaults and check ranges. Every problem ends in fail(), which
 * throws a TemplateError carrying the reader's current line, so parsing stops at the first fault
 * and no partial template is returned. m_template and m_seenBands hold the state that these calls
 * share.
 */
#include "report/TemplateParser.h"

#include <QFile>
#include <QPageSize>
#include <QRegularExpression>
#include <cmath>

#include "report/TemplateError.h"

namespace report {

namespace {

// These are the font attributes a <text> element accepts; on a text the family is called font,
// while the <font> element calls it family.
const QStringList kFontAttributes = {QStringLiteral("font"), QStringLiteral("size"), QStringLiteral("bold"),
                                     QStringLiteral("italic"), QStringLiteral("underline")};
// These are the box attributes that box() reads for texts, rectangles and images.
const QStringList kBoxAttributes = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("width"),
                                    QStringLiteral("height")};

QString quoted(const QString& text) {
    return QStringLiteral("“%1”").arg(text);
}

}  // namespace

TemplateParser::TemplateParser(const QByteArray& xml) : m_reader(xml) {}

ReportTemplate TemplateParser::parse(const QByteArray& xml) {
    if (xml.trimmed().isEmpty()) throw TemplateError(1, QStringLiteral("报表模板是空的"));
    TemplateParser parser(xml);
    return parser.run();
}

ReportTemplate TemplateParser::parseFile(const QString& path) {
    QFile file(path);
    // Failing to open the file gives a plain Error naming the path and the system's reason, not a
    // TemplateError, because no line has been read yet.
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("无法打开报表模板 %1：%2").arg(path, file.errorString()));
    return parse(file.readAll());
}

void TemplateParser::fail(const QString& problem) const {
    // The line is clamped to at least 1.
    throw TemplateError(static_cast<int>(qMax<qint64>(1, m_reader.lineNumber())), problem);
}

void TemplateParser::failInContent(const QString& problem) const {
    // A child element inside a text-only element shows up as UnexpectedElementError and gets the
    // caller's own message; any other reader error is reported as malformed XML, using the
    // reader's description.
    if (m_reader.error() == QXmlStreamReader::UnexpectedElementError) fail(problem);
    fail(QStringLiteral("XML 格式错误：%1").arg(m_reader.errorString()));
}

ReportTemplate TemplateParser::run() {
    // Reads to the end of the input; each top-level start element must be <report>, and readReport
    // consumes it up to its end tag.
    while (!m_reader.atEnd()) {
        m_reader.readNext();
        if (m_reader.isStartElement()) {
            if (m_reader.name() != QLatin1String("report"))
                fail(QStringLiteral("根元素应为 <report>，却是 <%1>").arg(m_reader.name()));
            readReport();
        }
    }
    // Malformed XML that the reader flags is reported after the loop ends.
    if (m_reader.hasError()) fail(QStringLiteral("XML 格式错误：%1").arg(m_reader.errorString()));
    return m_template;
}

void TemplateParser::readReport() {
    checkAttributes({QStringLiteral("version"), QStringLiteral("name")});
    // A missing version counts as the current one; any other number, such as 2, is refused, while
    // "1.0" passes because it equals 1.
    const double version = number(QStringLiteral("version"), ReportTemplate::kVersion);
    if (version != ReportTemplate::kVersion)
        fail(QStringLiteral("不支持的报表模板版本 %1（本程序读取版本 %2）")
                 .arg(version)
                 .arg(ReportTemplate::kVersion));
    m_template.name = text(QStringLiteral("name"));
    // readNextStartElement returns false at </report>, so the loop covers only the root's
    // children. They may come in any order, and a repeated <page> or <font> reads over the earlier
    // values.
    while (m_reader.readNextStartElement()) {
        const auto name = m_reader.name();
        if (name == QLatin1String("page"))
            readPage();
        else if (name == QLatin1String("font"))
            readDefaultFont();
        else if (name == QLatin1String("band"))
            readBand();
        else if (name == QLatin1String("background"))
            readBackground();
        else
            fail(QStringLiteral("未知的元素 <%1>").arg(name));
    }
    if (m_reader.hasError()) fail(QStringLiteral("XML 格式错误：%1").arg(m_reader.errorString()));
}

void TemplateParser::readPage() {
    checkAttributes({QStringLiteral("size"), QStringLiteral("width"), QStringLiteral("height"),
                     QStringLiteral("orientation"), QStringLiteral("margins"), QStringLiteral("marginLeft"),
                     QStringLiteral("marginTop"), QStringLiteral("marginRight"),
                     QStringLiteral("marginBottom")});
    PageSetup& page = m_template.page;
    // Reading starts from the size already in the template, so a <page> with only width or height
    // changes just that side.
    QSizeF size = page.size;
    if (has(QStringLiteral("size"))) {
        // Paper names are trimmed and upper-cased before matching, so "a4" and " A4 " both work.
        const QString name = text(QStringLiteral("size")).trimmed().toUpper();
        const QHash<QString, QPageSize::PageSizeId> known = {
            {QStringLiteral("A3"), QPageSize::A3}, {QStringLiteral("A4"), QPageSize::A4},
            {QStringLiteral("A5"), QPageSize::A5}, {QStringLiteral("A6"), QPageSize::A6},
            {QStringLiteral("B5"), QPageSize::B5}, {QStringLiteral("LETTER"), QPageSize::Letter}};
        if (!known.contains(name))
            fail(QStringLiteral("未知的纸张 %1").arg(quoted(text(QStringLiteral("size")))));
        // Named sizes come from QPageSize in millimetres and in portrait, so A4 gives 210 × 297.
        size = QPageSize(known.value(name)).size(QPageSize::Millimeter);
    }
    // An explicit width or height overrides the named size.
    size.setWidth(number(QStringLiteral("width"), size.width()));
    size.setHeight(number(QStringLiteral("height"), size.height()));
    if (size.width() <= 0 || size.height() <= 0) fail(QStringLiteral("纸张的宽度和高度必须大于零"));
    const QString orientation = text(QStringLiteral("orientation"), QStringLiteral("portrait"));
    if (orientation != QLatin1String("portrait") && orientation != QLatin1String("landscape"))
        fail(QStringLiteral("纸张方向应为 portrait 或 landscape，却是 %1").arg(quoted(orientation)));
    page.landscape = orientation == QLatin1String("landscape");
    // The size is turned to match the orientation: A4 with landscape becomes 297 × 210, and 300 ×
    // 200 with portrait becomes 200 × 300.
    if (page.landscape != (size.width() > size.height())) size.transpose();
    page.size = size;
    // `margins` sets all four sides and defaults to the current left margin; each marginLeft,
    // marginTop, marginRight and marginBottom then overrides its own side. Example: margins=10
    // with marginTop=20 gives 10, 20, 10, 10.
    const double all = number(QStringLiteral("margins"), page.margins.left());
    page.margins =
        QMarginsF(number(QStringLiteral("marginLeft"), all), number(QStringLiteral("marginTop"), all),
                  number(QStringLiteral("marginRight"), all), number(QStringLiteral("marginBottom"), all));
    // The template is refused when contentWidth or contentHeight is not positive after the margins
    // are applied.
    if (page.contentWidth() <= 0 || page.contentHeight() <= 0) fail(QStringLiteral("页边距占满了整张纸"));
    skipToEnd();
}

void TemplateParser::readDefaultFont() {
    checkAttributes({QStringLiteral("family"), QStringLiteral("size"), QStringLiteral("bold"),
                     QStringLiteral("italic"), QStringLiteral("underline")});
    FontSpec& font = m_template.defaultFont;
    font.family = text(QStringLiteral("family"), font.family);
    font.size = number(QStringLiteral("size"), font.size);
    // A size of zero is refused here; negative sizes are already refused by number().
    if (font.size <= 0) fail(QStringLiteral("字号必须大于零"));
    font.bold = flag(QStringLiteral("bold"), font.bold);
    font.italic = flag(QStringLiteral("italic"), font.italic);
    font.underline = flag(QStringLiteral("underline"), font.underline);
    skipToEnd();
}

void TemplateParser::readBand() {
    checkAttributes({QStringLiteral("kind"), QStringLiteral("height"), QStringLiteral("canGrow"),
                     QStringLiteral("keepTogether"), QStringLiteral("startNewPage")});
    Band band;
    band.sourceLine = static_cast<int>(m_reader.lineNumber());
    // A missing kind reads as an empty string, which matches no band kind name and so fails below.
    const QString kind = text(QStringLiteral("kind"));
    bool known = false;
    // Only these five kinds can be read from a template, and the kind must equal bandKindName
    // exactly, including letter case.
    for (BandKind candidate : {BandKind::ReportTitle, BandKind::PageHeader, BandKind::MasterData,
                               BandKind::PageFooter, BandKind::ReportSummary}) {
        if (kind == bandKindName(candidate)) {
            band.kind = candidate;
            known = true;
        }
    }
    if (!known) {
        fail(QStringLiteral("未知的数据带类型 %1（可用 reportTitle、pageHeader、masterData、pageFooter、"
                            "reportSummary）")
                 .arg(quoted(kind)));
    }
    // Each kind may appear only once, so the first match that ReportTemplate::band returns is the
    // only match.
    if (m_seenBands.contains(band.kind)) fail(QStringLiteral("数据带 %1 出现了两次").arg(kind));
    m_seenBands.insert(band.kind);
    // Height is required and must not be negative; zero is allowed.
    band.height = number(QStringLiteral("height"), 0, true);
    band.canGrow = flag(QStringLiteral("canGrow"), band.canGrow);
    band.keepTogether = flag(QStringLiteral("keepTogether"), band.keepTogether);
    band.startNewPage = flag(QStringLiteral("startNewPage"), band.startNewPage);
    // Objects keep their template order in band.objects.
    while (m_reader.readNextStartElement()) {
        const auto name = m_reader.name();
        if (name == QLatin1String("text"))
            band.objects.append(readText());
        else if (name == QLatin1String("line"))
            band.objects.append(readLine());
        else if (name == QLatin1String("rect"))
            band.objects.append(readRect());
        else if (name == QLatin1String("image"))
            band.objects.append(readImage());
        else
            fail(QStringLiteral("数据带中未知的元素 <%1>").arg(name));
    }
    // The band is added only after all its objects have parsed; any failure throws out of the
    // whole parse.
    m_template.bands.append(band);
}

// The scan shown under the page in the designer; preparation never looks at it.
void TemplateParser::readBackground() {
    checkAttributes({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("scale")});
    BackgroundPicture& picture = m_template.background;
    // The offset may be negative; the scale defaults to 1 and must be positive.
    picture.offset = QPointF(number(QStringLiteral("x"), 0, false, true), number(QStringLiteral("y"), 0, false, true));
    picture.scale = number(QStringLiteral("scale"), 1.0);
    if (picture.scale <= 0) fail(QStringLiteral("背景图片的缩放必须大于零"));
    // The element's text is the Base64 data; a child element stops reading with an error.
    const QString data = m_reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (m_reader.hasError()) failInContent(QStringLiteral("背景图片中只能有 Base64 文字，不能有子元素"));
    picture.data = QByteArray::fromBase64(data.toLatin1());
    // Empty data is allowed and leaves no picture; non-empty data that does not load as an image
    // is refused.
    if (!picture.data.isEmpty() && !picture.image.loadFromData(picture.data))
        fail(QStringLiteral("背景图片无法读取（应为 Base64 编码的 PNG 或 JPEG）"));
}

ReportObject TemplateParser::readText() {
    QStringList allowed = kBoxAttributes + kFontAttributes;
    allowed << QStringLiteral("align") << QStringLiteral("valign") << QStringLiteral("wrap")
            << QStringLiteral("canGrow") << QStringLiteral("stretch") << QStringLiteral("frame")
            << QStringLiteral("frameWidth") << QStringLiteral("padding") << QStringLiteral("format")
            << QStringLiteral("color") << QStringLiteral("fill") << QStringLiteral("boxLines")
            << QStringLiteral("hideIfEmpty");
    checkAttributes(allowed);
    ReportObject object;
    object.kind = ObjectKind::Text;
    object.sourceLine = static_cast<int>(m_reader.lineNumber());
    object.rect = box();
    // The font starts from the default font as read so far, so a <font> element only affects texts
    // that come after it in the file.
    object.font = m_template.defaultFont;
    readFontAttributes(&object.font);

    const QString align = text(QStringLiteral("align"), QStringLiteral("left"));
    const QString valign = text(QStringLiteral("valign"), QStringLiteral("top"));
    Qt::Alignment horizontal = Qt::AlignLeft;
    Qt::Alignment vertical = Qt::AlignTop;
    // Alignment words must be exact and lower-case; the defaults are left and top.
    if (align == QLatin1String("center"))
        horizontal = Qt::AlignHCenter;
    else if (align == QLatin1String("right"))
        horizontal = Qt::AlignRight;
    else if (align != QLatin1String("left"))
        fail(QStringLiteral("align 应为 left、center 或 right，却是 %1").arg(quoted(align)));
    if (valign == QLatin1String("middle"))
        vertical = Qt::AlignVCenter;
    else if (valign == QLatin1String("bottom"))
        vertical = Qt::AlignBottom;
    else if (valign != QLatin1String("top"))
        fail(QStringLiteral("valign 应为 top、middle 或 bottom，却是 %1").arg(quoted(valign)));
    object.alignment = horizontal | vertical;

    object.wordWrap = flag(QStringLiteral("wrap"), object.wordWrap);
    object.canGrow = flag(QStringLiteral("canGrow"), object.canGrow);
    object.stretch = flag(QStringLiteral("stretch"), object.stretch);
    object.boxLines = flag(QStringLiteral("boxLines"), object.boxLines);
    object.hideIfEmpty = flag(QStringLiteral("hideIfEmpty"), object.hideIfEmpty);
    // The frame list is split on whitespace, commas or bars, so "left,top", "left top" and
    // "left|top" all give the left and top edges. "all" sets every edge, and a missing or empty
    // frame sets none.
    const QString frame = text(QStringLiteral("frame")).trimmed();
    for (const QString& side :
         frame.split(QRegularExpression(QStringLiteral("[\\s,|]+")), Qt::SkipEmptyParts)) {
        if (side == QLatin1String("all"))
            object.frame = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;
        else if (side == QLatin1String("left"))
            object.frame |= Qt::LeftEdge;
        else if (side == QLatin1String("top"))
            object.frame |= Qt::TopEdge;
        else if (side == QLatin1String("right"))
            object.frame |= Qt::RightEdge;
        else if (side == QLatin1String("bottom"))
            object.frame |= Qt::BottomEdge;
        else
            fail(QStringLiteral("frame 中未知的边 %1（可用 all、left、top、right、bottom）")
                     .arg(quoted(side)));
    }
    // Frame width and padding must not be negative.
    object.frameWidth = number(QStringLiteral("frameWidth"), object.frameWidth);
    object.padding = number(QStringLiteral("padding"), object.padding);
    object.format = text(QStringLiteral("format"));
    object.color = color(QStringLiteral("color"), object.color);
    // Without a fill attribute the colour stays invalid, which means no background.
    object.fill = color(QStringLiteral("fill"), QColor());
    // The text is taken as it stands, surrounding whitespace included; a child element raises an
    // error.
    object.text = m_reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (m_reader.hasError()) failInContent(QStringLiteral("文本对象中只能有文字，不能有子元素"));
    return object;
}

ReportObject TemplateParser::readLine() {
    checkAttributes({QStringLiteral("x1"), QStringLiteral("y1"), QStringLiteral("x2"), QStringLiteral("y2"),
                     QStringLiteral("width"), QStringLiteral("color"), QStringLiteral("style")});
    ReportObject object;
    object.kind = ObjectKind::Line;
    object.sourceLine = static_cast<int>(m_reader.lineNumber());
    // All four coordinates are required and may be negative.
    object.line =
        QLineF(number(QStringLiteral("x1"), 0, true, true), number(QStringLiteral("y1"), 0, true, true),
               number(QStringLiteral("x2"), 0, true, true), number(QStringLiteral("y2"), 0, true, true));
    // The rect is the normalised box of the two ends: ends (10, 5) and (2, 5) give x 2, y 5, width
    // 8 and height 0.
    object.rect = QRectF(object.line.p1(), object.line.p2()).normalized();
    object.lineWidth = number(QStringLiteral("width"), object.lineWidth);
    object.color = color(QStringLiteral("color"), object.color);
    // Style defaults to solid; dash and dot are the only other values.
    const QString style = text(QStringLiteral("style"), QStringLiteral("solid"));
    if (style == QLatin1String("dash"))
        object.penStyle = Qt::DashLine;
    else if (style == QLatin1String("dot"))
        object.penStyle = Qt::DotLine;
    else if (style != QLatin1String("solid"))
        fail(QStringLiteral("style 应为 solid、dash 或 dot，却是 %1").arg(quoted(style)));
    skipToEnd();
    return object;
}

ReportObject TemplateParser::readRect() {
    checkAttributes(kBoxAttributes + QStringList{QStringLiteral("lineWidth"), QStringLiteral("color"),
                                                 QStringLiteral("fill"), QStringLiteral("stretch")});
    ReportObject object;
    object.kind = ObjectKind::Rect;
    object.sourceLine = static_cast<int>(m_reader.lineNumber());
    object.rect = box();
    object.lineWidth = number(QStringLiteral("lineWidth"), object.lineWidth);
    object.color = color(QStringLiteral("color"), object.color);
    object.fill = color(QStringLiteral("fill"), QColor());
    // stretch defaults to false here, not to the object's field.
    object.stretch = flag(QStringLiteral("stretch"), false);
    skipToEnd();
    return object;
}

ReportObject TemplateParser::readImage() {
    checkAttributes(kBoxAttributes + QStringList{QStringLiteral("keepAspect")});
    ReportObject object;
    object.kind = ObjectKind::Image;
    object.sourceLine = static_cast<int>(m_reader.lineNumber());
    object.rect = box();
    object.keepAspect = flag(QStringLiteral("keepAspect"), true);
    const QString data = m_reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (m_reader.hasError()) failInContent(QStringLiteral("图像对象中只能有 Base64 文字，不能有子元素"));
    const QByteArray bytes = QByteArray::fromBase64(data.toLatin1());
    // Whitespace-only data leaves a null image without an error; anything else must load as an
    // image.
    if (!data.trimmed().isEmpty() && !object.image.loadFromData(bytes))
        fail(QStringLiteral("图像数据无法读取（应为 Base64 编码的 PNG 或 JPEG）"));
    return object;
}

void TemplateParser::checkAttributes(const QStringList& allowed) {
    // Attributes are checked before any is read, so an unknown or misspelt attribute fails even
    // when everything else is right.
    for (const QXmlStreamAttribute& attribute : m_reader.attributes()) {
        const QString name = attribute.name().toString();
        if (!allowed.contains(name))
            fail(QStringLiteral("元素 <%1> 没有属性 %2").arg(m_reader.name(), quoted(name)));
    }
}

bool TemplateParser::has(const QString& name) const {
    return m_reader.attributes().hasAttribute(name);
}

// A missing attribute gives the fallback.
QString TemplateParser::text(const QString& name, const QString& fallback) const {
    return has(name) ? m_reader.attributes().value(name).toString() : fallback;
}

double TemplateParser::number(const QString& name, double fallback, bool required, bool mayBeNegative) {
    // A missing attribute fails only when required; otherwise the fallback is returned without the
    // sign check.
    if (!has(name)) {
        if (required) fail(QStringLiteral("元素 <%1> 缺少属性 %2").arg(m_reader.name(), quoted(name)));
        return fallback;
    }
    bool ok = false;
    const QString value = text(name).trimmed();
    const double result = value.toDouble(&ok);
    // Surrounding spaces are trimmed; text that is not a number is refused, and so are infinity
    // and NaN.
    if (!ok || !std::isfinite(result))
        fail(QStringLiteral("属性 %1 的值 %2 不是数字").arg(quoted(name), quoted(value)));
    // Negatives are refused unless mayBeNegative is set, as it is for coordinates; a width of -0.5
    // fails, while 0 passes.
    if (result < 0 && !mayBeNegative) fail(QStringLiteral("属性 %1 不能是负数").arg(quoted(name)));
    return result;
}

bool TemplateParser::flag(const QString& name, bool fallback) {
    if (!has(name)) return fallback;
    // Case and surrounding spaces are ignored, so "Yes", " TRUE " and "1" all mean true.
    const QString value = text(name).trimmed().toLower();
    if (value == QLatin1String("true") || value == QLatin1String("1") || value == QLatin1String("yes"))
        return true;
    if (value == QLatin1String("false") || value == QLatin1String("0") || value == QLatin1String("no"))
        return false;
    // Any other word fails, and the message quotes the value as written.
    fail(QStringLiteral("属性 %1 应为 true 或 false，却是 %2").arg(quoted(name), quoted(text(name))));
}

QColor TemplateParser::color(const QString& name, const QColor& fallback) {
    if (!has(name)) return fallback;
    // QColor::fromString reads forms such as #RRGGBB and SVG colour names.
    const QColor parsed = QColor::fromString(text(name).trimmed());
    if (!parsed.isValid())
        fail(QStringLiteral("属性 %1 的颜色 %2 无法识别").arg(quoted(name), quoted(text(name))));
    return parsed;
}

void TemplateParser::readFontAttributes(FontSpec* font) {
    font->family = text(QStringLiteral("font"), font->family);
    font->size = number(QStringLiteral("size"), font->size);
    if (font->size <= 0) fail(QStringLiteral("字号必须大于零"));
    font->bold = flag(QStringLiteral("bold"), font->bold);
    font->italic = flag(QStringLiteral("italic"), font->italic);
    font->underline = flag(QStringLiteral("underline"), font->underline);
}

QRectF TemplateParser::box(bool required) {
    // x and y may be negative; width and height may not.
    return QRectF(
        number(QStringLiteral("x"), 0, required, true), number(QStringLiteral("y"), 0, required, true),
        number(QStringLiteral("width"), 0, required), number(QStringLiteral("height"), 0, required));
}

void TemplateParser::skipToEnd() {
    const QString parent = m_reader.name().toString();
    // Returns at the element's end tag; any child element found before it fails.
    while (m_reader.readNextStartElement())
        fail(QStringLiteral("元素 <%1> 中不能有子元素 <%2>").arg(parent, m_reader.name()));
}

}  // namespace report
