#pragma once

#include <QHash>
#include <QHeaderView>

#include "ui/GridColumn.h"

namespace ui {

// A data grid's header. Across the top it shows the column titles and the order marker
// (a small up or down triangle) of each sorted column; down the left side it is the
// row indicator: a triangle on the current row, a pencil while that row is edited, a
// star while it is a new row.
class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    static constexpr int kIndicatorWidth = 16;

    explicit GridHeader(Qt::Orientation orientation, QWidget* parent = nullptr);

    void setSortMarker(int section, SortMarker marker);
    void clearSortMarkers();
    SortMarker sortMarker(int section) const { return m_markers.value(section, SortMarker::None); }

    // The row indicator: the row it stands on (-1 for none) and its kind: "▶" browse,
    // "✎" edit, "*" insert.
    void setIndicator(int row, const QString& kind);
    int indicatorRow() const { return m_indicatorRow; }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sizeHint() const override;

private:
    void paintSortMarker(QPainter* painter, const QRect& rect, SortMarker marker) const;
    void paintIndicator(QPainter* painter, const QRect& rect) const;

    QHash<int, SortMarker> m_markers;
    int m_indicatorRow = -1;
    QString m_indicatorKind;
};

}  // namespace ui
