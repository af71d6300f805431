/*
 * Builds the common-diagnosis picker by describing MZ_MZCYZD to the shared PhrasePicker: caption,
 * size, query, text column, column widths and the prescription box a pick fills.
 */
#include "refdata/TForm_DIAGNOSIS.h"

#include "prescription/TForm_CFLR.h"
#include "ui/WindowPlacement.h"

TForm_DIAGNOSIS* Form_DIAGNOSIS = nullptr;

namespace {

refdata::PhraseList diagnoses() {
    refdata::PhraseList list;
    list.caption = QStringLiteral("常用诊断");
    list.size = QSize(618, 449);
    list.dataSetName = QStringLiteral("ADO_MZZD");
    list.sql = QStringLiteral("SELECT * FROM MZ_MZCYZD");
    list.textField = QStringLiteral("MZZD");
    list.textTitle = QStringLiteral("门诊诊断");
    list.codeWidth = 62;
    list.pinyinWidth = 83;
    list.textWidth = 380;
    list.target = &TForm_CFLR::Edit7;
    return list;
}

}  // namespace

// ADO_MZZD is set after the base is built, so list() already returns the picker's data set here.
TForm_DIAGNOSIS::TForm_DIAGNOSIS(QWidget* parent) : PhrasePicker(diagnoses(), parent), ADO_MZZD(list()) {
    ui::WindowPlacement::remember(this);
}
