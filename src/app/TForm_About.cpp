/*
 * Builds the frameless, fixed-size about dialog with absolute geometry: two painted pictures, the
 * product title, a notice, the version text and a close button. A click on either picture,
 * anywhere on the dialog, or on the button accepts it. paintEvent draws a vertical blue gradient
 * and a one-pixel border, and the child widgets paint over it. Form_About is a global pointer to
 * the dialog and is left null here.
 */
#include "app/TForm_About.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>

#include "app/TForm_LongIn.h"
#include "ui/Application.h"
#include "ui/Artwork.h"
#include "ui/ArtworkView.h"
#include "ui/Guard.h"
#include "ui/Icons.h"

// Starts null; nothing in this file assigns it.
TForm_About* Form_About = nullptr;

namespace {

// The emblem of the upper picture: a red cross on a white disc.
void paintEmblem(QPainter& p, const QRect& r) {
    // The background matches the gradient's top colour; the disc is inset three pixels so its
    // two-pixel outline is not clipped.
    p.fillRect(r, QColor(0xf4, 0xf8, 0xfd));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x2f, 0x5f, 0x9f), 2));
    p.setBrush(Qt::white);
    p.drawEllipse(r.adjusted(3, 3, -3, -3));
    // Each bar is a fifth of the size thick and three fifths long, centred on the area. For an 86
    // by 82 area, w is 17, the upright bar is 17 by 49 starting 16 down, and the crossbar is 51 by
    // 17.
    const int w = r.width() / 5;
    const QPoint c = r.center();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd0, 0x30, 0x30));
    p.drawRect(QRect(c.x() - w / 2, r.top() + r.height() / 5, w, r.height() * 3 / 5));
    p.drawRect(QRect(r.left() + r.width() / 5, c.y() - w / 2, r.width() * 3 / 5, w));
}

}  // namespace

TForm_About::TForm_About(QWidget* parent) : QDialog(parent) {
    FormCreate();
}

void TForm_About::FormCreate() {
    setWindowTitle(QStringLiteral("关于"));
    // Frameless, so there is no title bar close box; the close button and the clicks are the only
    // ways out.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(484, 350);
    Image1 = new ui::ArtworkView(paintEmblem, this);
    Image1->setGeometry(24, 24, 86, 82);
    Image2 = new ui::ArtworkView([](QPainter& p, const QRect& r) { ui::paintMainDesk(p, r); }, this);
    Image2->setGeometry(10, 130, 129, 121);
    for (ui::ArtworkView* image : {Image1, Image2})
        connect(image, &ui::ArtworkView::clicked, this, ui::guarded(this, &TForm_About::FormClick));

    auto* title = new QLabel(ui::productTitle(), this);
    title->setFont(ui::songFont(22));
    title->setStyleSheet(QStringLiteral("font-weight: bold; color: #1f3f7f;"));
    title->setGeometry(160, 28, 300, 40);

    Label1 = new QLabel(this);
    Label1->setWordWrap(true);
    Label1->setText(QStringLiteral(
        "警告：本计算机程序受著作权法和国际公约的保护。未经授权擅自复制或传播本程序的全部或部分，"
        "将受到严厉的民事和刑事制裁，并将在法律许可的范围内受到最大程度的起诉。"));
    Label1->setGeometry(160, 90, 300, 120);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The version text comes from the login window class, so both windows show the same version.
    Label11 = new QLabel(QStringLiteral("版本：") + TForm_LongIn::versionText(), this);
    Label11->setGeometry(160, 230, 300, 24);

    BitBtn1 = new QPushButton(ui::icon(QStringLiteral("window-close")), QStringLiteral("关闭"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(374, 306, 90, 28);
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded(this, &TForm_About::BitBtn1Click));

    // Centres itself on the primary screen's available area; with no screen, the position is left
    // to the system.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TForm_About::FormClick() {
    accept();
}

void TForm_About::BitBtn1Click() {
    accept();
}

// The base handler runs first; then any click on the dialog closes it, as a click on the pictures
// does.
void TForm_About::mousePressEvent(QMouseEvent* event) {
    QDialog::mousePressEvent(event);
    ui::guard([this] { FormClick(); });
}

void TForm_About::paintEvent(QPaintEvent* event) {
    // The gradient fills the whole dialog after the base painting. The border rectangle is shrunk
    // by one pixel, so its right and bottom lines fall inside the widget.
    QDialog::paintEvent(event);
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0xf4, 0xf8, 0xfd));
    g.setColorAt(1, QColor(0xdc, 0xe8, 0xf6));
    p.fillRect(rect(), g);
    p.setPen(QColor(0x7f, 0x9f, 0xcf));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
