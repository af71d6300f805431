/*
 * Paints two pictures with QPainter alone, from fixed design coordinates. The login background is
 * laid out in 610 x 370 units and stretched to the target rectangle separately in x and y. The
 * desk scene is laid out in 1000 x 700 units and scaled uniformly to fit and centred, but its wall
 * and desk surface are painted in the caller's coordinates so they reach every edge. Each helper
 * in the anonymous namespace paints one element and expects the painter already transformed into
 * design units; the public painters call them back to front, so later elements cover earlier ones.
 */
#include "ui/Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "ui/Application.h"

namespace ui {

namespace {

// Design size of the login art: every coordinate in the login helpers is in these units, and
// paintLoginBackground maps them onto the target rectangle.
const QSizeF kLoginSize(610, 370);
// Design size of the desk scene; paintMainDesk scales it by the smaller of the two ratios, so it
// never distorts.
const QSizeF kDeskSize(1000, 700);

// The size is set in pixels, so text is measured in the same design units as the shapes around it
// and scales with them under the painter's transform.
QFont uiFont(int pixelSize, bool bold = false) {
    QFont font(uiFamily());
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// ---- login ----

void paintLoginSky(QPainter& p) {
    // Vertical gradient over the full design height, deep blue at the top fading to almost white
    // at the bottom.
    QLinearGradient sky(0, 0, 0, kLoginSize.height());
    sky.setColorAt(0.0, QColor(18, 82, 158));
    sky.setColorAt(0.45, QColor(64, 138, 208));
    sky.setColorAt(1.0, QColor(214, 232, 248));
    p.fillRect(QRectF(QPointF(0, 0), kLoginSize), sky);

    // Two soft bands sweeping across the lower half.
    p.setPen(Qt::NoPen);
    // Each band is closed down to the bottom corners, so it fills everything below its curve; the
    // second starts lower and is more opaque, and where it overlaps the first the white builds up
    // brighter.
    QPainterPath wave;
    wave.moveTo(0, 250);
    wave.cubicTo(160, 205, 380, 300, 610, 235);
    wave.lineTo(610, 370);
    wave.lineTo(0, 370);
    wave.closeSubpath();
    p.setBrush(QColor(255, 255, 255, 45));
    p.drawPath(wave);
    QPainterPath wave2;
    wave2.moveTo(0, 300);
    wave2.cubicTo(200, 265, 400, 345, 610, 290);
    wave2.lineTo(610, 370);
    wave2.lineTo(0, 370);
    wave2.closeSubpath();
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawPath(wave2);
}

void paintLoginTitle(QPainter& p) {
    // The title is drawn twice, first offset by 2,2 in a translucent dark colour as a shadow, then
    // in white; in the other order the shadow would cover the title.
    const QRectF titleRect(0, 22, kLoginSize.width(), 54);
    p.setFont(uiFont(36, true));
    p.setPen(QColor(0, 30, 80, 110));
    p.drawText(titleRect.translated(2, 2), Qt::AlignCenter, productTitle());
    p.setPen(Qt::white);
    p.drawText(titleRect, Qt::AlignCenter, productTitle());

    p.setFont(uiFont(12));
    p.setPen(QColor(220, 235, 255));
    // The subtitle sits in a 20-unit row right under the title band, and the thin line at y 102
    // then separates the header from the rest.
    p.drawText(QRectF(0, 76, kLoginSize.width(), 20), Qt::AlignCenter,
               QStringLiteral("Outpatient Electronic Prescription System"));
    p.setPen(QPen(QColor(255, 255, 255, 120), 1));
    p.drawLine(QPointF(150, 102), QPointF(460, 102));
}

// Glow first (a fading disc 1.5 times the radius), then the white disc with its pale ring, then
// the cross. For radius 30 each cross arm reaches 17.4 from the centre and each bar is 12 wide.
void paintMedicalEmblem(QPainter& p, const QPointF& centre, double radius) {
    QRadialGradient glow(centre, radius * 1.5);
    glow.setColorAt(0, QColor(255, 255, 255, 90));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, radius * 1.5, radius * 1.5);

    p.setBrush(QColor(255, 255, 255, 235));
    p.setPen(QPen(QColor(190, 215, 240), 3));
    p.drawEllipse(centre, radius, radius);

    const double arm = radius * 0.58;
    const double half = radius * 0.2;
    QPainterPath cross;
    cross.addRoundedRect(QRectF(centre.x() - half, centre.y() - arm, 2 * half, 2 * arm), 4, 4);
    cross.addRoundedRect(QRectF(centre.x() - arm, centre.y() - half, 2 * arm, 2 * half), 4, 4);
    // With winding fill the overlapping centre square counts as inside, so simplified() returns
    // one plus-shaped outline and the gradient fills it without a seam.
    cross.setFillRule(Qt::WindingFill);
    QLinearGradient red(centre.x(), centre.y() - arm, centre.x(), centre.y() + arm);
    red.setColorAt(0, QColor(232, 78, 70));
    red.setColorAt(1, QColor(196, 40, 40));
    p.setPen(Qt::NoPen);
    p.setBrush(red);
    p.drawPath(cross.simplified());
}

void paintPrescriptionSheet(QPainter& p) {
    // save/restore confines the shift to (150, 215) and the 8-degree tilt to the sheet, whose
    // shapes are laid out around that point.
    p.save();
    p.translate(150, 215);
    p.rotate(-8);
    const QRectF sheet(-62, -72, 124, 150);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 40, 90, 50));
    p.drawRoundedRect(sheet.translated(4, 5), 6, 6);
    p.setBrush(QColor(252, 253, 255));
    p.setPen(QPen(QColor(170, 195, 225), 1));
    p.drawRoundedRect(sheet, 6, 6);
    p.setFont(uiFont(26, true));
    p.setPen(QColor(30, 90, 160));
    p.drawText(QRectF(-52, -66, 60, 36), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Rx"));
    p.setPen(QPen(QColor(190, 205, 225), 2));
    for (int i = 0; i < 5; ++i) {
        // Five rules 18 apart, from y -20 to 52; the last stops at x 10 to look like a short
        // closing line.
        const double y = -20 + i * 18;
        p.drawLine(QPointF(-50, y), QPointF(i == 4 ? 10 : 50, y));
    }
    p.restore();
    // Drawn after restore, so untilted and in design coordinates, over the sheet's upper right
    // corner.
    paintMedicalEmblem(p, QPointF(218, 150), 30);
}

void paintLoginPanel(QPainter& p) {
    // Panel from 296..512 by 124..268, shadow offset 3,4 painted first. The labels are
    // right-aligned in 300..380, ending just left of where the login window places its input
    // boxes.
    const QRectF panel(296, 124, 216, 144);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 40, 90, 45));
    p.drawRoundedRect(panel.translated(3, 4), 12, 12);
    QLinearGradient fill(panel.topLeft(), panel.bottomLeft());
    fill.setColorAt(0, QColor(255, 255, 255, 245));
    fill.setColorAt(1, QColor(236, 244, 252, 245));
    p.setBrush(fill);
    p.setPen(QPen(QColor(255, 255, 255), 1.5));
    p.drawRoundedRect(panel, 12, 12);

    p.setFont(uiFont(13));
    p.setPen(QColor(28, 58, 104));
    const struct {
        const char* text;
        double centreY;
    } labels[] = {{"科室", 152}, {"用户名", 181}, {"密码", 211}};
    for (const auto& label : labels)
        p.drawText(QRectF(300, label.centreY - 10, 80, 20), Qt::AlignRight | Qt::AlignVCenter,
                   QString::fromUtf8(label.text));
}

void paintHelpCaption(QPainter& p) {
    const QRectF area(440, 320, 153, 41);
    // Badge: a 23-unit circle inset 14,9 in the help area, so its right edge is at 477; the
    // caption then fills 485..593, and the underline at y 351 runs 64 units.
    const QRectF badge(area.left() + 14, area.top() + 9, 23, 23);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 100, 180));
    p.drawEllipse(badge);
    p.setFont(uiFont(16, true));
    p.setPen(Qt::white);
    p.drawText(badge, Qt::AlignCenter, QStringLiteral("?"));
    p.setFont(uiFont(15, true));
    p.setPen(QColor(22, 78, 150));
    const QRectF textRect(badge.right() + 8, area.top(), area.right() - badge.right() - 8, area.height());
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("使用帮助"));
    p.setPen(QPen(QColor(22, 78, 150, 150), 1));
    p.drawLine(QPointF(textRect.left(), area.top() + 31), QPointF(textRect.left() + 64, area.top() + 31));
}

// ---- desk ----

void paintRoom(QPainter& p, const QRectF& r, double deskTop) {
    // Works in the caller's coordinates: the wall gradient runs from the top to deskTop, the desk
    // from deskTop to the bottom, and a 3-pixel light line marks the edge. The stop at 0.04 gives
    // the desk a lighter lip.
    QLinearGradient wall(r.topLeft(), QPointF(r.left(), deskTop));
    wall.setColorAt(0, QColor(226, 238, 250));
    wall.setColorAt(1, QColor(196, 219, 242));
    p.fillRect(QRectF(r.left(), r.top(), r.width(), deskTop - r.top()), wall);
    QLinearGradient desk(QPointF(r.left(), deskTop), r.bottomLeft());
    desk.setColorAt(0, QColor(170, 196, 224));
    desk.setColorAt(0.04, QColor(150, 180, 212));
    desk.setColorAt(1, QColor(120, 154, 192));
    p.fillRect(QRectF(r.left(), deskTop, r.width(), r.bottom() - deskTop), desk);
    p.setPen(QPen(QColor(236, 244, 252), 3));
    p.drawLine(QPointF(r.left(), deskTop), QPointF(r.right(), deskTop));
}

void paintWallEmblem(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 140));
    // Disc of radius 70 at (150, 150); both cross bars, 28 by 84, are centred on the same point
    // (136 + 14 = 150, 108 + 42 = 150).
    p.drawEllipse(QPointF(150, 150), 70, 70);
    QPainterPath cross;
    cross.addRoundedRect(QRectF(136, 108, 28, 84), 5, 5);
    cross.addRoundedRect(QRectF(108, 136, 84, 28), 5, 5);
    cross.setFillRule(Qt::WindingFill);
    p.setBrush(QColor(120, 170, 220, 150));
    p.drawPath(cross.simplified());
}

void paintMonitor(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 110, 135));
    // Base and stand come before the bezel, so the bezel covers the top of the stand; the screen
    // is inset 16 into the bezel.
    p.drawRoundedRect(QRectF(545, 458, 90, 20), 6, 6);   // base, standing on the desk
    p.drawRect(QRectF(578, 400, 24, 62));                // stand
    p.setBrush(QColor(60, 74, 94));
    p.drawRoundedRect(QRectF(420, 150, 340, 256), 12, 12);
    QLinearGradient screen(440, 168, 740, 388);
    screen.setColorAt(0, QColor(236, 246, 255));
    screen.setColorAt(1, QColor(200, 224, 248));
    p.setBrush(screen);
    p.drawRoundedRect(QRectF(436, 166, 308, 218), 4, 4);
    // A window on the screen: title bar, a tool bar of four buttons and a grid.
    p.setBrush(QColor(58, 118, 190));
    p.drawRect(QRectF(436, 166, 308, 22));
    p.setBrush(QColor(255, 255, 255, 200));
    for (int i = 0; i < 4; ++i) p.drawRoundedRect(QRectF(448 + i * 34, 196, 24, 20), 3, 3);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(448, 226, 284, 146));
    p.setPen(QPen(QColor(200, 214, 232), 1));
    // Seven rows of 20.8 units nearly fill the 146-unit grid; the last row, from 351.5, is tinted
    // as a highlighted row.
    for (int i = 1; i < 7; ++i) p.drawLine(QPointF(448, 226 + i * 20.8), QPointF(732, 226 + i * 20.8));
    for (int x : {500, 600, 660}) p.drawLine(QPointF(x, 226), QPointF(x, 372));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 236, 160));
    p.drawRect(QRectF(449, 351.5, 283, 20));
}

void paintPrescriptionPad(QPainter& p) {
    p.save();
    p.translate(265, 520);
    p.rotate(-6);
    // The pad is tilted 6 degrees about (265, 520). Its header is a rounded 16-unit strip with a
    // square strip over its lower half, so only the top corners stay rounded.
    const QRectF pad(-110, -70, 220, 150);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 70, 110, 60));
    p.drawRoundedRect(pad.translated(5, 6), 6, 6);
    p.setBrush(QColor(252, 252, 248));
    p.drawRoundedRect(pad, 6, 6);
    p.setBrush(QColor(80, 140, 205));
    p.drawRoundedRect(QRectF(pad.left(), pad.top(), pad.width(), 16), 6, 6);
    p.drawRect(QRectF(pad.left(), pad.top() + 8, pad.width(), 8));
    p.setPen(QColor(40, 100, 170));
    p.setFont(uiFont(30, true));
    p.drawText(QRectF(-96, -50, 70, 44), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Rx"));
    p.setPen(QPen(QColor(196, 208, 224), 2));
    // Rules 22 apart from y -30 to 58; the first starts at x -20, right of the "Rx", the others at
    // -96.
    for (int i = 0; i < 5; ++i) p.drawLine(QPointF(-20 + (i ? -76 : 0), -30 + i * 22), QPointF(92, -30 + i * 22));
    p.restore();
    // A pen lying across the pad.
    p.save();
    // The pen lies at -35 degrees about (360, 560): a 140-unit body, a band near the cap end, and
    // a triangular tip from y 60 to 80.
    p.translate(360, 560);
    p.rotate(-35);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 60, 90));
    p.drawRoundedRect(QRectF(-8, -80, 16, 140), 6, 6);
    p.setBrush(QColor(210, 170, 60));
    p.drawRect(QRectF(-8, -66, 16, 6));
    p.setBrush(QColor(170, 180, 195));
    QPainterPath tip;
    tip.moveTo(-8, 60);
    tip.lineTo(8, 60);
    tip.lineTo(0, 80);
    tip.closeSubpath();
    p.drawPath(tip);
    p.restore();
}

void paintCup(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 110, 150, 50));
    p.drawEllipse(QPointF(845, 560), 48, 10);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(805, 480, 70, 80), 10, 10);
    p.setPen(QPen(Qt::white, 9));
    p.setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree: from -90 degrees over 180, the right half of the
    // ellipse, drawn with a 9-pixel white pen as the handle.
    p.drawArc(QRectF(862, 498, 34, 36), -90 * 16, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 70, 60));
    p.drawRoundedRect(QRectF(833, 508, 14, 34), 2, 2);
    p.drawRoundedRect(QRectF(823, 518, 34, 14), 2, 2);
}

}  // namespace

void paintLoginBackground(QPainter& painter, const QRect& rect) {
    // save/restore hands the painter back unchanged. Translate then scale map 610 x 370 onto the
    // rectangle: 1220 x 740 gives a factor of 2 in both directions, and a rectangle of other
    // proportions stretches the picture.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(rect.topLeft());
    painter.scale(rect.width() / kLoginSize.width(), rect.height() / kLoginSize.height());
    paintLoginSky(painter);
    paintLoginTitle(painter);
    paintPrescriptionSheet(painter);
    paintLoginPanel(painter);
    paintHelpCaption(painter);
    painter.restore();
}

QPixmap loginBackground(const QSize& size) {
    // The sky fills the whole design rectangle, which maps onto the whole pixmap, so no clearing
    // fill is needed first.
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    paintLoginBackground(painter, QRect(QPoint(0, 0), size));
    return pixmap;
}

void paintMainDesk(QPainter& painter, const QRect& rect) {
    // An empty rectangle would give a zero scale; nothing is painted then.
    if (rect.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The scene keeps its proportions: it is scaled to fit and centred; the wall and the
    // desk surface run on to the edges of any size.
    const double scale = std::min(rect.width() / kDeskSize.width(), rect.height() / kDeskSize.height());
    const QPointF origin(rect.left() + (rect.width() - kDeskSize.width() * scale) / 2,
                         rect.top() + (rect.height() - kDeskSize.height() * scale) / 2);
    // The desk edge, 430 design units down, is converted to the caller's coordinates so paintRoom
    // can span the whole rectangle before the scene transform is applied.
    const double deskTop = origin.y() + 430 * scale;
    paintRoom(painter, QRectF(rect), deskTop);
    painter.translate(origin);
    painter.scale(scale, scale);
    paintWallEmblem(painter);
    paintMonitor(painter);
    paintPrescriptionPad(painter);
    paintCup(painter);
    painter.restore();
}

QPixmap mainDesk(const QSize& size) {
    // Wall and desk together cover the pixmap from top to bottom, so the pixmap needs no clearing
    // fill.
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    paintMainDesk(painter, QRect(QPoint(0, 0), size));
    return pixmap;
}

}  // namespace ui
