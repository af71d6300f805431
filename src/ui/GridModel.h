#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <vector>

#include "db/TableModel.h"
#include "ui/GridColumn.h"

namespace ui {

// The model a DataGrid shows: the columns of its definitions (or every visible field of
// the data set when it has none), in that order and with those titles, over the rows of
// a db::TableModel. Values and edits go through the table model.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);

    void setDataSet(db::DataSet* set);
    db::DataSet* dataSet() const { return m_source.dataSet(); }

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
    void connectSource();
    void rebuildMap();
    QModelIndex sourceIndex(const QModelIndex& index) const;

    db::TableModel m_source;
    QList<GridColumn> m_columns;
    std::vector<int> m_map;  // shown column -> table model column (-1: the data set lacks it)
    bool m_readOnly = false;
};

}  // namespace ui
