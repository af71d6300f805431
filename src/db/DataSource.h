#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "db/DataSet.h"

namespace db {

// Links a data set to the grids that show it, and carries the update-data event: a
// handler that runs before every post of the set's current row.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr) : QObject(parent) {}
    DataSource(DataSet* set, QObject* parent) : QObject(parent) { setDataSet(set); }

    void setDataSet(DataSet* set);
    DataSet* dataSet() const { return m_set; }

    void setOnUpdateData(std::function<void()> handler);

signals:
    void dataSetChanged(db::DataSet* set);

private:
    QPointer<DataSet> m_set;
    std::function<void()> m_onUpdateData;
};

}  // namespace db
