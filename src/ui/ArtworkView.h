#pragma once

#include <QWidget>
#include <functional>

class QPainter;

namespace ui {

// A widget that paints a picture of the program (ui::paintMainDesk, ui::paintLoginBackground)
// over its whole area at whatever size it has, so the picture stays sharp when stretched.
class ArtworkView : public QWidget {
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter&, const QRect&)>;

    explicit ArtworkView(Painter painter, QWidget* parent = nullptr);

signals:
    void mousePressed(QMouseEvent* event);
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Painter m_painter;
};

}  // namespace ui
