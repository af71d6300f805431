#pragma once

#include <QString>
#include <QStringList>

namespace ui {

// One column of a data grid: the data set's field it shows, its title and width in
// pixels. A column whose field the data set lacks shows empty, read-only cells.
struct GridColumn {
    QString field;
    QString title;
    int width = 64;
    bool readOnly = false;
    // Words offered by the cell editor, an editable drop-down; empty for a plain edit.
    QStringList pickList = {};
    // The column takes only the words of its pick list: the editor is a drop-down list
    // with no typing, and any other text is refused. A stored value outside the list is
    // shown as it is until a word of the list replaces it.
    bool fixedList = false;
};

// The order marker a column title shows.
enum class SortMarker { None, Ascending, Descending };

}  // namespace ui
