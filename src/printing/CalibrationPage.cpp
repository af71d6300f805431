/*
 * Builds the one-page report of the calibration print. The page takes the paper's full size in
 * millimetres, and addGridLines runs once for each axis. The form's outline is then drawn from the
 * sheet's top-left corner, and a caption names the form and its size. The line and text helpers
 * fill report primitives, and every coordinate they get is in millimetres.
 */
#include "printing/CalibrationPage.h"

#include "report/Fonts.h"

namespace printing {

namespace {

const QColor kFine(200, 200, 200);
const QColor kFive(140, 140, 140);

report::Primitive line(QPointF from, QPointF to, double width, const QColor& color) {
    report::Primitive p;
    p.kind = report::Primitive::Kind::Line;
    p.p1 = from;
    p.p2 = to;
    p.penWidth = width;
    p.color = color;
    return p;
}

report::Primitive text(const QString& content, QPointF at, double sizePt) {
    report::Primitive p;
    p.kind = report::Primitive::Kind::Text;
    p.font.family = report::Fonts::songFamily();
    p.font.size = sizePt;
    // The text box is estimated from the point size, not measured: 0.4 × size wide per character,
    // 0.4 × size high, with its top 0.3 × size above the baseline; "100" at 6 pt gives a 7.2 by
    // 2.4 box starting 1.8 above.
    p.rect = QRectF(at.x(), at.y() - sizePt * 0.3, sizePt * 0.4 * content.size(), sizePt * 0.4);
    p.baseline = at.y();
    p.text = content;
    return p;
}

// Lines across the sheet every millimetre along one axis, numbered every centimetre.
void addGridLines(report::PreparedPage& page, bool vertical) {
    const QSizeF size = page.size;
    const int count = int(vertical ? size.width() : size.height());
    for (int mm = 1; mm <= count; ++mm) {
        // Every tenth millimetre is also a fifth, so ten is tested first: 20 gets 0.2 black, 15
        // gets 0.12 grey and 7 gets 0.05 light grey.
        const bool ten = mm % 10 == 0;
        const bool five = mm % 5 == 0;
        const double width = ten ? 0.2 : five ? 0.12 : 0.05;
        const QColor color = ten ? QColor(Qt::black) : five ? kFive : kFine;
        page.primitives.append(vertical ? line({double(mm), 0}, {double(mm), size.height()}, width, color)
                                        : line({0, double(mm)}, {size.width(), double(mm)}, width, color));
        if (ten)
            page.primitives.append(vertical ? text(QString::number(mm), {mm + 0.5, 12.5}, 6)
                                            : text(QString::number(mm), {10.5, mm - 0.5}, 6));
    }
}

}  // namespace

report::PreparedReport CalibrationPage::build(const QString& form, const QPageLayout& paper,
                                              const QSizeF& formSize) {
    report::PreparedPage page;
    page.size = paper.fullRect(QPageLayout::Millimeter).size();
    addGridLines(page, true);
    addGridLines(page, false);

    report::Primitive outline;
    outline.kind = report::Primitive::Kind::Rect;
    outline.rect = QRectF(QPointF(0, 0), formSize);
    outline.penWidth = 0.4;
    page.primitives.append(outline);
    page.primitives.append(
        text(QStringLiteral("打印测试页：%1（%2 × %3 毫米）").arg(form).arg(formSize.width()).arg(formSize.height()),
             {22, 24}, 10));

    report::PreparedReport result;
    result.setTitle(QStringLiteral("打印测试页"));
    result.appendPage(page);
    return result;
}

}  // namespace printing
