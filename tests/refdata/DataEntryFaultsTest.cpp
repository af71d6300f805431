// Data entry in the reference window loses nothing and replaces nothing: fixed word lists
// take only their words, a row added and never typed into is not stored, an open cell
// editor is kept through a title click and a search, and an export asks before it replaces
// a file.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QToolButton>
#include <functional>

#include "db/DataSet.h"
#include "platform/Paths.h"
#include "refdata/RefdataFixture.h"
#include "ui/DataGrid.h"
#include "ui/ScopedModalInterceptor.h"

namespace refdata_test {
namespace {

// The class is declared ahead because the callback in Case takes a reference to it.
class DataEntryFaults;

// Each Case becomes one test instance. Its name is the suffix of the test name, and run both acts
// on the fixture and checks the result.
struct Case {
    const char* name;
    std::function<void(DataEntryFaults&)> run;  // acts and checks
};

// The using-declarations in the public section make the fixture's helpers and members public, so
// the lambdas in kCases, which are written outside the class, can reach them.
class DataEntryFaults : public RefdataFixture, public ::testing::WithParamInterface<Case> {
public:
    using RefdataFixture::cell;
    using RefdataFixture::clickButton;
    using RefdataFixture::clickCell;
    using RefdataFixture::clickNode;
    using RefdataFixture::clickTitle;
    using RefdataFixture::m_database;
    using RefdataFixture::m_messages;
    using RefdataFixture::m_window;
    using RefdataFixture::rowCount;
    using RefdataFixture::titles;

    // The second office stores 在用, a value the cases treat as outside the fixed word list. The
    // second drug has an empty alias.
    void SetUp() override {
        RefdataFixture::SetUp();
        m_database.exec(u"INSERT INTO MZ_MedOffice (DM, MedOffice, UseFlag) VALUES ('01', '内科', '启用')"_qs);
        m_database.exec(u"INSERT INTO MZ_MedOffice (DM, MedOffice, UseFlag) VALUES ('02', '外科', '在用')"_qs);
        m_database.exec(u"INSERT INTO MZ_YYFS (DM, PYM, YYFS) VALUES ('01', 'KF', '口服')"_qs);
        m_database.exec(u"INSERT INTO MZ_YYFS (DM, PYM, YYFS) VALUES ('02', 'JZ', '静注')"_qs);
        addDrug(u"A01"_qs, u"AMXL"_qs, u"1"_qs, u"阿莫西林胶囊"_qs, u"阿莫仙"_qs);
        addDrug(u"B02"_qs, u"BLF"_qs, u"2"_qs, u"布洛芬缓释胶囊"_qs, QString());
    }

    ui::DataGrid& grid() { return *m_window->DBGridEh1; }

    // Opens the cell's editor and puts the text into it, as typing would.
    void type(int row, const QString& title, const QString& text) {
        // If the editor fails to open, the ASSERT ends only this helper, and the calling case then
        // continues with no editor open.
        clickCell(row, title);
        grid().startEditing();
        ASSERT_TRUE(grid().isEditing());
        grid().setEditorText(text);
    }

    void save() { clickButton(m_window->AdvToolBarButton2); }

    // Writes the field through the dataset directly, bypassing the grid's editor and its check
    // against the word list.
    void set(const QString& field, const QString& text) {
        m_window->ADO_Xtwh->fieldByName(field).setAsString(text);
    }

    QString stored(const QString& sql) { return m_database.scalar(sql).toString(); }

    // Presses 导出 and names the xls file `name` in the dialog; the question that may follow
    // gets `answer`.
    void exportAs(const QString& name, QMessageBox::StandardButton answer) {
        // The answer is registered before the click so that a question about replacing the file is
        // answered at once.
        m_messages.answerWith(answer);
        ui::ScopedModalInterceptor intercept([&](QDialog* window) {
            auto* dialog = qobject_cast<QFileDialog*>(window);
            // Any modal dialog other than the file dialog is rejected.
            if (!dialog) return int(QDialog::Rejected);
            // The first name filter is chosen. The cases pass a name without an extension and
            // expect the question to name the .xls path, so the extension comes from the export.
            dialog->selectNameFilter(dialog->nameFilters().value(0));
            dialog->selectFile(QDir(dialog->directory().absolutePath()).filePath(name));
            return int(QDialog::Accepted);
        });
        clickButton(m_window->AdvToolBarButton5);
    }

    // An earlier export of that name, with its own bytes.
    QString earlierExport(const QString& fileName) {
        // The folder is created first. The cases expect the file dialog to open in this same
        // folder, since the question they check names this path.
        QDir().mkpath(platform::Paths::exportFolder());
        const QString path = QDir(platform::Paths::exportFolder()).filePath(fileName);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("earlier");
        return path;
    }

    // Returns an empty array when the file cannot be opened, so a missing file never compares
    // equal to the earlier bytes.
    static QByteArray bytesOf(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

const QList<Case> kCases = {
    {"UseFlagEditorTakesNoTypedText",
     [](DataEntryFaults& t) {
         t.clickNode(u"科室"_qs);
         // The typed text carries a trailing space. The list cannot be edited, so the stored word
         // remains the one already in the list.
         t.type(0, u"使用标志"_qs, u"启用 "_qs);
         auto* list = qobject_cast<QComboBox*>(t.grid().cellEditor());
         ASSERT_NE(list, nullptr);
         EXPECT_FALSE(list->isEditable());
         t.grid().commitEditor();
         t.save();
         EXPECT_EQ(t.stored(u"SELECT UseFlag FROM MZ_MedOffice WHERE DM='01'"_qs), u"启用"_qs);
     }},
    {"FixedListRefusesAnyOtherTextWithAMessage",
     [](DataEntryFaults& t) {
         t.clickNode(u"操作员"_qs);
         t.clickButton(t.m_window->AdvToolBarButton1);
         t.set(u"用户名称"_qs, u"李明"_qs);
         QAbstractItemModel* model = t.grid().model();
         const int column = int(t.titles().indexOf(u"人员类型"_qs));
         // The refused value returns false, raises one message listing the allowed words, and
         // leaves the cell empty.
         EXPECT_FALSE(model->setData(model->index(0, column), u"医生 "_qs, Qt::EditRole));
         ASSERT_EQ(t.m_messages.count(), 1);
         EXPECT_EQ(t.m_messages.last().text,
                   u"“医生 ”不是“人员类型”列可选的值，请从下拉列表中选择：医生、护士、系统、门诊、查询、质控。"_qs);
         EXPECT_EQ(t.cell(0, u"人员类型"_qs), QString());
     }},
    {"StoredValueOutsideTheListIsShownAndReplacedByAWordOfIt",
     [](DataEntryFaults& t) {
         t.clickNode(u"科室"_qs);
         // A stored value outside the list is still shown, and it is preselected when the editor
         // opens.
         EXPECT_EQ(t.cell(1, u"使用标志"_qs), u"在用"_qs);
         t.clickCell(1, u"使用标志"_qs);
         t.grid().startEditing();
         auto* list = qobject_cast<QComboBox*>(t.grid().cellEditor());
         ASSERT_NE(list, nullptr);
         EXPECT_FALSE(list->isEditable());
         EXPECT_EQ(list->currentText(), u"在用"_qs);
         list->setCurrentIndex(list->findText(u"停用"_qs));
         t.grid().commitEditor();
         t.save();
         EXPECT_EQ(t.stored(u"SELECT UseFlag FROM MZ_MedOffice WHERE DM='02'"_qs), u"停用"_qs);
     }},
    {"RowAddedAndNeverTypedIntoIsNotStored",
     [](DataEntryFaults& t) {
         t.clickNode(u"用药方式"_qs);
         // Two rows are added and only the second is typed into. After saving, the table holds the
         // two seeded rows plus the typed one, and no row is left without a route.
         t.clickButton(t.m_window->AdvToolBarButton1);
         t.clickButton(t.m_window->AdvToolBarButton1);
         t.type(t.rowCount() - 1, u"用药方式"_qs, u"外用"_qs);
         t.grid().commitEditor();
         t.save();
         EXPECT_EQ(t.m_database.scalar(u"SELECT COUNT(*) FROM MZ_YYFS"_qs).toInt(), 3);
         EXPECT_EQ(t.m_database.scalar(u"SELECT COUNT(*) FROM MZ_YYFS WHERE YYFS IS NULL"_qs).toInt(), 0);
         EXPECT_EQ(t.rowCount(), 3);
     }},
    {"TitleClickKeepsTheTextOfTheOpenEditor",
     [](DataEntryFaults& t) {
         t.clickNode(u"用药方式"_qs);
         t.type(0, u"用药方式"_qs, u"外用"_qs);
         // Clicking a title closes the editor, keeping its text, so the save stores it.
         t.clickTitle(u"代码"_qs);
         EXPECT_FALSE(t.grid().isEditing());
         t.save();
         EXPECT_EQ(t.stored(u"SELECT YYFS FROM MZ_YYFS WHERE DM='01'"_qs), u"外用"_qs);
     }},
    {"SearchKeepsTheTextOfTheOpenEditor",
     [](DataEntryFaults& t) {
         t.clickNode(u"药品"_qs);
         t.type(0, u"药品别名"_qs, u"阿莫灵"_qs);
         // Changing the search text while the editor is open must not lose the typed alias.
         t.m_window->Edit51->setText(u"A"_qs);
         t.save();
         EXPECT_EQ(t.stored(u"SELECT YPBM FROM MZ_MZYF WHERE DM='A01'"_qs), u"阿莫灵"_qs);
     }},
    {"ExportAnsweredNoLeavesTheEarlierFile",
     [](DataEntryFaults& t) {
         t.clickNode(u"药品"_qs);
         const QString path = t.earlierExport(u"药品.xls"_qs);
         // The question names the full path with native separators, and answering No leaves the
         // earlier bytes untouched.
         t.exportAs(u"药品"_qs, QMessageBox::No);
         ASSERT_EQ(t.m_messages.count(), 1);
         EXPECT_EQ(t.m_messages.last().kind, ui::Message::Kind::Question);
         EXPECT_EQ(t.m_messages.last().text,
                   u"文件“%1”已经存在。\r要替换它吗？"_qs.arg(QDir::toNativeSeparators(path)));
         EXPECT_EQ(DataEntryFaults::bytesOf(path), QByteArray("earlier"));
     }},
    {"ExportAnsweredYesReplacesTheFile",
     [](DataEntryFaults& t) {
         t.clickNode(u"药品"_qs);
         const QString path = t.earlierExport(u"药品.xls"_qs);
         t.exportAs(u"药品"_qs, QMessageBox::Yes);
         EXPECT_EQ(t.m_messages.count(), 1);
         // Answering Yes replaces the file: its first four bytes are now the given ones instead of
         // the earlier text.
         EXPECT_TRUE(DataEntryFaults::bytesOf(path).startsWith(QByteArray("\xD0\xCF\x11\xE0", 4)));
     }},
};

TEST_P(DataEntryFaults, LosesNothingAndReplacesNothing) {
    GetParam().run(*this);
}

// The test names come from Case::name, so each name must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(Cases, DataEntryFaults, ::testing::ValuesIn(kCases.begin(), kCases.end()),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace refdata_test
