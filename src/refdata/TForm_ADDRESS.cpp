/*
 * Builds the common-address picker by describing MZ_DZDM to the shared PhrasePicker: caption,
 * size, query, text column, column widths and the prescription box a pick fills.
 */
#include "refdata/TForm_ADDRESS.h"

#include "prescription/TForm_CFLR.h"
#include "ui/WindowPlacement.h"

TForm_ADDRESS* Form_ADDRESS = nullptr;

namespace {

refdata::PhraseList addresses() {
    refdata::PhraseList list;
    list.caption = QStringLiteral("常用住址");
    list.size = QSize(646, 446);
    list.dataSetName = QStringLiteral("ADO_DZDM");
    list.sql = QStringLiteral("SELECT * FROM MZ_DZDM");
    list.textField = QStringLiteral("DZ");
    list.textTitle = QStringLiteral("地址");
    list.codeWidth = 55;
    list.pinyinWidth = 87;
    list.textWidth = 364;
    list.target = &TForm_CFLR::Edit11;
    return list;
}

}  // namespace

// ADO_DZDM is set after the base is built, so list() already returns the picker's data set here.
TForm_ADDRESS::TForm_ADDRESS(QWidget* parent) : PhrasePicker(addresses(), parent), ADO_DZDM(list()) {
    ui::WindowPlacement::remember(this);
}
