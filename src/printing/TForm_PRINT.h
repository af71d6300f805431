#pragma once

#include <QDialog>
#include <QString>
#include <memory>

#include "printing/PrescriptionFacts.h"
#include "report/Report.h"

class QGroupBox;
class QPrinter;
class QPushButton;
class QToolBar;
class QToolButton;
class TForm_CFLR;

namespace db {
class DataSet;
}
namespace report {
class Preview;
}
namespace printing {
class DataSetRowSource;
class PrinterSettings;
}

// "打印": turns one stored prescription into a printed prescription form. The prescription
// window sets PrintMode and opens it; while it is being shown it prepares the prescription
// (group brackets for the western form, the three-to-a-row scratch table for the herbal
// one), fetches the form's template from MZ_SysFrxPath into a local file and previews it.
// After that it only offers its tool bar: zoom, pages, print, calibration, close.
//
// Printing goes to the printer, tray and paper last chosen for the form on this workstation,
// in as many copies as the system parameter "处方打印份数" asks, moved and scaled by the
// form's calibration ("打印校准").
//
//   PrintMode  action      form    prescription
//   "1"        Button2     western the current row of the window's list (ADO_CX)
//   "2"        Button3     herbal  the same
//   "3"        Button1     western the same
//   "4"        Button4     herbal  the same
//   "5"        Button5     western the prescription the window shows, once it is saved
//   "6"        Button6     herbal  the same
class TForm_PRINT : public QDialog {
    Q_OBJECT
public:
    // `prescriptionWindow` is the window that opened this one (its lists, header and lines
    // are read); may be null, which leaves nothing to print.
    explicit TForm_PRINT(TForm_CFLR* prescriptionWindow, QWidget* parent = nullptr);
    ~TForm_PRINT() override;

    // The file a stored template is written to and loaded from: <root>/<name>.rmf.
    static QString localTemplateFile(const QString& name);

    // ---- tool bar ----
    QToolBar* AdvToolBar1 = nullptr;
    QToolButton* AdvTb1 = nullptr;   // zoom 100 %
    QToolButton* AdvTb2 = nullptr;   // whole page
    QToolButton* AdvTb3 = nullptr;   // page width
    QToolButton* AdvTb4 = nullptr;   // first page
    QToolButton* AdvTb5 = nullptr;   // previous page
    QToolButton* AdvTb6 = nullptr;   // next page
    QToolButton* AdvTb7 = nullptr;   // last page
    QToolButton* AdvTb8 = nullptr;   // hidden: open a prepared report
    QToolButton* AdvTb9 = nullptr;   // hidden: "保存"
    QToolButton* AdvTb10 = nullptr;  // "打印"
    QToolButton* AdvTb11 = nullptr;  // "关闭"
    QToolButton* AdvTb12 = nullptr;  // hidden: "加载", no action
    QToolButton* AdvTb13 = nullptr;  // "校准": the calibration dialog

    report::Preview* RMPreview1 = nullptr;

    // Never shown: the buttons that carry the six actions.
    QGroupBox* GroupBox1 = nullptr;
    QPushButton* Button1 = nullptr;  // "历史处方-中西药"
    QPushButton* Button2 = nullptr;  // "浏览处方-中西药"
    QPushButton* Button3 = nullptr;  // "浏览-中草药处方"
    QPushButton* Button4 = nullptr;  // "历史处方-中草药处方"
    QPushButton* Button5 = nullptr;  // "西药处方打印"
    QPushButton* Button6 = nullptr;  // "中草药处方打印"

    report::Report RMReport1;

    // The rows the report was given (null before a report step); for tests and the look.
    const db::DataSet* reportRows() const { return m_rows.get(); }
    // The form the preview shows ("门诊中西药处方" or "门诊中草药处方"; empty before a report step).
    const QString& formName() const { return m_form; }

    // Prints the previewed form on the named printer of this computer, without a dialog, as
    // 打印 does after its dialog: the form's tray and paper, the copies, the calibration.
    // False when the preview holds nothing; throws platform::UserError for an unknown printer.
    bool printTo(const QString& printerName);

    // ---- handlers ----
    void FormShow();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void AdvTb8Click();
    void AdvTb9Click();
    void AdvTb10Click();
    void AdvTb11Click();
    void AdvTb13Click();
    // The report's variables, in both forms: "ZJE" the total, "YYMC" the hospital name,
    // "JS" the herbs' number of doses, "KB" the department, "YS" the doctor.
    QVariant RMReport1GetValue(const QString& name) const;
    // The department, doctor and number of doses of the prescription being printed.
    const printing::PrescriptionFacts& facts() const { return m_facts; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // window and tool bar
    void createToolBar();
    void createActionPanel();
    void connectControls();
    void loadHospitalName();
    void runAction(const QString& mode);

    // which prescription (false when a message said why there is none)
    bool takeNumber(bool fromList, QString& number);
    QString listNumber() const;
    bool takeShownNumber(QString& number);
    void reloadPrescriptionLines(const QString& number);
    void computeTotal(const QString& number);

    // the two forms
    void printWestern(bool fromList);
    void printHerbal(bool fromList);

    // printing on this workstation's printer
    void setUpPrinter(QPrinter& printer, const printing::PrinterSettings& settings, const QString& name);
    void printOn(QPrinter& printer, printing::PrinterSettings& settings);
    QString settingsForm() const;
    int printCopies() const;

    // template and report
    void printForm(const QString& name);
    QString fetchTemplate(const QString& name);
    void showReport(const QString& file);

    TForm_CFLR* m_prescription;
    std::unique_ptr<db::DataSet> m_rows;
    printing::PrescriptionFacts m_facts;
    std::unique_ptr<printing::DataSetRowSource> m_rowSource;
    QString m_form;
    bool m_shown = false;
};

extern TForm_PRINT* Form_PRINT;
