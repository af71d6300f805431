// The print window from the keyboard: Ctrl+P prints through the print dialog, which speaks
// Chinese; the page keys turn the previewed pages; the buttons' tooltips name their keys.
#include <QDialogButtonBox>
#include <QImage>
#include <QPrintDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include "PrintFixture.h"
#include "ui/ScopedModalInterceptor.h"
#include "ui/ToolBar.h"

namespace print_test {
namespace {

const QString kNumber = QStringLiteral("261102083512");

// A caption without its keyboard mnemonic: "打印(&P)" reads "打印".
QString plain(QString text) {
    // Removes every "(&X)" group, then any leftover "&", then trims: "打印(&P)" becomes "打印" and
    // "&Cancel" becomes "Cancel".
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    return text.remove(u'&').trimmed();
}

class PrintKeysTest : public PrintFixture {
protected:
    // The print window on a stored prescription, its preview holding three pages, shown and
    // active.
    std::unique_ptr<TForm_PRINT> openThreePages() {
        // The preview gets two copies of its first page appended, which makes three identical
        // pages. The form is then made active so that key sequences sent to it are handled.
        storePrescription(kNumber, {{1, u"阿莫西林胶囊"_qs}});
        list(kNumber);
        auto form = print(u"1"_qs);
        report::PreparedReport pages = form->RMPreview1->report();
        pages.appendPage(pages.page(0));
        pages.appendPage(pages.page(0));
        form->RMPreview1->setReport(pages);
        QApplication::setActiveWindow(form.get());
        // If the window never becomes active, this check fails early instead of letting the key
        // checks fail for no clear reason.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }
};

TEST_P(PrintKeysTest, PageKeysTurnThePreviewedPages) {
    const auto form = openThreePages();
    ASSERT_EQ(form->RMPreview1->pageCount(), 3);
    struct Step {
        QKeySequence keys;
        int page;  // 0-based, after the keys
    };
    // The steps also check the ends: a third next-page stays on page 2, and previous-page on page
    // 0 stays on 0.
    const Step steps[] = {
        {QKeySequence::MoveToNextPage, 1},     {QKeySequence::MoveToNextPage, 2},
        {QKeySequence::MoveToNextPage, 2},     {QKeySequence::MoveToPreviousPage, 1},
        {QKeySequence::MoveToStartOfDocument, 0}, {QKeySequence::MoveToPreviousPage, 0},
        {QKeySequence::MoveToEndOfDocument, 2},
    };
    for (const Step& step : steps) {
        QTest::keySequence(form.get(), step.keys);
        EXPECT_EQ(form->RMPreview1->currentPage(), step.page) << step.keys.toString().toStdString();
    }
}

// One zoom-in must raise the zoom above its start, and two zoom-outs must bring it below the
// start.
TEST_P(PrintKeysTest, ZoomKeysZoomThePreview) {
    const auto form = openThreePages();
    form->RMPreview1->setFocus();
    const double start = form->RMPreview1->zoom();
    QTest::keySequence(form->RMPreview1, QKeySequence::ZoomIn);
    EXPECT_GT(form->RMPreview1->zoom(), start);
    QTest::keySequence(form->RMPreview1, QKeySequence::ZoomOut);
    QTest::keySequence(form->RMPreview1, QKeySequence::ZoomOut);
    EXPECT_LT(form->RMPreview1->zoom(), start);
}

TEST_P(PrintKeysTest, CtrlPOpensTheChinesePrintDialog) {
    const auto form = openThreePages();
    QStringList buttons;
    QImage picture;
    // The dialog is shown and events are processed so it is laid out before the grab. The captions
    // of its visible push buttons are collected without their mnemonics, and returning Rejected
    // means nothing is printed.
    ui::ScopedModalInterceptor dialogs([&](QDialog* dialog) {
        dialog->show();
        QApplication::processEvents();
        picture = dialog->grab().toImage();
        for (const QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->isVisible()) buttons << plain(button->text());
        return int(QDialog::Rejected);
    });
    QTest::keySequence(form.get(), QKeySequence::Print);
    ASSERT_EQ(dialogs.openedClasses(), QStringList({u"QPrintDialog"_qs}));
    EXPECT_FALSE(picture.isNull());
    // A width above 300 pixels shows that the grab holds a laid-out dialog and not an empty
    // widget.
    EXPECT_GT(picture.width(), 300);
    EXPECT_TRUE(buttons.contains(u"打印"_qs)) << buttons.join(u'|').toStdString();
    EXPECT_TRUE(buttons.contains(u"取消"_qs)) << buttons.join(u'|').toStdString();
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'|').toStdString();
}

TEST_P(PrintKeysTest, ButtonsKeepTheirTooltipsWithTheirKeys) {
    const auto form = openThreePages();
    const std::pair<QToolButton*, const char*> tips[] = {
        {form->AdvTb1, "100%"},           {form->AdvTb2, "整页"},           {form->AdvTb3, "页宽"},
        {form->AdvTb4, "首页（Ctrl+Home）"}, {form->AdvTb5, "上一页（PgUp）"}, {form->AdvTb6, "下一页（PgDown）"},
        {form->AdvTb7, "末页（Ctrl+End）"},  {form->AdvTb10, "打印（Ctrl+P）"}, {form->AdvTb13, "打印校准（Ctrl+K）"},
    };
    // Tooltips must match exactly, including the full-width parentheses around each key.
    for (const auto& [button, tip] : tips) EXPECT_EQ(button->toolTip(), QString::fromUtf8(tip));
}

TEST_P(PrintKeysTest, AHiddenButtonsKeysDoNothing) {
    const auto form = openThreePages();
    // With the print button hidden, Ctrl+P must open no dialog. The interceptor still rejects any
    // dialog, so a failure cannot block the test.
    ui::ToolBar::setButtonVisible(form->AdvTb10, false);
    ui::ScopedModalInterceptor dialogs([](QDialog*) { return int(QDialog::Rejected); });
    QTest::keySequence(form.get(), QKeySequence::Print);
    EXPECT_TRUE(dialogs.openedClasses().isEmpty());
}

// Only SQLite is used, since these checks exercise the window and keys rather than the database.
INSTANTIATE_TEST_SUITE_P(SQLite, PrintKeysTest, ::testing::Values(test::Backend::SQLite), backendName);

}  // namespace
}  // namespace print_test
