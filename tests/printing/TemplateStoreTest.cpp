// The report template store: listing, replacing, saving to a file, the update flags.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>

#include "db/Base64.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "printing/TForm_UpdateFrx.h"
#include "report/DefaultTemplates.h"
#include "report/DesignDocument.h"
#include "report/Designer.h"
#include "report/TemplateParser.h"
#include "support/TestDatabase.h"
#include "ui/MessageLog.h"
#include "ui/ScopedModalInterceptor.h"

namespace {

class TemplateStoreTest : public ::testing::Test {
protected:
    // Rows 1 and 2 carry Flag '1' and row 3 carries '0', so the window lists two rows while the
    // update-flag buttons reach all three. Only row 2 starts with a non-empty Frx.
    void SetUp() override {
        database.exec(
            u"INSERT INTO MZ_SysFrxPath (XH, FrxName, Frx, UpdateFlag, Flag) VALUES "
            "('1', '门诊中西药处方', '', '否', '1')"_qs);
        database.exec(
            u"INSERT INTO MZ_SysFrxPath (XH, FrxName, Frx, UpdateFlag, Flag) VALUES "
            "('2', '门诊中草药处方', 'QUJD', '否', '1')"_qs);
        database.exec(
            u"INSERT INTO MZ_SysFrxPath (XH, FrxName, Frx, UpdateFlag, Flag) VALUES "
            "('3', '旧处方', '', '否', '0')"_qs);
        // The window's queries go through the shared connection, so it is pointed at this test's
        // database. TearDown resets it so that no later test reaches a database that has already
        // been removed.
        db::Connection::shared().setConnectionString(database.connectionString());
    }
    void TearDown() override { db::Connection::shared().setConnectionString({}); }

    // The QFile closes when it leaves scope, so the bytes are on disk before the path is used.
    // Calling it again with the same name overwrites the file, as the loop over bad templates
    // does.
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // Chooses a row of the list as a click on it does.
    static void choose(TForm_UpdateFrx& window, int row) {
        // Rows count from 1: row 1 is 门诊中西药处方 and row 2 is 门诊中草药处方, as the label check after
        // choose(window, 2) shows.
        window.ADOQuery1->setRecNo(row);
        window.DBGridEh1CellClick();
    }
    QString stored(const char* xh) {
        // Returns the Frx column as stored, still base64-encoded; tests decode it with
        // db::base64Decode when they compare content.
        return database.scalar(u"SELECT Frx FROM MZ_SysFrxPath WHERE XH='"_qs + QLatin1String(xh) + u"'"_qs)
            .toString();
    }

    test::TestDatabase database;
    QTemporaryDir dir;
};

// Answers file dialogs with `path`.
ui::ModalInterceptor answerFiles(const QString& path) {
    // Every dialog is accepted, but only a QFileDialog has `path` selected in it.
    return [path](QDialog* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) files->selectFile(path);
        return int(QDialog::Accepted);
    };
}

TEST_F(TemplateStoreTest, ListsOnlyTheFlaggedRowsAndSetsTheUpdateFlagOnEveryRow) {
    TForm_UpdateFrx window;
    window.show();
    // Only the two rows with Flag '1' are listed, while ADVTB5 and ADVTB6 below set the flag on
    // all three rows, the unlisted row 3 included.
    EXPECT_EQ(window.ADOQuery1->recordCount(), 2);
    window.ADVTB5->click();
    EXPECT_EQ(database.scalar(u"SELECT COUNT(*) FROM MZ_SysFrxPath WHERE UpdateFlag='是'"_qs).toInt(), 3);
    window.ADVTB6->click();
    EXPECT_EQ(database.scalar(u"SELECT COUNT(*) FROM MZ_SysFrxPath WHERE UpdateFlag='否'"_qs).toInt(), 3);
    choose(window, 2);
    EXPECT_EQ(window.Label3->text(), u"门诊中草药处方"_qs);
}

TEST_F(TemplateStoreTest, SavingAsksForAFileAndATemplateThenConfirmation) {
    ui::MessageLog log;
    TForm_UpdateFrx window;
    window.show();
    // The first click, made before any row or file is chosen, gives only the prompt to choose a
    // file. The second is answered Cancel at the confirmation, so it gives the failure message and
    // row 1 stays empty.
    window.AdvTb2->click();
    choose(window, 1);
    window.Edit1->setText(file(u"a.RMF"_qs, "<report/>"));
    log.answerWith(QMessageBox::Cancel);
    window.AdvTb2->click();
    ASSERT_EQ(log.count(), 3);
    EXPECT_EQ(log.messages()[0].text, u"请点击“打开”选择程序!\r\r\r"_qs);
    EXPECT_EQ(log.messages()[0].caption, u"系统提示"_qs);
    EXPECT_EQ(log.messages()[1].text, u"确定要更新吗\r\r    文件名称:门诊中西药处方\r\r"_qs);
    EXPECT_EQ(log.messages()[2].text, u"门诊中西药处方更新失败!\r\r\r"_qs);
    EXPECT_EQ(stored("1"), u""_qs);
}

TEST_F(TemplateStoreTest, ReplacesTheChosenTemplateWithTheFileWhateverItsSize) {
    ui::MessageLog log;
    log.answerWith(QMessageBox::Ok);
    TForm_UpdateFrx window;
    window.show();
    // A template with a picture's worth of text in it.
    QByteArray big = report::DefaultTemplates::content(u"门诊中西药处方"_qs);
    QByteArray padding;
    // 300000 letters cycling A to Z, wrapped in an XML comment so that the template still parses.
    // The stored value must decode back to the same bytes.
    for (int i = 0; i < 300000; ++i) padding.append(char('A' + i % 26));
    big.append("<!-- " + padding + " -->\n");
    {
        ui::ScopedModalInterceptor files(answerFiles(file(u"big.RMF"_qs, big)));
        window.AdvTb1->click();
    }
    // AdvTb1 puts the path chosen in the file dialog into Edit1, which AdvTb2 then reads.
    EXPECT_TRUE(window.Edit1->text().endsWith(u"big.RMF"_qs));
    choose(window, 1);
    window.AdvTb2->click();
    EXPECT_EQ(log.last().text, u"门诊中西药处方更新成功!\r\r\r"_qs);
    EXPECT_EQ(db::base64Decode(stored("1")), big);
    // A successful update also stamps UpdateDate.
    EXPECT_FALSE(
        database.scalar(u"SELECT UpdateDate FROM MZ_SysFrxPath WHERE XH='1'"_qs).toString().isEmpty());
}

// A file that is not a template the printing can load is refused with the parser's message
// and line; nothing is asked and the stored form stays as it was.
TEST_F(TemplateStoreTest, RefusesAFileThatIsNotATemplate) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString message;
    };
    QByteArray unknownAttribute = report::DefaultTemplates::content(u"门诊中草药处方"_qs);
    unknownAttribute.replace("<band kind=\"masterData\"", "<band kind=\"masterData\" colour=\"red\"");
    const QList<Case> cases = {
        {"empty", {}, u"模板文件有错误：报表模板第 1 行："_qs},
        {"not XML", "ABCDEFG", u"模板文件有错误：报表模板第 1 行："_qs},
        {"cut short", "<report version=\"1\">\n  <band kind=\"masterData\" height=\"6\">\n",
         u"模板文件有错误：报表模板第 3 行："_qs},
        {"unknown attribute", unknownAttribute, u"模板文件有错误：报表模板第 29 行："_qs},
    };
    ui::MessageLog log;
    log.answerWith(QMessageBox::Ok);
    TForm_UpdateFrx window;
    window.show();
    choose(window, 2);
    for (const Case& c : cases) {
        log.clear();
        window.Edit1->setText(file(u"bad.RMF"_qs, c.bytes));
        window.AdvTb2->click();
        // A refused file produces exactly one message and no confirmation.
        ASSERT_EQ(log.count(), 1) << c.name << ": " << log.texts().join(u'|').toStdString();
        EXPECT_TRUE(log.last().text.startsWith(c.message)) << c.name << ": " << log.last().text.toStdString();
        EXPECT_EQ(log.last().caption, u"系统提示"_qs) << c.name;
        EXPECT_EQ(stored("2"), u"QUJD"_qs) << c.name;
    }
    // UpdateDate stays null after all four refusals.
    EXPECT_TRUE(database.scalar(u"SELECT UpdateDate FROM MZ_SysFrxPath WHERE XH='2'"_qs).isNull());
}

// 恢复默认格式 puts the form shipped with the program into the chosen row after a 是; 否
// changes nothing.
TEST_F(TemplateStoreTest, RestoresTheShippedFormAfterConfirmation) {
    ui::MessageLog log;
    TForm_UpdateFrx window;
    window.show();
    EXPECT_EQ(window.AdvTb7->text(), u"恢复默认格式"_qs);

    // With no row chosen, only the prompt to choose a row is shown.
    window.AdvTb7->click();
    EXPECT_EQ(log.texts(), QStringList{u"请点击需要更新的程序!\r\r\r"_qs});

    choose(window, 2);
    log.clear();
    // No at the confirmation leaves both the Frx value and UpdateDate of row 2 untouched.
    log.answerWith(QMessageBox::No);
    window.AdvTb7->click();
    EXPECT_EQ(log.texts(), QStringList{u"确定要恢复默认格式吗\r\r    文件名称:门诊中草药处方\r\r"_qs});
    EXPECT_EQ(stored("2"), u"QUJD"_qs);
    EXPECT_TRUE(database.scalar(u"SELECT UpdateDate FROM MZ_SysFrxPath WHERE XH='2'"_qs).isNull());

    log.clear();
    log.answerWith(QMessageBox::Yes);
    window.AdvTb7->click();
    EXPECT_EQ(log.texts(), (QStringList{u"确定要恢复默认格式吗\r\r    文件名称:门诊中草药处方\r\r"_qs,
                                        u"门诊中草药处方恢复默认格式成功!\r\r\r"_qs}));
    EXPECT_EQ(log.last().caption, u"系统提示"_qs);
    EXPECT_EQ(db::base64Decode(stored("2")), report::DefaultTemplates::content(u"门诊中草药处方"_qs));
    EXPECT_EQ(stored("1"), u""_qs) << "the other form is untouched";
    EXPECT_FALSE(
        database.scalar(u"SELECT UpdateDate FROM MZ_SysFrxPath WHERE XH='2'"_qs).toString().isEmpty());
}

TEST_F(TemplateStoreTest, ANumberThatMatchesNoRowReportsTheFailure) {
    ui::MessageLog log;
    log.answerWith(QMessageBox::Ok);
    TForm_UpdateFrx window;
    window.show();
    choose(window, 1);
    // The row is deleted after it was chosen, so the update matches no row, and that is reported
    // as a failure.
    database.exec(u"DELETE FROM MZ_SysFrxPath WHERE XH='1'"_qs);
    window.Edit1->setText(file(u"a.RMF"_qs, "<report/>"));
    window.AdvTb2->click();
    EXPECT_EQ(log.last().text, u"门诊中西药处方更新失败!\r\r\r"_qs);
}

TEST_F(TemplateStoreTest, SavesAStoredTemplateToAFileAddingTheExtensionOnce) {
    ui::MessageLog log;
    TForm_UpdateFrx window;
    window.show();
    choose(window, 2);
    // "herbs" has .RMF added, and "again.RMF" keeps a single extension. Each save is answered by
    // its own interceptor.
    for (const QString& chosen : {u"herbs"_qs, u"again.RMF"_qs}) {
        ui::ScopedModalInterceptor files(answerFiles(dir.filePath(chosen)));
        window.N1->trigger();
    }
    EXPECT_EQ(log.texts(), (QStringList{u"保存成功！"_qs, u"保存成功！"_qs}));
    for (const char* written : {"herbs.RMF", "again.RMF"}) {
        QFile f(dir.filePath(QLatin1String(written)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << written;
        EXPECT_EQ(f.readAll(), QByteArray("ABC"));
    }
}

TEST_F(TemplateStoreTest, AListThatCannotBeLoadedDisablesOpeningAndSaving) {
    // Without the table the list cannot load. Opening, saving and restoring are disabled, while
    // design (AdvTB4) stays enabled.
    database.exec(u"DROP TABLE MZ_SysFrxPath"_qs);
    ui::MessageLog log;
    TForm_UpdateFrx window;
    window.show();
    EXPECT_EQ(log.texts(), QStringList{u"请先点击数据库连接配置进行设置！"_qs});
    EXPECT_FALSE(window.AdvTb1->isEnabled());
    EXPECT_FALSE(window.AdvTb2->isEnabled());
    EXPECT_FALSE(window.AdvTb7->isEnabled());
    EXPECT_TRUE(window.AdvTB4->isEnabled());
}

TEST_F(TemplateStoreTest, DesignOpensTheReportDesigner) {
    TForm_UpdateFrx window;
    window.show();
    // Every modal dialog returns 0 at once, so the designer closes without doing anything and only
    // its class is checked.
    ui::ScopedModalInterceptor modal([](QDialog*) { return 0; });
    window.AdvTB4->click();
    EXPECT_EQ(modal.openedClasses(), QStringList{u"report::Designer"_qs});
}

// The western form with its title changed, so that it is told apart from the shipped one.
QByteArray storedWesternForm() {
    QByteArray form = report::DefaultTemplates::content(u"门诊中西药处方"_qs);
    // Changing the name attribute lets openedText show whether the stored form or the shipped one
    // was loaded.
    form.replace("name=\"门诊中西药处方\"", "name=\"本院中西药处方\"");
    return form;
}

// What 设计 met and did while the designer was open.
struct DesignSession {
    QString openedText;
    QString title;
    bool saved = false;
    bool modifiedAfterSave = false;
    QString textAfterSave;
};

// Answers the designer that 设计 opens: runs `edit` on it, presses 保存 and closes it.
ui::ModalInterceptor designAndSave(DesignSession& session, std::function<void(report::Designer&)> edit) {
    // `session` is captured by reference and must outlive the interceptor, as it does in each
    // test. Any dialog that is not a designer is rejected without being recorded.
    return [&session, edit](QDialog* dialog) {
        auto* designer = qobject_cast<report::Designer*>(dialog);
        if (!designer) return int(QDialog::Rejected);
        session.openedText = designer->templateText();
        session.title = designer->windowTitle();
        edit(*designer);
        session.saved = designer->save();
        // After a save that succeeds the designer reports no changes; after a refused or cancelled
        // save the edit stays marked as modified.
        session.modifiedAfterSave = designer->isModified();
        session.textAfterSave = designer->templateText();
        return int(QDialog::Rejected);
    };
}

// An edit on the page: the form's name changes, as the property panel would change it.
void renameForm(report::Designer& designer) {
    // The edit goes through the document under the name "改名" instead of through the text editor.
    designer.document()->edit(u"改名"_qs, [](report::ReportTemplate& t) { t.name = u"改过的处方"_qs; });
}

// 设计 on the western row opens its stored template; 保存 there asks as an upload does and
// stores the edited text in that row only.
TEST_F(TemplateStoreTest, DesignEditsTheChosenRowsTemplateAndStoresItAfterConfirmation) {
    // Row 1 holds the renamed form so the designer's opening text can be told apart from the
    // shipped template.
    database.exec(u"UPDATE MZ_SysFrxPath SET Frx='"_qs + db::base64Encode(storedWesternForm()) +
                  u"' WHERE XH='1'"_qs);
    ui::MessageLog log;
    log.answerWith(QMessageBox::Ok);
    TForm_UpdateFrx window;
    window.show();
    choose(window, 1);
    DesignSession session;
    {
        ui::ScopedModalInterceptor modal(designAndSave(session, renameForm));
        window.AdvTB4->click();
        EXPECT_EQ(modal.openedClasses(), QStringList{u"report::Designer"_qs});
    }
    EXPECT_EQ(session.openedText, QString::fromUtf8(storedWesternForm()));
    EXPECT_TRUE(session.title.contains(u"门诊中西药处方（数据库）"_qs)) << session.title.toStdString();
    EXPECT_TRUE(session.saved);
    EXPECT_FALSE(session.modifiedAfterSave);
    EXPECT_EQ(log.texts(), (QStringList{u"确定要更新吗\r\r    文件名称:门诊中西药处方\r\r"_qs,
                                        u"门诊中西药处方更新成功!\r\r\r"_qs}));
    EXPECT_EQ(log.last().caption, u"系统提示"_qs);
    const QByteArray storedNow = db::base64Decode(stored("1"));
    // The stored row is the designer's text as it stood right after the save.
    EXPECT_EQ(QString::fromUtf8(storedNow), session.textAfterSave);
    EXPECT_EQ(report::TemplateParser::parse(storedNow).name, u"改过的处方"_qs);
    EXPECT_FALSE(
        database.scalar(u"SELECT UpdateDate FROM MZ_SysFrxPath WHERE XH='1'"_qs).toString().isEmpty());
    EXPECT_EQ(stored("2"), u"QUJD"_qs) << "the other form is untouched";
}

// A row that holds no template yet opens on the form shipped under its name.
TEST_F(TemplateStoreTest, DesignOnARowWithoutATemplateStartsFromTheShippedForm) {
    TForm_UpdateFrx window;
    window.show();
    choose(window, 1);
    DesignSession session;
    ui::MessageLog log;
    // Row 1's Frx is empty from SetUp, so the designer opens on the shipped western form. Cancel
    // answers any confirmation that saving raises.
    log.answerWith(QMessageBox::Cancel);
    ui::ScopedModalInterceptor modal(designAndSave(session, [](report::Designer&) {}));
    window.AdvTB4->click();
    EXPECT_EQ(session.openedText, QString::fromUtf8(report::DefaultTemplates::content(u"门诊中西药处方"_qs)));
}

// A text that does not parse is refused with the parser's message and nothing is asked;
// 取消 at the confirmation says the update failed. Either way the row keeps its template
// and the designer keeps the unsaved edit.
TEST_F(TemplateStoreTest, DesignSavesNothingForABrokenTemplateOrACancelledConfirmation) {
    struct Case {
        const char* name;
        std::function<void(report::Designer&)> edit;
        QStringList messagePrefixes;
    };
    const QList<Case> cases = {
        {"text that does not parse",
         [](report::Designer& designer) {
             // The whole editor text is replaced by an unfinished template, so parsing fails
             // before any confirmation is asked.
             designer.editor()->selectAll();
             designer.editor()->insertPlainText(u"<report version=\"1\">\n  <band kind=\"masterData\""_qs);
         },
         {u"模板文件有错误：报表模板第 "_qs}},
        {"confirmation cancelled", renameForm,
         {u"确定要更新吗\r\r    文件名称:门诊中西药处方\r\r"_qs, u"门诊中西药处方更新失败!\r\r\r"_qs}},
    };
    const QString before = db::base64Encode(storedWesternForm());
    database.exec(u"UPDATE MZ_SysFrxPath SET Frx='"_qs + before + u"' WHERE XH='1'"_qs);
    TForm_UpdateFrx window;
    window.show();
    choose(window, 1);
    for (const Case& c : cases) {
        ui::MessageLog log;
        log.answerWith(QMessageBox::Cancel);
        DesignSession session;
        ui::ScopedModalInterceptor modal(designAndSave(session, c.edit));
        window.AdvTB4->click();
        EXPECT_FALSE(session.saved) << c.name;
        // In both cases the edit stays in the designer unsaved.
        EXPECT_TRUE(session.modifiedAfterSave) << c.name;
        ASSERT_EQ(log.count(), c.messagePrefixes.size()) << c.name << ": " << log.texts().join(u'|').toStdString();
        for (int i = 0; i < log.count(); ++i) {
            EXPECT_TRUE(log.messages()[i].text.startsWith(c.messagePrefixes[i]))
                << c.name << ": " << log.messages()[i].text.toStdString();
            EXPECT_EQ(log.messages()[i].caption, u"系统提示"_qs) << c.name;
        }
        // The row keeps its earlier encoded value, and UpdateDate is never stamped.
        EXPECT_EQ(stored("1"), before) << c.name;
        EXPECT_TRUE(database.scalar(u"SELECT UpdateDate FROM MZ_SysFrxPath WHERE XH='1'"_qs).isNull()) << c.name;
    }
}

}  // namespace
