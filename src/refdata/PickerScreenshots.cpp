#include "refdata/PickerScreenshots.h"

#include <QDateTime>
#include <QDir>
#include <QLineEdit>
#include <QStringList>

#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Query.h"
#include "db/Quote.h"
#include "db/Transaction.h"
#include "db/Values.h"
#include "refdata/TForm_ADDRESS.h"
#include "refdata/TForm_DIAGNOSIS.h"
#include "refdata/TForm_HZXXCX.h"
#include "ui/Guard.h"
#include "ui/Modal.h"
#include "ui/Screenshot.h"

namespace refdata {

namespace {

// Patients of a week at the clinic: name, sex, years, months, weight, address, telephone,
// diagnosis, days ago, and the hour the prescription was saved.
struct DemoVisit {
    const char* values[8];
    int daysAgo;
    int hour;
};

const DemoVisit kVisits[] = {
    {{"王建国", "男", "45", "", "68", "城关镇解放路12号", "13807550123", "急性支气管炎"}, 0, 9},
    {{"李秀英", "女", "32", "", "55", "东城区人民路8号", "13922046678", "上呼吸道感染"}, 1, 10},
    {{"张小明", "男", "6", "4", "21", "西城区建设街3号", "13590127745", "急性扁桃体炎"}, 1, 15},
    {{"刘芳", "女", "28", "", "52", "城关镇新华路45号", "15013582210", "急性咽炎"}, 2, 11},
    {{"陈志强", "男", "61", "", "74", "东城区光明村", "13688321907", "慢性支气管炎"}, 3, 9},
    {{"王建国", "男", "45", "", "68", "城关镇解放路12号", "13807550123", "上呼吸道感染"}, 4, 16},
    {{"赵丽", "女", "1", "8", "9.5", "西城区幸福小区5栋", "13760098231", "流行性感冒"}, 5, 8},
    {{"孙国华", "男", "52", "", "70", "城关镇人民北路", "13825570164", "原发性高血压"}, 6, 14},
};

void saveWindow(QWidget* window, const QString& dir, const QString& name) {
    ui::saveScreenshot(window, QDir(dir).filePath(name + QStringLiteral(".png")));
}

template <class Picker>
void shootPicker(Picker*& instance, const QString& dir, const QString& name) {
    Picker window;
    const ui::InstanceScope<Picker> known(instance, &window);
    window.show();
    // The doctor has moved down to the third phrase.
    ui::guard([&] {
        for (int i = 0; i < 2; ++i) window.list()->next();
    });
    saveWindow(&window, dir, name);
}

// Two lines per prescription, each repeating the header and the save time.
void writeDemoVisits() {
    const QDateTime today = QDateTime(QDate::currentDate(), QTime(0, 0));
    const QDateTime now = QDateTime::currentDateTime();
    int number = 0;
    for (const DemoVisit& visit : kVisits) {
        QDateTime at = today.addDays(-visit.daysAgo).addSecs(visit.hour * 3600 + 7 * 60 + 13 * ++number);
        if (at > now) at = now.addSecs(-60 * number);
        QStringList values;
        values << db::quote(at.toString(QStringLiteral("yyMMddhhmmss")));
        for (const char* value : visit.values) values << db::quote(QString::fromUtf8(value));
        values << db::quote(at.toString(db::values::kDateTimeFormat));
        for (int line = 1; line <= 2; ++line)
            db::execute(QStringLiteral("INSERT INTO MZ_CFXX (MZCFH,MZNAME,MZSEX,MZAGEONE,MZAGETWO,MZWEIGHT,"
                                       "MZADDRESS,MZTEL,MZDIAGNOSIS,CreateDate,MAINFZH,SUBFZH) VALUES (") +
                        values.join(u',') + QStringLiteral(",1,") + QString::number(line) + u')');
    }
}

void shootPatientLookup(const QString& dir) {
    // The demonstration visits are for the picture only: the transaction is never committed,
    // so leaving this scope takes them out again.
    const db::Transaction pictureOnly(db::Connection::shared());
    writeDemoVisits();
    TForm_HZXXCX window;
    const ui::InstanceScope<TForm_HZXXCX> known(Form_HZXXCX, &window);
    window.show();
    window.ADO_HZXXCX->first();
    saveWindow(&window, dir, QStringLiteral("TForm_HZXXCX"));
}

}  // namespace

void pickerScreenshots(const QString& dir) {
    ui::guard([&] { shootPicker(Form_DIAGNOSIS, dir, QStringLiteral("TForm_DIAGNOSIS")); });
    ui::guard([&] { shootPicker(Form_ADDRESS, dir, QStringLiteral("TForm_ADDRESS")); });
    ui::guard([&] { shootPatientLookup(dir); });
}

}  // namespace refdata
