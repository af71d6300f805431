#pragma once

#include <QGraphicsItem>

namespace report {

class DesignScene;

// The paper at its true size: white sheet, the background picture under everything, the
// grid and the margins. Takes no clicks.
class PageItem : public QGraphicsItem {
public:
    explicit PageItem(DesignScene* scene);

    void sync();
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void paintGrid(QPainter* painter, const QRectF& content) const;

    DesignScene* m_scene;
    QRectF m_paper;
};

}  // namespace report
