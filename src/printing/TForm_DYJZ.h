#pragma once

#include <QDialog>
#include <QMap>
#include <QPageLayout>
#include <QString>
#include <map>

#include "printing/PrinterSettings.h"

class QComboBox;
class QDoubleSpinBox;
class QToolBar;
class QToolButton;

// "打印校准": per prescription form, how far this workstation's printer misses the paper:
// a shift in millimetres (right, down) and a scale correction in percent, applied to
// printer output only. "打印测试页" prints a millimetre grid with the form's outline on
// the chosen printer with the values as they stand, so they can be measured and corrected
// before "保存" keeps them (with the printer) for the form.
class TForm_DYJZ : public QDialog {
    Q_OBJECT
public:
    // Opens on `form`; `formPaper` holds the paper each form is laid out for (a form
    // missing there takes its default template's paper).
    TForm_DYJZ(const QString& form, const QMap<QString, QPageLayout>& formPaper, QWidget* parent = nullptr);

    QToolBar* AdvToolBar1 = nullptr;
    QToolButton* ADVTB1 = nullptr;  // "打印测试页"
    QToolButton* ADVTB2 = nullptr;  // "保存"
    QToolButton* ADVTB3 = nullptr;  // "退出"
    QComboBox* ComboBox1 = nullptr;          // the form
    QComboBox* ComboBox2 = nullptr;          // the printer
    QDoubleSpinBox* DoubleSpinBox1 = nullptr;  // shift to the right, mm
    QDoubleSpinBox* DoubleSpinBox2 = nullptr;  // shift down, mm
    QDoubleSpinBox* DoubleSpinBox3 = nullptr;  // scale, percent

    // The values as the boxes hold them, for the form chosen now.
    const printing::PrinterSettings& current() const;

    void ComboBox1Change();
    void ADVTB1Click();  // prints the test page
    void ADVTB2Click();  // keeps the values of both forms and closes
    void ADVTB3Click();

private:
    void createToolBar();
    QWidget* createFields();
    void showSettings(const printing::PrinterSettings& settings);
    void takeBoxes();
    QPageLayout paperOf(const QString& form) const;

    std::map<QString, printing::PrinterSettings> m_settings;
    QMap<QString, QPageLayout> m_formPaper;
    QString m_shown;
};

extern TForm_DYJZ* Form_DYJZ;
