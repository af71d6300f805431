/*
 * Paints a yes/no cell as a centred, read-only check box. The style first draws the cell's own
 * background and selection; the box state then comes from the cell's display text.
 */
#include "templates/CheckMarkDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace templates {

bool CheckMarkDelegate::isChecked(const QString& text) {
    const QString value = text.trimmed();
    // After trimming, only "True" in any case, or "1", counts as checked; empty text, "0", "False"
    // and any other text show unchecked.
    return value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || value == QLatin1String("1");
}

void CheckMarkDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    // The cell's background and selection as any other cell, without its text.
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // Clearing the text keeps "True" or "False" from being drawn under the box.
    cell.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

    QStyleOptionButton box;
    const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, widget);
    // Only the indicator's size is taken from the style; the box is then re-centred on the cell
    // rect, so it sits in the middle of the cell whatever place the style would give it.
    box.rect = QRect(QPoint(0, 0), indicator.size());
    box.rect.moveCenter(option.rect.center());
    box.state = QStyle::State_Enabled | QStyle::State_ReadOnly;
    box.state |= isChecked(index.data(Qt::DisplayRole).toString()) ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
}

}  // namespace templates
