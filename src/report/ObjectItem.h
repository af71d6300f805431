#pragma once

#include <QGraphicsItem>

#include "report/ObjectRef.h"
#include "report/ReportObject.h"

namespace report {

class DesignScene;

// One object of a band, drawn as it will print (a text shows its [NAME] references).
// Clicked to select it (Ctrl adds or removes it), dragged to move every selected object,
// resized by the handles it shows while selected: eight round a box, one at each end of a
// line. Positions are the band's millimetres.
class ObjectItem : public QGraphicsItem {
public:
    ObjectItem(DesignScene* scene, const ObjectRef& ref);

    const ObjectRef& ref() const { return m_ref; }
    const ReportObject& object() const { return m_object; }
    void sync();

    // The handles' centres in item coordinates, in the order handleAt() counts them.
    QList<QPointF> handles() const;
    int handleAt(QPointF local) const;  // -1 when none is there

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // The object as it is while a handle is dragged by `delta` mm.
    ReportObject resized(QPointF delta) const;
    void show(const ReportObject& object);
    void paintText(QPainter* painter) const;
    void paintHandles(QPainter* painter) const;
    double handleRadius() const;

    DesignScene* m_scene;
    ObjectRef m_ref;
    ReportObject m_object;  // as shown; differs from the document while a handle is dragged
    ReportObject m_pressed;
    QPointF m_pressPos;
    QPointF m_delta;
    int m_handle = -1;
    bool m_dragging = false;
};

}  // namespace report
