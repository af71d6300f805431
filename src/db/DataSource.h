#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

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
    // Switched off, posts of the set skip the update-data event: rows the program fills with
    // stored values are kept as they are instead of being worked out again. On by default.
    void setUpdateDataEnabled(bool enabled) { *m_updateDataEnabled = enabled; }

signals:
    void dataSetChanged(db::DataSet* set);

private:
    void installHook();

    QPointer<DataSet> m_set;
    std::function<void()> m_onUpdateData;
    // Shared with the hook the set holds, which may outlive this source.
    std::shared_ptr<bool> m_updateDataEnabled = std::make_shared<bool>(true);
};

}  // namespace db
