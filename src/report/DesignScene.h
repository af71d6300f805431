#pragma once

#include <QGraphicsScene>
#include <QHash>

#include "report/ObjectRef.h"

namespace report {

class BandItem;
class DesignDocument;
class ObjectItem;
class PageItem;

// The page as the designer draws it, one scene unit to the millimetre, the paper's top-left
// corner at the origin: the paper with its margins, grid and background picture, the bands
// stacked from the top margin down as labelled strips, and their objects. Items show the
// document and turn the user's drags into edits of it; sync() brings them in line after
// every change.
class DesignScene : public QGraphicsScene {
    Q_OBJECT
public:
    explicit DesignScene(DesignDocument* document, QObject* parent = nullptr);

    DesignDocument* document() const { return m_document; }

    double gridStep() const { return m_gridStep; }
    void setGridStep(double mm);
    bool snapToGrid() const { return m_snap; }
    void setSnapToGrid(bool snap);
    bool showGrid() const { return m_showGrid; }
    void setShowGrid(bool show);
    // A drag of `delta` mm as it lands: whole grid steps with snap on, else tenths of a mm.
    double snapped(double delta) const;
    QPointF snapped(QPointF delta) const;

    // The view's scale, for handles and edges a few pixels wide at any zoom.
    double pixelsPerMm() const;

    ObjectRefs selectedRefs() const;
    void select(const ObjectRefs& refs);
    ObjectItem* itemFor(const ObjectRef& ref) const;
    BandItem* bandItem(int band) const;
    // The band the user last clicked in (where inserted objects go); -1 when there is none.
    int currentBand() const { return m_currentBand; }
    void setCurrentBand(int band);
    // Where band `band`'s top-left corner is on the scene.
    QPointF bandOrigin(int band) const;
    QRectF pageRect() const;
    // The paper with the bands' name tabs left of it: what "页宽" fits into the view.
    QRectF labelledPageRect() const;

    // Called by the items while the user drags.
    void beginMove();
    void previewMove(QPointF delta);
    void finishMove(QPointF delta);
    void moveSelection(QPointF delta, const QString& description);

public slots:
    void sync();

signals:
    void currentBandChanged(int band);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuild();
    bool sameShape() const;
    void layOutBands();

    DesignDocument* m_document;
    PageItem* m_page = nullptr;
    QList<BandItem*> m_bands;
    QList<QList<ObjectItem*>> m_objects;
    QHash<ObjectItem*, QPointF> m_moveStart;
    double m_gridStep = 1.0;
    bool m_snap = true;
    bool m_showGrid = true;
    int m_currentBand = -1;
};

}  // namespace report
