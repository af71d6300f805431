#pragma once

#include "refdata/PhrasePicker.h"

// "常用住址": the common addresses of MZ_DZDM. A pick replaces the text of the
// prescription window's 住址 box (Edit11).
class TForm_ADDRESS : public refdata::PhrasePicker {
    Q_OBJECT
public:
    explicit TForm_ADDRESS(QWidget* parent = nullptr);

    db::DataSet* ADO_DZDM = nullptr;  // rows of MZ_DZDM, held until 保存
};

extern TForm_ADDRESS* Form_ADDRESS;
