#pragma once

#include <QVariant>

namespace db {

// One row of a data set: its values, the values as last read or written (for the
// optimistic check of an update), and whether it waits to be written.
struct Row {
    enum Status { Unchanged, Inserted, Modified, Deleted };

    quint64 id = 0;  // stable handle for bookmarks
    QVariantList values;
    QVariantList original;
    Status status = Unchanged;
    quint64 changeSeq = 0;  // order of the first held change, so a batch keeps it

    void markWritten() {
        original = values;
        status = Unchanged;
        changeSeq = 0;
    }
};

}  // namespace db
