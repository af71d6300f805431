/*
 * Checks that TemplateParser::parse turns template XML into a ReportTemplate with every attribute
 * read, and that omitted attributes fall back to the report font and to fixed defaults. It also
 * checks that each kind of damaged template throws a TemplateError naming the offending line and
 * problem, and that Report::loadFromFile treats a missing file as a plain Error rather than a
 * template fault.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include "report/Error.h"
#include "report/Report.h"
#include "report/TemplateError.h"
#include "report/TemplateParser.h"

using namespace report;

namespace {

// Builds a real 4 x 2 red PNG and returns it as Base64, the form an image element carries as its
// text; the parse test checks that decoding gives back the 4 x 2 size.
QString pngBase64() {
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

}  // namespace

TEST(TemplateParser, ReadsEveryPartOfTheFormat) {
    const QString xml =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<report version=\"1\" name=\"处方\">\n"
            "  <page size=\"A5\" orientation=\"landscape\" marginLeft=\"10\" marginTop=\"8\" "
            "marginRight=\"6\" "
            "marginBottom=\"4\"/>\n"
            "  <font family=\"黑体\" size=\"9\" bold=\"true\"/>\n"
            "  <band kind=\"pageHeader\" height=\"20\" canGrow=\"false\" keepTogether=\"false\" "
            "startNewPage=\"1\">\n"
            "    <text x=\"1\" y=\"2\" width=\"30\" height=\"5\" size=\"12\" bold=\"false\" italic=\"true\" "
            "align=\"right\" valign=\"middle\" wrap=\"false\" canGrow=\"true\" stretch=\"true\" frame=\"left "
            "bottom\" "
            "frameWidth=\"0.3\" padding=\"1\" format=\"0.00\" color=\"#ff0000\" fill=\"#eeeeee\" "
            "boxLines=\"true\">金额 [JE]</text>\n"
            "    <line x1=\"0\" y1=\"19\" x2=\"100\" y2=\"19\" width=\"0.5\" style=\"dash\"/>\n"
            "    <rect x=\"0\" y=\"0\" width=\"50\" height=\"10\" lineWidth=\"0\" fill=\"blue\" "
            "stretch=\"true\"/>\n"
            "    <image x=\"60\" y=\"0\" width=\"20\" height=\"10\" keepAspect=\"false\">%1</image>\n"
            "  </band>\n"
            "  <band kind=\"masterData\" height=\"6\"/>\n"
            "</report>\n")
            .arg(pngBase64());
    const ReportTemplate t = TemplateParser::parse(xml.toUtf8());
    EXPECT_EQ(t.name, QStringLiteral("处方"));
    EXPECT_TRUE(t.page.landscape);
    // A5 is 148 x 210 mm; landscape puts the long side across, so the width is near 210 and the
    // height near 148, within half a millimetre.
    EXPECT_NEAR(t.page.size.width(), 210, 0.5);
    EXPECT_NEAR(t.page.size.height(), 148, 0.5);
    // The four separate margin attributes land in QMarginsF order: left, top, right, bottom.
    EXPECT_EQ(t.page.margins, QMarginsF(10, 8, 6, 4));
    EXPECT_EQ(t.defaultFont, (FontSpec{QStringLiteral("黑体"), 9, true, false, false}));
    ASSERT_EQ(t.bands.size(), 2);

    const Band& header = t.bands[0];
    EXPECT_EQ(header.kind, BandKind::PageHeader);
    EXPECT_EQ(header.sourceLine, 5);
    EXPECT_EQ(header.height, 20);
    EXPECT_FALSE(header.canGrow);
    EXPECT_FALSE(header.keepTogether);
    // startNewPage="1" is read as true, while canGrow="maybe" in the damaged cases is rejected.
    EXPECT_TRUE(header.startNewPage);
    ASSERT_EQ(header.objects.size(), 4);

    const ReportObject& text = header.objects[0];
    EXPECT_EQ(text.kind, ObjectKind::Text);
    EXPECT_EQ(text.sourceLine, 6);
    EXPECT_EQ(text.rect, QRectF(1, 2, 30, 5));
    // The text element sets size, bold and italic itself but keeps the family of the report font.
    EXPECT_EQ(text.font, (FontSpec{QStringLiteral("黑体"), 12, false, true, false}));
    EXPECT_EQ(text.alignment, Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_FALSE(text.wordWrap);
    EXPECT_TRUE(text.canGrow);
    EXPECT_TRUE(text.stretch);
    EXPECT_TRUE(text.boxLines);
    EXPECT_EQ(text.frame, Qt::LeftEdge | Qt::BottomEdge);
    EXPECT_EQ(text.frameWidth, 0.3);
    EXPECT_EQ(text.padding, 1);
    EXPECT_EQ(text.format, QStringLiteral("0.00"));
    EXPECT_EQ(text.color, QColor(255, 0, 0));
    // Hex colours are read per channel: #eeeeee gives 238, 238, 238.
    EXPECT_EQ(text.fill, QColor(238, 238, 238));
    // The text is stored as written; references such as [JE] are not expanded by the parser.
    EXPECT_EQ(text.text, QStringLiteral("金额 [JE]"));

    const ReportObject& line = header.objects[1];
    EXPECT_EQ(line.kind, ObjectKind::Line);
    EXPECT_EQ(line.line, QLineF(0, 19, 100, 19));
    EXPECT_EQ(line.penStyle, Qt::DashLine);
    EXPECT_EQ(line.lineWidth, 0.5);

    const ReportObject& rect = header.objects[2];
    EXPECT_EQ(rect.kind, ObjectKind::Rect);
    EXPECT_EQ(rect.lineWidth, 0);
    EXPECT_EQ(rect.fill, QColor(Qt::blue));
    EXPECT_TRUE(rect.stretch);

    const ReportObject& image = header.objects[3];
    EXPECT_EQ(image.kind, ObjectKind::Image);
    EXPECT_EQ(image.image.size(), QSize(4, 2));
    EXPECT_FALSE(image.keepAspect);

    // The second band gives only kind and height, so canGrow and keepTogether take their default
    // of true, unlike the header where both were set false.
    EXPECT_EQ(t.bands[1].kind, BandKind::MasterData);
    EXPECT_TRUE(t.bands[1].canGrow);
    EXPECT_TRUE(t.bands[1].keepTogether);
}

// Without page or font elements the report font is 宋体 at size 10, and text defaults to left and
// top alignment, wraps, and does not grow.
TEST(TemplateParser, TextKeepsReferencesAndDefaultsFromTheReportFont) {
    const ReportTemplate t = TemplateParser::parse(
        "<report version=\"1\"><band kind=\"masterData\" height=\"5\">"
        "<text x=\"0\" y=\"0\" width=\"10\" height=\"5\">[A] [b:0.00] [[x]</text></band></report>");
    const ReportObject& text = t.bands[0].objects[0];
    EXPECT_EQ(text.font, (FontSpec{QStringLiteral("宋体"), 10}));
    EXPECT_EQ(text.alignment, Qt::AlignLeft | Qt::AlignTop);
    EXPECT_TRUE(text.wordWrap);
    EXPECT_FALSE(text.canGrow);
    // [A] gives A; [b:0.00] gives B, with the format after the colon dropped and the name
    // upper-cased; [[x] is an escaped bracket, not a reference.
    EXPECT_EQ(t.references(), (QStringList{"A", "B"}));
}

// One damaged template: its XML, the line the error must name, and a fragment its problem text
// must contain.
struct DamagedCase {
    const char* xml;
    int line;
    const char* problem;
};

class DamagedTemplate : public ::testing::TestWithParam<DamagedCase> {};

// Each case must throw TemplateError; its line and problem are checked, and its message must begin
// with the fixed prefix carrying that same line.
TEST_P(DamagedTemplate, RaisesAnErrorNamingTheLine) {
    const DamagedCase& c = GetParam();
    try {
        TemplateParser::parse(QByteArray(c.xml));
        FAIL() << "parsed: " << c.xml;
    } catch (const TemplateError& error) {
        EXPECT_EQ(error.line(), c.line) << error.message().toStdString();
        EXPECT_TRUE(error.problem().contains(QString::fromUtf8(c.problem))) << error.message().toStdString();
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("报表模板第 %1 行：").arg(c.line)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedTemplate,
    ::testing::Values(
        DamagedCase{"", 1, "空的"}, DamagedCase{"  \n\n", 1, "空的"},
        DamagedCase{"<report version=\"1\">\n<band kind=\"masterData\" height=\"5\">\n"
                    "<text x=\"0\" y=\"0\" width=\"1\" height=\"1\">a</band>\n</report>",
                    3, "XML 格式错误"},
        DamagedCase{"<report version=\"1\">\n<band kind=\"masterData\" height=\"5\">\n</report>", 3,
                    "XML 格式错误"},
        DamagedCase{
            "<report version=\"1\">\n<band kind=\"masterData\" height=\"5\">\n<txt/>\n</band></report>", 3,
            "未知的元素 <txt>"},
        DamagedCase{"<report version=\"1\">\n<papier/>\n</report>", 2, "未知的元素 <papier>"},
        DamagedCase{"<report version=\"1\">\n<band kind=\"masterData\" height=\"abc\"/>\n</report>", 2,
                    "不是数字"},
        DamagedCase{"<report version=\"1\">\n<band kind=\"detail\" height=\"5\"/>\n</report>", 2,
                    "未知的数据带类型"},
        DamagedCase{"<report version=\"1\">\n<band kind=\"masterData\" height=\"5\">\n\n"
                    "<text x=\"0\" y=\"0\" height=\"1\">a</text></band></report>",
                    4, "缺少属性 “width”"},
        DamagedCase{"<report version=\"2\">\n</report>", 1, "不支持的报表模板版本 2"},
        DamagedCase{"<report version=\"1\">\n<band kind=\"masterData\" height=\"5\">\n"
                    "<line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" colour=\"red\"/></band></report>",
                    3, "没有属性 “colour”"},
        DamagedCase{"<report version=\"1\">\n<band kind=\"masterData\" height=\"5\"/>\n"
                    "<band kind=\"masterData\" height=\"5\"/>\n</report>",
                    3, "出现了两次"},
        DamagedCase{
            "<report version=\"1\">\n<band kind=\"masterData\" height=\"5\">\n"
            "<image x=\"0\" y=\"0\" width=\"1\" height=\"1\">bm90IGFuIGltYWdl</image></band></report>",
            3, "图像数据无法读取"},
        DamagedCase{"<template/>", 1, "根元素"},
        DamagedCase{"<report version=\"1\">\n<page width=\"100\" height=\"100\" margins=\"50\"/>\n</report>",
                    2, "页边距"},
        DamagedCase{
            "<report version=\"1\">\n<band kind=\"masterData\" height=\"5\" canGrow=\"maybe\"/>\n</report>",
            2, "应为 true 或 false"},
        DamagedCase{
            "<report version=\"1\">\n<band kind=\"masterData\" height=\"5\">\n"
            "<text x=\"0\" y=\"0\" width=\"1\" height=\"1\" align=\"middle\">a</text></band></report>",
            3, "align"},
        DamagedCase{"<report version=\"1\">\n<band kind=\"masterData\" height=\"5\">\n"
                    "<rect x=\"0\" y=\"0\" width=\"-1\" height=\"1\"/></band></report>",
                    3, "不能是负数"},
        DamagedCase{"<report version=\"1\">\n<band kind=\"masterData\" height=\"5\">\n"
                    "<text x=\"0\" y=\"0\" width=\"1\" height=\"1\">a<b/>c</text></band></report>",
                    3, "只能有文字"}));

// A file that cannot be opened must throw Error but not TemplateError; the TemplateError handler
// comes first, so such an error fails the test instead of passing through the Error handler.
TEST(TemplateParser, MissingFileIsAnErrorThatIsNotATemplateFault) {
    // A fresh temporary folder, so the named file cannot exist.
    QTemporaryDir dir;
    Report report;
    try {
        report.loadFromFile(dir.filePath(QStringLiteral("无此文件.rmf")));
        FAIL();
    } catch (const TemplateError&) {
        FAIL() << "a missing file is not a parse error";
    } catch (const Error& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("无法打开报表模板")));
    }
    // A failed load leaves the report unloaded, and preparing it then throws Error too.
    EXPECT_FALSE(report.isLoaded());
    EXPECT_THROW(report.prepare(), Error);
}
