#pragma once

#include "refdata/PhrasePicker.h"

// "常用诊断": the common diagnoses of MZ_MZCYZD. A pick replaces the text of the
// prescription window's 诊断 box (Edit7).
class TForm_DIAGNOSIS : public refdata::PhrasePicker {
    Q_OBJECT
public:
    explicit TForm_DIAGNOSIS(QWidget* parent = nullptr);

    db::DataSet* ADO_MZZD = nullptr;  // rows of MZ_MZCYZD, held until 保存
};

extern TForm_DIAGNOSIS* Form_DIAGNOSIS;
