/*
 * Keeps the data set's before-post hook in step with the update-data handler. The hook is
 * installed again whenever the set or the handler changes, and it is cleared on a set the source
 * leaves.
 */
#include "db/DataSource.h"

namespace db {

void DataSource::setDataSet(DataSet* set) {
    if (m_set == set) return;
    if (m_set) m_set->setBeforePost({});
    m_set = set;
    installHook();
    emit dataSetChanged(set);
}

void DataSource::setOnUpdateData(std::function<void()> handler) {
    m_onUpdateData = std::move(handler);
    installHook();
}

void DataSource::installHook() {
    if (!m_set) return;
    if (!m_onUpdateData) {
        m_set->setBeforePost({});
        return;
    }
    // The lambda captures copies of the handler and the shared flag, not this, so the hook still
    // works if the source is gone.
    m_set->setBeforePost([handler = m_onUpdateData, enabled = m_updateDataEnabled] {
        if (*enabled) handler();
    });
}

}  // namespace db
