#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <vector>

#include "db/DataSet.h"
#include "ui/GridColumn.h"

namespace ui {

// The Qt model a DataGrid shows, over a db::DataSet: the columns of its definitions (or
// every visible field of the data set when it has none; hidden key columns are left out),
// in that order and with those titles, the rows in the set's filter and sort order, texts
// as the data set formats them. The data set's signals are turned into the model's. An edit
// goes through the data set; a value it refuses is reported by errorOccurred and not stored.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);

    void setDataSet(db::DataSet* set);
    db::DataSet* dataSet() const { return m_set; }

    // An empty list shows every visible field under its own name.
    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return m_columns; }
    bool hasColumnDefinitions() const { return !m_columns.isEmpty(); }

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    // The shown column's field (the definition's, or the data set's name); "" when out of range.
    QString fieldAt(int column) const;
    // The shown column of a field (case-insensitive); -1 when it is not shown.
    int columnOf(const QString& field) const;
    // The data set's column behind a shown column; -1 when the data set lacks the field.
    int dataSetColumn(int column) const;
    // The definition of a shown column; nullptr without definitions.
    const GridColumn* definition(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void errorOccurred(const QString& message);

private:
    QString fixedListRefusal(int column, const QString& text) const;
    void followDataSet();
    void rebuild();
    void rebuildMap();
    bool isShown(int dataSetColumn) const;

    QPointer<db::DataSet> m_set;
    std::vector<QMetaObject::Connection> m_links;
    QList<GridColumn> m_columns;
    std::vector<int> m_map;  // shown column -> data set column (-1: the data set lacks it)
    bool m_readOnly = false;
};

}  // namespace ui
