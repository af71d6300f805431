/*
 * Checks the designer window as a whole: its outline, its editor and error highlight, its preview,
 * and opening, saving and replacing files. Templates go in through setTemplateText, the editor or
 * openFile, and results are read from the prepared preview, the editor's cursor and highlights,
 * the window title and the files written. setDialogRunner answers the questions about unsaved
 * changes and broken templates without a user, so they can be counted and answered either way.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>

#include "ReportTestSupport.h"
#include "report/DefaultTemplates.h"
#include "report/Designer.h"
#include "report/Error.h"

using namespace report;

// A new designer starts with a template that parses and prepares one page. Its outline has four
// top-level items: the page and three bands.
TEST(Designer, ShowsTheTemplateOutlinedAndPreparedWithSampleRows) {
    Designer designer;
    EXPECT_FALSE(designer.hasError());
    EXPECT_EQ(designer.preview()->pageCount(), 1);
    EXPECT_EQ(designer.outline()->topLevelItemCount(), 4) << "page and three bands";

    designer.setTemplateText(QString::fromUtf8(DefaultTemplates::content(DefaultTemplates::herbalName())));
    EXPECT_FALSE(designer.hasError()) << designer.errorText().toStdString();
    EXPECT_NE(reporttest::findText(designer.preview()->report(), QStringLiteral("黄芪")), nullptr)
        << "herbal sample rows for a template that names CFLR1";

    // Clicking an object in the outline puts the editor on its line.
    QTreeWidgetItem* band = designer.outline()->topLevelItem(2);
    ASSERT_GT(band->childCount(), 0);
    QTreeWidgetItem* object = band->child(1);
    // Each outline object item stores its 1-based template line under Qt::UserRole.
    const int line = object->data(0, Qt::UserRole).toInt();
    ASSERT_GT(line, 1);
    designer.outline()->itemClicked(object, 0);
    // blockNumber counts from 0, hence the + 1.
    EXPECT_EQ(designer.editor()->textCursor().blockNumber() + 1, line);
    EXPECT_TRUE(designer.editor()->textCursor().block().text().contains(QStringLiteral("<text")));

    MemoryRowSource rows({QStringLiteral("CFLR1")});
    rows.addRow(QVariantList{QStringLiteral("自备药材")});
    // setSampleRows replaces the sample rows, and the preview is prepared again from the given
    // row.
    designer.setSampleRows(std::make_shared<MemoryRowSource>(rows));
    EXPECT_NE(reporttest::findText(designer.preview()->report(), QStringLiteral("自备药材")), nullptr);
}

TEST(Designer, ParseErrorsNameTheLineAndKeepTheLastGoodPreview) {
    Designer designer;
    designer.show();
    const PreparedReport good = designer.preview()->report();
    QString text = designer.templateText();
    text.replace(QStringLiteral("height=\"6\" canGrow=\"true\">[CFLR]"),
                 QStringLiteral("height=\"x\">[CFLR]"));
    designer.setTemplateText(text);
    EXPECT_TRUE(designer.hasError());
    EXPECT_EQ(designer.errorLine(), 9);
    EXPECT_TRUE(designer.errorText().contains(QStringLiteral("第 9 行")))
        << designer.errorText().toStdString();
    EXPECT_EQ(designer.editor()->extraSelections().size(), 1);
    EXPECT_EQ(designer.editor()->extraSelections().first().cursor.blockNumber(), 8);
    EXPECT_TRUE(designer.preview()->report() == good);

    // Typing a fix refreshes the preview a moment later.
    QTextCursor cursor(designer.editor()->document()->findBlockByNumber(8));
    const qsizetype at = cursor.block().text().indexOf(QStringLiteral("\"x\""));
    // at points to the opening quote, so at + 1 puts the cursor on x. deleteChar removes the x
    // before 40 is typed there.
    cursor.setPosition(cursor.block().position() + static_cast<int>(at) + 1);
    cursor.deleteChar();
    designer.editor()->setTextCursor(cursor);
    QTest::keyClicks(designer.editor(), QStringLiteral("40"));
    EXPECT_TRUE(designer.isModified());
    // The fix is picked up a moment after typing, so this polls for up to 3000 ms. After that the
    // highlight is gone and the preview changes.
    QTRY_VERIFY_WITH_TIMEOUT(!designer.hasError(), 3000);
    EXPECT_TRUE(designer.editor()->extraSelections().isEmpty());
    EXPECT_FALSE(designer.preview()->report() == good) << "rows are 40 mm high now";
}

TEST(Designer, OpensAndSavesTemplateFiles) {
    QTemporaryDir dir;
    const QString path = dir.filePath(DefaultTemplates::fileName(DefaultTemplates::westernName()));
    {
        QFile file(path);
        // The file is written under the western template's default file name before it is opened.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(DefaultTemplates::content(DefaultTemplates::westernName()));
    }
    Designer designer;
    designer.openFile(path);
    EXPECT_EQ(designer.fileName(), path);
    EXPECT_FALSE(designer.isModified());
    EXPECT_TRUE(designer.windowTitle().contains(QStringLiteral("门诊中西药处方.rmf")));
    EXPECT_NE(reporttest::findText(designer.preview()->report(), QStringLiteral("阿莫西林胶囊")), nullptr);

    designer.editor()->appendPlainText(QStringLiteral("<!-- 改过 -->"));
    // Any edit marks the document modified, shown by a trailing asterisk in the title.
    EXPECT_TRUE(designer.windowTitle().endsWith(QStringLiteral("*")));
    const QString copy = dir.filePath(QStringLiteral("副本.rmf"));
    designer.saveFile(copy);
    EXPECT_FALSE(designer.isModified());
    QFile saved(copy);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), designer.templateText());
    // A missing file and a missing directory both raise Error.
    EXPECT_THROW(designer.openFile(dir.filePath(QStringLiteral("无此文件.rmf"))), Error);
    EXPECT_THROW(designer.saveFile(dir.filePath(QStringLiteral("无此目录/x.rmf"))), Error);

    // A new template asks before dropping changes.
    designer.editor()->appendPlainText(QStringLiteral("<!-- 又改了 -->"));
    // Counts each question and answers with answer, which the test changes between calls.
    int asked = 0;
    int answer = QMessageBox::Cancel;
    designer.setDialogRunner([&](QDialog*) {
        ++asked;
        return answer;
    });
    // Cancel keeps the changed template and its file name. Discard loads the blank template and
    // clears the file name. The question is asked both times.
    EXPECT_FALSE(designer.newTemplate());
    EXPECT_EQ(designer.fileName(), copy);
    answer = QMessageBox::Discard;
    EXPECT_TRUE(designer.newTemplate());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(designer.templateText(), Designer::blankTemplate());
    EXPECT_TRUE(designer.fileName().isEmpty());
}

// A template that does not parse is saved only after the user, told its error, chooses to:
// "返回修改" leaves the file as it was; "仍然保存" writes it. A good template is saved without
// a question.
TEST(Designer, SavingATemplateThatDoesNotParseAsksFirst) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("处方.rmf"));
    Designer designer;
    // The first save stores the default template, which gives a known good content to compare
    // against.
    designer.saveFile(path);
    const QString good = designer.templateText();
    QStringList asked;
    int answer = QMessageBox::Cancel;
    // Records each message box as its text, its Save button label and its Cancel button label,
    // joined by |.
    designer.setDialogRunner([&](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        if (!box) return int(QDialog::Rejected);
        asked << box->text() + u'|' + box->button(QMessageBox::Save)->text() + u'|' +
                     box->button(QMessageBox::Cancel)->text();
        return answer;
    });
    // Returns the file as saved, or an empty string when it cannot be opened.
    const auto stored = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };

    designer.editor()->setPlainText(good + QStringLiteral("<band>"));
    EXPECT_FALSE(designer.save());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(designer.errorText().startsWith(QStringLiteral("报表模板第 15 行：")))
        << designer.errorText().toStdString();
    EXPECT_EQ(asked[0], QStringLiteral("模板有错误，这样的模板不能用于打印：\n") + designer.errorText() +
                            QStringLiteral("\n\n仍然保存吗？|仍然保存|返回修改"));
    EXPECT_EQ(stored(), good);

    // With Save the broken text is written anyway, and the document counts as unmodified.
    answer = QMessageBox::Save;
    EXPECT_TRUE(designer.save());
    EXPECT_EQ(stored(), good + QStringLiteral("<band>"));
    EXPECT_FALSE(designer.isModified());

    asked.clear();
    // A template that parses is saved without a question.
    designer.editor()->setPlainText(good);
    EXPECT_TRUE(designer.save());
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(stored(), good);
}
