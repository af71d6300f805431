#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <vector>

#include "db/DataSet.h"

namespace db {

// The Qt model that grids show: the visible columns of a data set (hidden key columns
// left out), its rows in filter and sort order, texts as the data set formats them.
// An edit goes through the data set; a value it refuses is reported by errorOccurred
// and not stored.
class TableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TableModel(QObject* parent = nullptr);

    void setDataSet(DataSet* set);
    DataSet* dataSet() const { return m_set; }

    int dataSetColumn(int modelColumn) const { return m_columns.at(modelColumn); }
    int modelColumn(const QString& fieldName) const;  // -1 when not shown

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void errorOccurred(const QString& message);

private:
    void rebuild();

    QPointer<DataSet> m_set;
    std::vector<int> m_columns;  // model column -> data set column
    std::vector<QMetaObject::Connection> m_links;
};

}  // namespace db
