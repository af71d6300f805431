#pragma once

#include <QStyledItemDelegate>

namespace templates {

// Shows a yes/no cell ("True" / "False", as the data layer writes a boolean) as a check
// box, centred in the cell; the cell stays read-only.
class CheckMarkDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override {
        return nullptr;
    }

    // Whether a cell text reads as checked.
    static bool isChecked(const QString& text);
};

}  // namespace templates
