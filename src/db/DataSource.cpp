#include "db/DataSource.h"

namespace db {

void DataSource::setDataSet(DataSet* set) {
    if (m_set == set) return;
    if (m_set) m_set->setBeforePost({});
    m_set = set;
    if (m_set && m_onUpdateData) m_set->setBeforePost(m_onUpdateData);
    emit dataSetChanged(set);
}

void DataSource::setOnUpdateData(std::function<void()> handler) {
    m_onUpdateData = std::move(handler);
    if (m_set) m_set->setBeforePost(m_onUpdateData);
}

}  // namespace db
