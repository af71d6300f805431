#pragma once

#include <QGraphicsView>

namespace report {

class DesignRuler;
class DesignScene;

// Shows the design scene at a zoom where 1.0 is the paper's true size on the screen, with
// millimetre rulers along the top and left (0 at the content's top-left corner, where the
// bands' coordinates start). Ctrl+wheel zooms; a drag on empty paper selects by rubber band.
class DesignView : public QGraphicsView {
    Q_OBJECT
public:
    explicit DesignView(DesignScene* scene, QWidget* parent = nullptr);

    DesignScene* designScene() const { return m_scene; }
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    double pixelsPerMm() const;  // at zoom 1.0
    // Where the rulers count from, on the scene.
    QPointF rulerOrigin() const;

public slots:
    void zoomToActualSize();
    void zoomToWholePage();
    void zoomToPageWidth();
    void zoomIn();
    void zoomOut();

signals:
    void zoomChanged(double zoom);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateRulers();

    DesignScene* m_scene;
    DesignRuler* m_top = nullptr;
    DesignRuler* m_left = nullptr;
    double m_zoom = 1.0;
};

}  // namespace report
