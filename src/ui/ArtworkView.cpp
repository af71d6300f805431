/*
 * Widget whose look comes entirely from a stored painting function, called on each paint with the
 * widget's whole rectangle; presses are passed on as mousePressed, and a left-button release
 * inside the widget becomes clicked.
 */
#include "ui/ArtworkView.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/Guard.h"

namespace ui {

ArtworkView::ArtworkView(Painter painter, QWidget* parent) : QWidget(parent), m_painter(std::move(painter)) {
    // The painting function is expected to cover the whole area, so Qt does not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ArtworkView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_painter) m_painter(painter, rect());
}

void ArtworkView::mousePressEvent(QMouseEvent* event) {
    guard([&] { emit mousePressed(event); });
}

void ArtworkView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        guard([&] { emit clicked(); });
}

}  // namespace ui
