/*
 * Shows the document as a page item and one band item per band, each parenting its object items,
 * and keeps them matched to the document: changed() drives sync(), which updates items in place
 * when bands and object kinds still line up and otherwise rebuilds them, restoring the selection
 * by reference. It also keeps grid snapping, the current band and moves: beginMove records start
 * positions, previewMove shifts items without touching the document, and finishMove commits one
 * undoable edit. Drags and arrow keys both end in moveSelection.
 */
#include "report/DesignScene.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <cmath>

#include "report/BandItem.h"
#include "report/DesignDocument.h"
#include "report/ObjectItem.h"
#include "report/PageItem.h"

namespace report {

namespace {
constexpr double kFineStep = 0.1;  // mm: where a drag lands with snap off
constexpr double kSceneMargin = 60;
}  // namespace

DesignScene::DesignScene(DesignDocument* document, QObject* parent) : QGraphicsScene(parent), m_document(document) {
    connect(document, &DesignDocument::changed, this, &DesignScene::sync);
    rebuild();
}

void DesignScene::setGridStep(double mm) {
    // A non-positive step falls back to 1 mm, so snapped never divides by zero.
    m_gridStep = mm > 0 ? mm : 1.0;
    update();
}

void DesignScene::setSnapToGrid(bool snap) {
    m_snap = snap;
}

void DesignScene::setShowGrid(bool show) {
    m_showGrid = show;
    update();
}

double DesignScene::snapped(double delta) const {
    // A distance is snapped, not a position: with snap off 2.34 becomes 2.3; on a 2.5 mm grid 3.9
    // gives 1.56 steps, rounded to 2, so 5.0.
    const double step = m_snap ? m_gridStep : kFineStep;
    return std::round(delta / step) * step;
}

QPointF DesignScene::snapped(QPointF delta) const {
    return QPointF(snapped(delta.x()), snapped(delta.y()));
}

double DesignScene::pixelsPerMm() const {
    const QList<QGraphicsView*> all = views();
    // m11 is the first view's horizontal scale; with no view attached 4 px/mm is assumed.
    return all.isEmpty() ? 4.0 : all.constFirst()->transform().m11();
}

ObjectRefs DesignScene::selectedRefs() const {
    ObjectRefs refs;
    for (QGraphicsItem* item : selectedItems())
        if (auto* object = dynamic_cast<ObjectItem*>(item)) refs.append(object->ref());
    // Sorted so callers get the refs in a fixed order regardless of selection order.
    std::sort(refs.begin(), refs.end());
    return refs;
}

void DesignScene::select(const ObjectRefs& refs) {
    clearSelection();
    for (const ObjectRef& ref : refs)
        if (ObjectItem* item = itemFor(ref)) item->setSelected(true);
}

ObjectItem* DesignScene::itemFor(const ObjectRef& ref) const {
    if (ref.band < 0 || ref.band >= m_objects.size()) return nullptr;
    const QList<ObjectItem*>& band = m_objects.at(ref.band);
    return ref.object >= 0 && ref.object < band.size() ? band.at(ref.object) : nullptr;
}

BandItem* DesignScene::bandItem(int band) const {
    return band >= 0 && band < m_bands.size() ? m_bands.at(band) : nullptr;
}

void DesignScene::setCurrentBand(int band) {
    if (band == m_currentBand) return;
    m_currentBand = band;
    update();
    emit currentBandChanged(band);
}

QPointF DesignScene::bandOrigin(int band) const {
    const ReportTemplate& t = m_document->reportTemplate();
    double y = t.page.margins.top();
    // Bands stack from the top margin in template order: margin 10 with bands of 20 and 15 puts
    // band 2 at y 45; an index past the end gives the last band's bottom.
    for (int i = 0; i < band && i < t.bands.size(); ++i) y += t.bands.at(i).height;
    return QPointF(t.page.margins.left(), y);
}

QRectF DesignScene::pageRect() const {
    return QRectF(QPointF(0, 0), m_document->reportTemplate().page.size);
}

QRectF DesignScene::labelledPageRect() const {
    return pageRect().adjusted(-BandItem::kLabelGutter, 0, 0, 0);
}

void DesignScene::beginMove() {
    m_moveStart.clear();
    for (QGraphicsItem* item : selectedItems())
        if (auto* object = dynamic_cast<ObjectItem*>(item)) m_moveStart.insert(object, object->pos());
}

void DesignScene::previewMove(QPointF delta) {
    // Only the items move; the document changes once, in finishMove.
    for (auto it = m_moveStart.cbegin(); it != m_moveStart.cend(); ++it) it.key()->setPos(it.value() + delta);
}

void DesignScene::finishMove(QPointF delta) {
    m_moveStart.clear();
    moveSelection(delta, QStringLiteral("移动"));
    // If the edit changed nothing, as with a zero delta, no changed() fires, and this call is what
    // puts the previewed items back where the document says.
    sync();
}

void DesignScene::moveSelection(QPointF delta, const QString& description) {
    const ObjectRefs refs = selectedRefs();
    if (refs.isEmpty()) return;
    // Both rect and line are moved, so line objects keep their endpoints with their rects.
    m_document->edit(description, [refs, delta](ReportTemplate& t) {
        for (const ObjectRef& ref : refs) {
            ReportObject& object = t.bands[ref.band].objects[ref.object];
            object.rect.translate(delta);
            object.line.translate(delta);
        }
    });
}

// Edits that keep every band and object in place update the items; others build them anew.
void DesignScene::sync() {
    if (!sameShape()) {
        rebuild();
        return;
    }
    m_page->sync();
    for (BandItem* band : m_bands) band->sync();
    for (const QList<ObjectItem*>& band : m_objects)
        for (ObjectItem* object : band) object->sync();
    layOutBands();
}

bool DesignScene::sameShape() const {
    const ReportTemplate& t = m_document->reportTemplate();
    // Matching means the same band count, the same object count per band and the same kind at each
    // index, so each existing item can reload its own object.
    if (!m_page || t.bands.size() != m_bands.size()) return false;
    for (int b = 0; b < t.bands.size(); ++b) {
        const QList<ReportObject>& objects = t.bands.at(b).objects;
        if (objects.size() != m_objects.at(b).size()) return false;
        for (int o = 0; o < objects.size(); ++o)
            if (objects.at(o).kind != m_objects.at(b).at(o)->object().kind) return false;
    }
    return true;
}

void DesignScene::rebuild() {
    // The selection is saved as refs before clear() deletes the items and is restored by index
    // afterwards.
    const ObjectRefs selected = selectedRefs();
    clear();
    m_bands.clear();
    m_objects.clear();
    m_moveStart.clear();
    m_page = new PageItem(this);
    addItem(m_page);
    const ReportTemplate& t = m_document->reportTemplate();
    for (int b = 0; b < t.bands.size(); ++b) {
        auto* band = new BandItem(this, b);
        addItem(band);
        m_bands.append(band);
        QList<ObjectItem*> objects;
        for (int o = 0; o < t.bands.at(b).objects.size(); ++o) objects.append(new ObjectItem(this, {b, o}));
        // Objects are children of their band item, so placing the band places them.
        for (ObjectItem* object : objects) object->setParentItem(band);
        m_objects.append(objects);
    }
    // A current band that no longer exists falls back to the first, or to −1 when there are no
    // bands.
    if (m_currentBand >= t.bands.size()) setCurrentBand(t.bands.isEmpty() ? -1 : 0);
    layOutBands();
    select(selected);
}

void DesignScene::layOutBands() {
    for (int b = 0; b < m_bands.size(); ++b) m_bands.at(b)->setPos(bandOrigin(b));
    double bottom = pageRect().bottom();
    // The scene reaches the last band's bottom even when the bands run past the page.
    if (!m_bands.isEmpty()) bottom = qMax(bottom, bandOrigin(static_cast<int>(m_bands.size())).y());
    const QRectF labelled = labelledPageRect();
    // Around the page and label gutter the scene adds 10 mm on the left, 20 above, 10 on the right
    // and 30 below.
    setSceneRect(QRectF(labelled.left() - kSceneMargin / 6, -kSceneMargin / 3,
                        labelled.width() + kSceneMargin / 3, bottom + kSceneMargin / 2));
}

void DesignScene::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    // Every band whose height range holds the click becomes current in turn, so on an edge shared
    // by two bands the later one wins; the press then goes on to the items as usual.
    for (int b = 0; b < m_bands.size(); ++b) {
        BandItem* band = m_bands.at(b);
        const QPointF local = band->mapFromScene(event->scenePos());
        if (local.y() >= 0 && local.y() <= band->height()) setCurrentBand(b);
    }
    QGraphicsScene::mousePressEvent(event);
}

// Arrow keys move the selection by 1 mm, with Shift by 0.1 mm.
void DesignScene::keyPressEvent(QKeyEvent* event) {
    const double step = (event->modifiers() & Qt::ShiftModifier) ? 0.1 : 1.0;
    QPointF delta;
    switch (event->key()) {
        case Qt::Key_Left:
            delta = {-step, 0};
            break;
        case Qt::Key_Right:
            delta = {step, 0};
            break;
        case Qt::Key_Up:
            delta = {0, -step};
            break;
        case Qt::Key_Down:
            delta = {0, step};
            break;
        default:
            QGraphicsScene::keyPressEvent(event);
            return;
    }
    // With nothing selected the key is ignored so the view can use it, for example to scroll.
    if (selectedRefs().isEmpty()) {
        event->ignore();
        return;
    }
    // Each press is its own undo step, and the step is not snapped to the grid.
    moveSelection(delta, QStringLiteral("移动"));
    event->accept();
}

}  // namespace report
