/*
 * Supplies QIcons for freedesktop theme names, falling back to glyphs painted in code. icon first
 * looks in a cache keyed by the current theme and the name. On a miss it takes the theme's icon
 * and, for each size in kSizes, adds the theme's exact pixmap, its largest pixmap scaled down, or
 * a painted glyph when the theme has nothing. glyphFor maps a name to a Glyph, and drawGlyph
 * dispatches to a drawing function that works on a 48 by 48 grid.
 */
#include "ui/Icons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace ui {

namespace {

// Every icon gets one pixmap for each size listed here.
const int kSizes[] = {16, 24, 32, 48};

enum class Glyph { Page, Save, Delete, Print, Exit, Find, Add, Remove, Undo, Close, Refresh, Ok, Generic };

Glyph glyphFor(const QString& name) {
    // Several names share a glyph; the table is built once, on the first call.
    static const QHash<QString, Glyph> glyphs = {
        {QStringLiteral("document-new"), Glyph::Page},       {QStringLiteral("document-open"), Glyph::Page},
        {QStringLiteral("document-save"), Glyph::Save},      {QStringLiteral("document-save-as"), Glyph::Save},
        {QStringLiteral("edit-delete"), Glyph::Delete},      {QStringLiteral("document-print"), Glyph::Print},
        {QStringLiteral("document-print-preview"), Glyph::Print},
        {QStringLiteral("application-exit"), Glyph::Exit},   {QStringLiteral("system-log-out"), Glyph::Exit},
        {QStringLiteral("edit-find"), Glyph::Find},          {QStringLiteral("system-search"), Glyph::Find},
        {QStringLiteral("list-add"), Glyph::Add},            {QStringLiteral("list-remove"), Glyph::Remove},
        {QStringLiteral("edit-undo"), Glyph::Undo},          {QStringLiteral("window-close"), Glyph::Close},
        {QStringLiteral("process-stop"), Glyph::Close},      {QStringLiteral("view-refresh"), Glyph::Refresh},
        {QStringLiteral("dialog-cancel"), Glyph::Close},     {QStringLiteral("dialog-ok"), Glyph::Ok},
        {QStringLiteral("dialog-ok-apply"), Glyph::Ok},      {QStringLiteral("emblem-ok"), Glyph::Ok},
    };
    // A name not in the table gets the Generic rounded square.
    return glyphs.value(name, Glyph::Generic);
}

void drawPage(QPainter& p) {
    QPainterPath page;
    // The outline has a folded corner: the top edge stops at x 36 and cuts diagonally to (44, 12).
    page.moveTo(9, 4);
    page.lineTo(36, 4);
    page.lineTo(44, 12);
    page.lineTo(44, 44);
    page.lineTo(9, 44);
    page.closeSubpath();
    p.setPen(QPen(QColor(90, 100, 120), 2));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.setPen(QPen(QColor(150, 170, 200), 2));
    // Draws four ruled lines, at y 18, 24, 30 and 36.
    for (int y = 18; y <= 36; y += 6) p.drawLine(15, y, 38, y);
}

// The colour alone tells Delete (red) from Close (grey).
void drawCross(QPainter& p, const QColor& color) {
    p.setPen(QPen(color, 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(12, 12, 36, 36);
    p.drawLine(36, 12, 12, 36);
}

void drawPlus(QPainter& p, bool withVertical) {
    p.setPen(QPen(withVertical ? QColor(40, 150, 60) : QColor(200, 60, 50), 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(10, 24, 38, 24);
    // Without the vertical bar the same stroke is a red minus, used for Remove.
    if (withVertical) p.drawLine(24, 10, 24, 38);
}

void drawMagnifier(QPainter& p) {
    p.setPen(QPen(QColor(70, 80, 100), 4));
    p.setBrush(QColor(200, 225, 250));
    p.drawEllipse(QPointF(20, 20), 12, 12);
    p.setPen(QPen(QColor(70, 80, 100), 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(30, 30, 42, 42);
}

void drawPrinter(QPainter& p) {
    p.setPen(QPen(QColor(80, 90, 110), 2));
    p.setBrush(Qt::white);
    p.drawRect(14, 6, 20, 14);
    p.setBrush(QColor(150, 160, 180));
    p.drawRoundedRect(6, 18, 36, 16, 3, 3);
    p.setBrush(Qt::white);
    p.drawRect(14, 28, 20, 14);
}

void drawSave(QPainter& p) {
    p.setPen(QPen(QColor(40, 70, 120), 2));
    p.setBrush(QColor(70, 120, 190));
    p.drawRoundedRect(6, 6, 36, 36, 4, 4);
    p.setBrush(Qt::white);
    p.drawRect(13, 6, 22, 13);
    p.setBrush(QColor(210, 220, 235));
    p.drawRect(12, 26, 24, 16);
}

void drawExit(QPainter& p) {
    p.setPen(QPen(QColor(90, 70, 50), 2));
    p.setBrush(QColor(190, 140, 90));
    p.drawRect(8, 6, 22, 36);
    p.setPen(QPen(QColor(200, 50, 40), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(22, 24, 42, 24);
    p.drawLine(42, 24, 35, 17);
    p.drawLine(42, 24, 35, 31);
}

void drawUndo(QPainter& p) {
    p.setPen(QPen(QColor(50, 100, 170), 5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree: the arc starts at 90 and sweeps 200 clockwise, and the
    // arrowhead sits at the arc's start, (26, 12).
    p.drawArc(QRectF(12, 12, 28, 26), 90 * 16, -200 * 16);
    p.drawLine(26, 12, 18, 6);
    p.drawLine(26, 12, 18, 19);
}

void drawRefresh(QPainter& p) {
    p.setPen(QPen(QColor(40, 140, 70), 5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Sweeps 280 degrees from 30, leaving an 80-degree gap on the right where the arrowhead near
    // (36, 12)-(36, 22) sits.
    p.drawArc(QRectF(10, 10, 28, 28), 30 * 16, 280 * 16);
    p.drawLine(36, 12, 36, 22);
    p.drawLine(36, 22, 27, 20);
}

void drawCheck(QPainter& p) {
    p.setPen(QPen(QColor(40, 150, 60), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(10, 25), QPointF(20, 35), QPointF(38, 13)}));
}

void drawGeneric(QPainter& p) {
    p.setPen(QPen(QColor(40, 80, 140), 2));
    p.setBrush(QColor(90, 140, 210));
    p.drawRoundedRect(8, 8, 32, 32, 7, 7);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(24, 24), 6, 6);
}

// Glyphs are drawn on a 48 x 48 grid and scaled to the size asked for.
void drawGlyph(QPainter& p, Glyph glyph) {
    switch (glyph) {
        case Glyph::Page: drawPage(p); break;
        case Glyph::Save: drawSave(p); break;
        case Glyph::Delete: drawCross(p, QColor(200, 50, 40)); break;
        case Glyph::Close: drawCross(p, QColor(110, 110, 120)); break;
        case Glyph::Print: drawPrinter(p); break;
        case Glyph::Exit: drawExit(p); break;
        case Glyph::Find: drawMagnifier(p); break;
        case Glyph::Add: drawPlus(p, true); break;
        case Glyph::Remove: drawPlus(p, false); break;
        case Glyph::Undo: drawUndo(p); break;
        case Glyph::Refresh: drawRefresh(p); break;
        case Glyph::Ok: drawCheck(p); break;
        case Glyph::Generic: drawGeneric(p); break;
    }
}

QPixmap largestThemePixmap(const QIcon& themed) {
    // An invalid QSize has width -1, so any listed size beats it; with no listed sizes the result
    // is a null pixmap.
    QSize best;
    for (const QSize& size : themed.availableSizes())
        if (size.width() > best.width()) best = size;
    return best.isValid() ? themed.pixmap(best) : QPixmap();
}

}  // namespace

QPixmap paintedIcon(const QString& themeName, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Scales the 48-unit grid to the target size; at 16 pixels the factor is 1/3, so a 7-unit pen
    // comes out about 2.3 pixels wide.
    p.scale(size / 48.0, size / 48.0);
    drawGlyph(p, glyphFor(themeName));
    return pixmap;
}

QIcon icon(const QString& themeName) {
    // Keyed by the theme too: an icon asked for before the theme was chosen is not kept.
    static QHash<QString, QIcon> cache;
    // Theme "T" and name "edit-find" give the key "T/edit-find".
    const QString key = QIcon::themeName() + u'/' + themeName;
    const auto found = cache.constFind(key);
    if (found != cache.constEnd()) return *found;

    QIcon result;
    const QIcon themed = QIcon::fromTheme(themeName);
    // A null theme icon, or one with no listed sizes, leaves source null, and every size is then
    // painted.
    const QPixmap source = themed.isNull() ? QPixmap() : largestThemePixmap(themed);
    for (int size : kSizes) {
        if (source.isNull()) {
            result.addPixmap(paintedIcon(themeName, size));
            continue;
        }
        // The theme's own pixmap where it has one of that size; otherwise its largest one
        // scaled down smoothly (the theme offers 24 and 48 but tool bars want 32).
        const QPixmap exact = themed.availableSizes().contains(QSize(size, size)) ? themed.pixmap(size, size)
                                                                                   : QPixmap();
        // The width check covers a pixmap() call that returns less than asked. With listed sizes
        // 24 and 48, those two are exact and 16 and 32 are scaled from 48.
        result.addPixmap(!exact.isNull() && exact.width() == size
                             ? exact
                             : source.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    // The result is cached whether it came from the theme or was painted.
    cache.insert(key, result);
    return result;
}

}  // namespace ui
