/*
 * Paints the grid's footer row from a table of cells keyed by lower-case field name. Each cell
 * holds a fixed text or a sum. setSum works the sum out at once and recompute() refreshes every
 * sum cell. paintEvent places each cell under its column's header section, offset by the
 * viewport's position, so the cells follow column order, widths and horizontal scrolling.
 */
#include "ui/GridFooter.h"

#include <QHeaderView>
#include <QPainter>

#include "db/DataSet.h"
#include "platform/NumberText.h"
#include "ui/DataGrid.h"

namespace ui {

GridFooter::GridFooter(DataGrid* grid)
    : QWidget(grid), m_grid(grid), m_color(palette().color(QPalette::Button)) {
    setAutoFillBackground(false);
}

void GridFooter::setText(const QString& field, const QString& text) {
    // insert replaces any cell of that field, so setting a text on a sum cell makes it fixed.
    m_cells.insert(field.toLower(), Cell{false, text});
    update();
}

void GridFooter::setSum(const QString& field) {
    m_cells.insert(field.toLower(), Cell{true, sumOf(field)});
    update();
}

void GridFooter::clearCell(const QString& field) {
    m_cells.remove(field.toLower());
    update();
}

QString GridFooter::text(const QString& field) const {
    return m_cells.value(field.toLower()).text;
}

void GridFooter::setColor(const QColor& color) {
    m_color = color;
    update();
}

int GridFooter::rowHeight() const {
    // The footer is a little taller than a grid row.
    return m_grid->verticalHeader()->defaultSectionSize() + 2;
}

void GridFooter::recompute() {
    bool changed = false;
    for (auto it = m_cells.begin(); it != m_cells.end(); ++it) {
        // Fixed texts are left as they are.
        if (!it->sum) continue;
        const QString sum = sumOf(it.key());
        changed = changed || sum != it->text;
        it->text = sum;
    }
    // The footer repaints only when some sum has changed.
    if (changed) update();
}

QString GridFooter::sumOf(const QString& field) const {
    const db::DataSet* set = m_grid->dataSet();
    // No data set, or an inactive one, sums to "0"; a field the set lacks gives an empty cell.
    if (!set || !set->isActive()) return QStringLiteral("0");
    const int column = set->fieldIndex(field);
    if (column < 0) return {};
    double sum = 0;
    for (int row = 0; row < set->recordCount(); ++row) {
        bool ok = false;
        const double value = set->valueAt(row, column).toDouble(&ok);
        // Values that do not convert to a number are skipped: "2", "x" and "3.5" sum to 5.5.
        if (ok) sum += value;
    }
    return platform::NumberText::of(sum);
}

void GridFooter::paintCell(QPainter& painter, const QRect& rect, const QString& text,
                           Qt::Alignment alignment) const {
    painter.fillRect(rect, m_color);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(rect.topRight(), rect.bottomRight());
    if (text.isEmpty()) return;
    painter.setPen(palette().color(QPalette::WindowText));
    // Text keeps 4 pixels from each side and is cut with an ellipsis when it does not fit.
    const QRect textRect = rect.adjusted(4, 0, -4, 0);
    painter.drawText(textRect, int(alignment | Qt::AlignVCenter),
                     fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
}

void GridFooter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
    const QHeaderView* header = m_grid->horizontalHeader();
    // Cells line up with the grid's viewport, which starts after the row indicator.
    const int left = m_grid->viewport()->mapTo(m_grid, QPoint(0, 0)).x() - x();
    const int right = left + m_grid->viewport()->width();
    const QRect indicator(0, 0, left, height());
    // The area under the row indicator uses the button colour, not the footer colour.
    painter.fillRect(indicator, palette().color(QPalette::Button));
    // Clipping stops cells scrolled partly off to the left from painting over the indicator area.
    painter.setClipRect(QRect(left, 0, right - left, height()));
    // Going in visual order keeps cells under columns the user has moved.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical)) continue;
        const QRect cell(left + header->sectionViewportPosition(logical), 0, header->sectionSize(logical),
                         height());
        // Cells wholly outside the viewport are skipped.
        if (cell.right() < left || cell.left() > right) continue;
        const QString field = m_grid->fieldAt(logical);
        const auto found = m_cells.constFind(field.toLower());
        const bool sum = found != m_cells.constEnd() && found->sum;
        paintCell(painter, cell, found != m_cells.constEnd() ? found->text : QString(),
                  sum ? Qt::AlignRight : Qt::AlignLeft);
    }
    painter.setClipping(false);
    painter.setPen(palette().color(QPalette::Mid));
    // A top line sets the footer off from the rows.
    painter.drawLine(0, 0, width(), 0);
}

}  // namespace ui
