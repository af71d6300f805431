/*
 * Shows one prepared page centred on a grey desk. setPage stores only a pointer to the page, so
 * the page must stay alive while it is shown; it also drops the cached pixmap and resizes the
 * widget to the page plus the desk margin. paintEvent renders the page into the pixmap when it is
 * empty or the size in device pixels has changed, then only copies it.
 */
#include "report/PageView.h"

#include <QPainter>

#include "report/Renderer.h"

namespace report {

PageView::PageView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setBackgroundRole(QPalette::Dark);
}

void PageView::setPage(const PreparedPage* page, double pxPerMm) {
    m_page = page;
    m_pxPerMm = pxPerMm;
    m_cache = QPixmap();
    resize(sizeHint());
    updateGeometry();
    update();
}

QSize PageView::pagePixelSize() const {
    if (!m_page) return {};
    // An A5 page at 4 px/mm is 592×840 px.
    return QSize(qRound(m_page->size.width() * m_pxPerMm), qRound(m_page->size.height() * m_pxPerMm));
}

QSize PageView::sizeHint() const {
    return pagePixelSize() + QSize(2 * kDeskMargin, 2 * kDeskMargin);
}

void PageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(128, 128, 128));
    if (!m_page) return;
    const QSize size = pagePixelSize();
    // Centred horizontally. Vertically it is centred, but never closer to the top than the desk
    // margin, so a tall page starts 12 px down.
    const QPoint origin((width() - size.width()) / 2, qMax(kDeskMargin, (height() - size.height()) / 2));
    const qreal ratio = devicePixelRatioF();
    // The pixmap is sized in device pixels: a 200×300 page on a screen with ratio 2 needs 400×600,
    // so moving to another screen rebuilds it.
    if (m_cache.isNull() || m_cache.size() != size * ratio) {
        m_cache = QPixmap(size * ratio);
        m_cache.setDevicePixelRatio(ratio);
        m_cache.fill(Qt::white);
        QPainter pagePainter(&m_cache);
        Renderer::drawPage(pagePainter, *m_page, m_pxPerMm);
    }
    // The shadow is drawn 3 px down and right before the page covers most of it.
    painter.fillRect(QRect(origin + QPoint(3, 3), size), QColor(70, 70, 70));
    painter.drawPixmap(origin, m_cache);
    painter.setPen(QColor(40, 40, 40));
    painter.drawRect(QRect(origin, size).adjusted(0, 0, -1, -1));
}

}  // namespace report
