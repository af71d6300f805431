#pragma once

#include <QColor>
#include <QHash>
#include <QString>
#include <QWidget>

namespace ui {

class DataGrid;

// The footer row of a data grid: one row of cells under the rows, each under its column
// (following column widths and horizontal scrolling). A cell shows a fixed text or the
// sum of its column over the rows the grid shows.
class GridFooter : public QWidget {
    Q_OBJECT
public:
    explicit GridFooter(DataGrid* grid);

    void setText(const QString& field, const QString& text);
    void setSum(const QString& field);
    void clearCell(const QString& field);
    // The text the cell of that field shows ("" when it has none).
    QString text(const QString& field) const;

    void setColor(const QColor& color);
    const QColor& color() const { return m_color; }
    int rowHeight() const;

    // Works the sums out again from the data set's rows.
    void recompute();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Cell {
        bool sum = false;
        QString text;  // the fixed text, or the sum worked out last
    };
    QString sumOf(const QString& field) const;
    void paintCell(QPainter& painter, const QRect& rect, const QString& text, Qt::Alignment alignment) const;

    DataGrid* m_grid;
    QHash<QString, Cell> m_cells;  // by lower-case field name
    QColor m_color;
};

}  // namespace ui
