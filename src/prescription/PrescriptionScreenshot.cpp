/*
 * Drives a real prescription window through the handlers that a doctor's keys and buttons call,
 * filling it with a demonstration patient, two western-drug lines and a group of four herbs, and
 * then saves a picture of it. fillPrescription types the header and calls writeLine once per line.
 * prescriptionScreenshot points the global Form_CFLR at the window only while the window exists,
 * and turns any failure into an empty result.
 */
#include "prescription/PrescriptionScreenshot.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "db/DataSet.h"
#include "prescription/TForm_CFLR.h"
#include "ui/DataGrid.h"
#include "ui/Guard.h"
#include "ui/Screenshot.h"

namespace {

// One line as the doctor keys it: writeLine always writes dose, but writes doses and quantity only
// when they are not empty.
struct Line {
    QString drug;  // search text typed into "处方内容"
    QString route;
    QString frequency;
    QString dose;
    QString doses;     // 中药副数, herbs only
    QString quantity;  // 领用总量, western and patent drugs only
};

// Feeds one character to the grid's key handler as if it were typed; QChar(13) is Enter.
void press(TForm_CFLR& window, QChar key) {
    window.DBGridEh1KeyPress(key);
}

// One line walked with Enter: the drug, the route and the frequency picked from their
// lists, then the dose and the quantity typed.
void writeLine(TForm_CFLR& window, const Line& line) {
    // The line starts on column CFLR. The drug search text, then the route, then the frequency are
    // each placed in their edit before an Enter moves on.
    window.DBGridEh1->setCurrentField(QStringLiteral("CFLR"));
    window.Edit3->setText(line.drug);
    press(window, QChar(13));
    window.Edit5->setText(line.route);
    press(window, QChar(13));
    window.Edit6->setText(line.frequency);
    press(window, QChar(13));
    // Dose, herbal dose count and quantity go straight into the data set's fields instead of being
    // typed.
    window.ADO_CFLR->fieldByName(QStringLiteral("YCJL")).setAsString(line.dose);
    if (!line.doses.isEmpty()) window.ADO_CFLR->fieldByName(QStringLiteral("ZYFS")).setAsString(line.doses);
    if (!line.quantity.isEmpty())
        window.ADO_CFLR->fieldByName(QStringLiteral("SL")).setAsString(line.quantity);
    window.DBGridEh1->setCurrentField(QStringLiteral("JE"));
}

void fillPrescription(TForm_CFLR& window) {
    window.Edit1->setText(QStringLiteral("王建国"));
    window.ComboBox1->setCurrentIndex(window.ComboBox1->findText(QStringLiteral("男")));
    window.Edit2->setText(QStringLiteral("45"));
    window.Edit10->setText(QStringLiteral("68"));
    window.Edit11->setText(QStringLiteral("城关镇解放路12号"));
    window.Edit12->setText(QStringLiteral("13807550123"));
    window.Edit7->setText(QStringLiteral("急性支气管炎"));

    // Western lines carry a quantity and leave the dose count empty; each herb carries a dose
    // count of 7 and no quantity.
    const QList<Line> western = {
        {QStringLiteral("AMXLJN"),
         QStringLiteral("KF"),
         QStringLiteral("TID"),
         QStringLiteral("0.5"),
         {},
         QStringLiteral("2")},
        {QStringLiteral("LHQWJN"),
         QStringLiteral("KF"),
         QStringLiteral("TID"),
         QStringLiteral("4"),
         {},
         QStringLiteral("1")},
    };
    const QList<Line> herbs = {
        {QStringLiteral("白术"),
         QStringLiteral("煎"),
         QStringLiteral("BID"),
         QStringLiteral("10"),
         QStringLiteral("7"),
         {}},
        {QStringLiteral("茯苓"),
         QStringLiteral("煎"),
         QStringLiteral("BID"),
         QStringLiteral("15"),
         QStringLiteral("7"),
         {}},
        {QStringLiteral("陈皮"),
         QStringLiteral("煎"),
         QStringLiteral("BID"),
         QStringLiteral("6"),
         QStringLiteral("7"),
         {}},
        {QStringLiteral("半夏"),
         QStringLiteral("煎"),
         QStringLiteral("BID"),
         QStringLiteral("9"),
         QStringLiteral("7"),
         {}},
    };
    // The first western line fills the row that 新建 already began when show() ran FormShow, so 增加
    // is pressed only from the second line on.
    for (int i = 0; i < western.size(); ++i) {
        if (i > 0) window.ADVTB6Click();
        writeLine(window, western[i]);
    }
    // The herbs are a group of their own: the doctor types 2 into the new line's "组号",
    // and lists the herbs alone.
    window.RadB4->setChecked(true);
    // Checking the button and calling its click handler together stand for the doctor's click.
    window.RadB4Click();
    for (int i = 0; i < herbs.size(); ++i) {
        // Unlike the western loop, every herb gets a fresh line from 增加, because the last western
        // line is still occupied.
        window.ADVTB6Click();
        if (i == 0) window.ADO_CFLR->fieldByName(QStringLiteral("MAINFZH")).setAsInteger(2);
        writeLine(window, herbs[i]);
    }
    // Posts the line still being edited, then returns to the first line so that the picture shows
    // the prescription from the top.
    window.ADO_CFLR->post();
    window.ADO_CFLR->first();
    window.DBGridEh1->setCurrentField(QStringLiteral("CFLR"));
    window.DBGridEh1->setFocus();
}

}  // namespace

QString prescriptionScreenshot(const QString& dir) {
    TForm_CFLR window;
    // Cleared again below, before the stack-owned window is destroyed.
    Form_CFLR = &window;
    window.show();
    // A throw while filling is caught here and yields no file, instead of a picture of a
    // half-filled window.
    const bool filled = ui::guardOk([&] { fillPrescription(window); });
    const QString file = dir + QStringLiteral("/TForm_CFLR.png");
    // No screenshot is taken when filling failed.
    const bool saved = filled && ui::saveScreenshot(&window, file);
    Form_CFLR = nullptr;
    return saved ? file : QString();
}
