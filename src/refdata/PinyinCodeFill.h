#pragma once

#include <QString>

namespace db {
class DataSet;
}

namespace refdata {

// Before a row of a reference list is kept: an empty (or blank) pinyin code is made from
// the row's name, so that a row typed or imported without one is still found by its
// initials. A code someone typed stays as it is; a row without a name gets none.
void fillPinyinCode(db::DataSet& set, const QString& codeField, const QString& nameField);

}  // namespace refdata
