/*
 * Drives the two template windows on the shared connection's database to produce pictures for
 * `templateScreenshots`. A login window is set up if none exists. The prescription window is
 * filled with a patient and two groups of lines, built from the western and herb tables. Each
 * group is then selected and saved as a template through the save-as-template window, with the
 * first save pictured before 保存. Finally the template window is opened with every template listed
 * and the first one's lines all marked, and pictured. Each window is created on the stack and set
 * into its global instance only while it is used.
 */
#include "templates/TemplateScreenshots.h"

#include <QComboBox>
#include <QDir>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QRadioButton>
#include <memory>

#include "app/TForm_LongIn.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Query.h"
#include "db/Quote.h"
#include "prescription/TForm_CFLR.h"
#include "templates/TForm_CFMB.h"
#include "templates/TForm_CFMBSAVE.h"
#include "ui/DataGrid.h"
#include "ui/Guard.h"
#include "ui/MessageLog.h"
#include "ui/Screenshot.h"

namespace {

// One prescription line given as text, as it is typed into the prescription window's fields.
struct PictureLine {
    const char* drug;  // catalogue name
    const char* route;
    const char* frequency;
    const char* dose;
    const char* doses;     // 中药副数
    const char* quantity;  // 领用总量; herbs compute theirs
};

const PictureLine kWestern[] = {
    {"阿莫西林胶囊", "口服", "tid", "0.5", "1", "2"},
    {"连花清瘟胶囊", "口服", "tid", "4", "1", "1"},
    {"盐酸氨溴索片", "口服", "tid", "30", "1", "1"},
};
const PictureLine kHerbs[] = {
    {"黄芪", "煎服", "bid", "30", "7", ""},
    {"党参", "煎服", "bid", "15", "7", ""},
    {"白术", "煎服", "bid", "10", "7", ""},
    {"茯苓", "煎服", "bid", "15", "7", ""},
};

// A login window with a doctor of the database logged in, when none is there yet; the
// shared connection is left pointing where it pointed.
std::unique_ptr<TForm_LongIn> loginForPictures() {
    // An existing login window is left as it is and no new one is made, so the returned pointer
    // holds nothing.
    if (Form_LongIn) return nullptr;
    // The connection string is read before the login window is constructed and written back after,
    // so whatever that construction does to it does not last.
    const QString connection = db::Connection::shared().connectionString();
    auto login = std::make_unique<TForm_LongIn>();
    db::Connection::shared().setConnectionString(connection);
    // The first enabled doctor by UserId fills the department and user boxes; if there is none,
    // the boxes stay as constructed.
    const auto doctor =
        db::openQuery(QStringLiteral("SELECT UserName,MedOffice FROM MZ_User where DocNurseType='医生' and "
                                     "UseFlag='启用' order by UserId"));
    doctor->first();
    if (!doctor->isEmpty()) {
        login->ComboBox1->addItem(doctor->fieldByName(QStringLiteral("MedOffice")).asString());
        login->ComboBox1->setCurrentIndex(0);
        login->ComboBox2->setEditText(doctor->fieldByName(QStringLiteral("UserName")).asString());
    }
    return login;
}

// One line as the doctor leaves it after picking the drug: the catalogue's columns, the
// route, frequency and amounts. A name the catalogue lacks is left out.
void writeLine(TForm_CFLR& window, const PictureLine& line, int group) {
    const auto drug = db::openQuery(QStringLiteral("SELECT * FROM MZ_MZYF WHERE YPMC=") +
                                    db::quote(QString::fromUtf8(line.drug)));
    drug->first();
    if (drug->isEmpty()) return;
    db::DataSet* lines = window.ADO_CFLR;
    // When the current line already holds a drug, the prescription window's ADVTB6Click runs
    // before the line is edited.
    if (!lines->fieldByName(QStringLiteral("CFLR")).asString().isEmpty()) window.ADVTB6Click();
    lines->edit();
    if (group != lines->fieldByName(QStringLiteral("MAINFZH")).asInteger())
        lines->fieldByName(QStringLiteral("MAINFZH")).setAsInteger(group);
    auto set = [lines](const char* field, const QString& text) {
        lines->fieldByName(QString::fromLatin1(field)).setAsString(text);
    };
    auto fromCatalogue = [&](const char* field, const char* column) {
        set(field, drug->fieldByName(QString::fromLatin1(column)).asString());
    };
    fromCatalogue("CFLR", "YPMC");
    fromCatalogue("GG", "GG");
    fromCatalogue("JLDW", "JLDW");
    // The catalogue's LSDW column feeds the line's SLDW field.
    fromCatalogue("SLDW", "LSDW");
    fromCatalogue("LSDJ", "LSDJ");
    fromCatalogue("YPFL", "YPFL");
    set("YYFS", QString::fromUtf8(line.route));
    set("ZXPL", QString::fromUtf8(line.frequency));
    set("YCJL", QString::fromUtf8(line.dose));
    set("ZYFS", QString::fromUtf8(line.doses));
    set("SL", QString::fromUtf8(line.quantity));
    lines->post();
}

void writePrescription(TForm_CFLR& window) {
    window.Edit1->setText(QStringLiteral("王建国"));
    window.ComboBox1->setCurrentIndex(window.ComboBox1->findText(QStringLiteral("男")));
    window.Edit2->setText(QStringLiteral("45"));
    window.Edit10->setText(QStringLiteral("68"));
    window.Edit7->setText(QStringLiteral("急性支气管炎"));
    // Group 1 holds the western drugs and group 2 the herbs; `templateScreenshots` saves them
    // under these numbers.
    for (const PictureLine& line : kWestern) writeLine(window, line, 1);
    for (const PictureLine& line : kHerbs) writeLine(window, line, 2);
}

// Selects the lines of one group in the line grid, as the doctor picks them.
void selectGroup(TForm_CFLR& window, int group) {
    ui::DataGrid* grid = window.DBGridEh1;
    grid->clearSelection();
    db::DataSet* lines = window.ADO_CFLR;
    const int column = lines->fieldIndex(QStringLiteral("MAINFZH"));
    // Cells of MAINFZH are compared as text with the group number, so group 2 matches cells
    // reading "2". Data set row indexes are used directly as grid rows.
    for (int row = 0; row < lines->recordCount(); ++row)
        if (lines->textAt(row, column) == QString::number(group))
            grid->selectionModel()->select(grid->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

bool saveTemplate(TForm_CFLR& window, int group, const QString& name, const QString& pinyin,
                  const QString& code, int owner, const QString& picture) {
    selectGroup(window, group);
    // The global pointer is set because the dialog's own code may reach itself through
    // `Form_CFMBSAVE`. It is cleared before the stack dialog is destroyed.
    TForm_CFMBSAVE dialog(&window);
    Form_CFMBSAVE = &dialog;
    dialog.show();
    dialog.Edit1->setText(name);
    dialog.Edit2->setText(pinyin);
    dialog.Edit3->setText(code);
    dialog.ComboBox1->setCurrentIndex(owner);
    // The picture is taken after the header fields are filled but before 保存. An empty path skips
    // the picture and counts as success.
    bool saved = picture.isEmpty() || ui::saveScreenshot(&dialog, picture);
    // The save runs even when the picture failed. guardOk turns a failure into false, so the
    // result is true only if both the picture and the save succeeded.
    saved = ui::guardOk([&] { dialog.AdvTB1Click(); }) && saved;
    Form_CFMBSAVE = nullptr;
    return saved;
}

bool shootTemplateWindow(TForm_CFLR& window, const QString& picture) {
    TForm_CFMB dialog(&window);
    Form_CFMB = &dialog;
    dialog.show();
    // Choosing "全部" and calling the click handler lists every template. The first one is then
    // opened and all its lines are marked before the picture is taken.
    dialog.RadioButton2->setChecked(true);
    dialog.RadioButton2Click();
    dialog.ADO_CFMB->first();
    dialog.DBGrid1CellClick();
    dialog.ADVTB21Click();
    dialog.DBGrid1->setFocus();
    const bool saved = ui::saveScreenshot(&dialog, picture);
    Form_CFMB = nullptr;
    return saved;
}

}  // namespace

QStringList templateScreenshots(const QString& dir) {
    QStringList saved;
    const QString saveWindowPicture = QDir(dir).filePath(QStringLiteral("TForm_CFMBSAVE.png"));
    const QString templateWindowPicture = QDir(dir).filePath(QStringLiteral("TForm_CFMB.png"));
    TForm_CFLR* const opener = Form_CFLR;
    // A failure anywhere is caught by ui::guard; the files saved before it are still returned.
    ui::guard([&] {
        const std::unique_ptr<TForm_LongIn> login = loginForPictures();
        TForm_CFLR window;
        Form_CFLR = &window;
        window.show();
        // Saving a template reports its success: recorded here, not shown.
        ui::MessageLog messages;
        writePrescription(window);
        if (saveTemplate(window, 1, QStringLiteral("上呼吸道感染"), QStringLiteral("SHXDGR"),
                         QStringLiteral("01"), 0, saveWindowPicture))
            saved << saveWindowPicture;
        // The second group is saved with owner index 2 and no picture, and its result is not
        // checked.
        saveTemplate(window, 2, QStringLiteral("补气健脾方"), QStringLiteral("BQJPF"), QStringLiteral("02"),
                     2, {});
        if (shootTemplateWindow(window, templateWindowPicture)) saved << templateWindowPicture;
        // The opener's pointer is put back inside the lambda, before the local prescription window
        // is destroyed.
        Form_CFLR = opener;
    });
    // Restored again in case a failure ended the lambda before the line above ran.
    Form_CFLR = opener;
    return saved;
}
