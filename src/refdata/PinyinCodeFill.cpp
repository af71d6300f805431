/*
 * Writes the pinyin initials of a row's name into its code field, and only when that code is
 * blank.
 */
#include "refdata/PinyinCodeFill.h"

#include "db/DataSet.h"
#include "platform/PinyinInitials.h"

namespace refdata {

void fillPinyinCode(db::DataSet& set, const QString& codeField, const QString& nameField) {
    // A data set lacking either field is left alone, so one call suits any list.
    if (set.fieldIndex(codeField) < 0 || set.fieldIndex(nameField) < 0) return;
    db::Field code = set.fieldByName(codeField);
    if (!code.asString().trimmed().isEmpty()) return;
    const QString initials = platform::PinyinInitials::of(set.fieldByName(nameField).asString());
    // A name that yields no initials leaves the code blank.
    if (!initials.isEmpty()) code.setAsString(initials);
}

}  // namespace refdata
