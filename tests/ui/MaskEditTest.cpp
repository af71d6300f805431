/*
 * Checks ui::MaskEdit::toInputMask, which turns masks of the form "mask;saveLiterals;blank" into
 * Qt input masks, and checks what the edit returns as text. The table shows 9 and 0 swapping, L,
 * l, A, c and C becoming A, a, N, x and X, the middle field being dropped, '_' being added when no
 * blank is given, and an empty mask staying empty.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "ui/MaskEdit.h"

namespace {
// The date digits use 9 and the time digits 0. After translation the date part becomes optional
// and the time part required.
const QString kDateMask = QStringLiteral("9999-99-99 00:00:00;1;_");
}

TEST(MaskEdit, TranslatesWindowsMasksToQtMasks) {
    const struct {
        const char* windows;
        const char* qt;
    } cases[] = {
        {"9999-99-99 00:00:00;1;_", "0000-00-00 99:99:99;_"},
        {"000.00;0;*", "999.99;*"},
        {"LLL-ll;1;_", "AAA-aa;_"},
        {"(AA)\\9cC;1; ", "(NN)\\9xX; "},
        {">LL<ll", ">AA<aa;_"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::MaskEdit::toInputMask(QString::fromUtf8(c.windows)), QString::fromUtf8(c.qt)) << c.windows;
}

TEST(MaskEdit, CompleteDateTimeReadsWithItsLiterals) {
    ui::MaskEdit edit(kDateMask);
    edit.setText(QStringLiteral("2024-03-05 14:07:09"));
    EXPECT_EQ(edit.text(), QStringLiteral("2024-03-05 14:07:09"));
    EXPECT_TRUE(edit.isComplete());
    // 19 is the length of the mask's positions, literals included.
    EXPECT_EQ(edit.maxLength(), 19);
}

TEST(MaskEdit, TypedDigitsFillThePositionsAndEmptyOnesReadAsBlanks) {
    ui::MaskEdit edit(kDateMask);
    edit.setText(QString());
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, QStringLiteral("20240305"));
    EXPECT_EQ(edit.displayText(), QStringLiteral("2024-03-05 __:__:__"));
    // text() gives spaces where displayText() shows the blank '_', and it keeps the full length.
    EXPECT_EQ(edit.text(), QStringLiteral("2024-03-05   :  :  "));
    EXPECT_EQ(edit.text().size(), 19);
    // The time part is required, the date part is not.
    EXPECT_FALSE(edit.isComplete());
    // The 'x' is not a digit and is refused, so six digits fill 08:00:00 and the cursor steps over
    // the colons.
    QTest::keyClicks(&edit, QStringLiteral("0800x00"));
    EXPECT_EQ(edit.text(), QStringLiteral("2024-03-05 08:00:00"));
    EXPECT_TRUE(edit.isComplete());
}

TEST(MaskEdit, MaskThatDoesNotSaveLiteralsGivesTheDigitsOnly) {
    // A middle field of 0 drops the literals, so "2024-03-05" reads back as "20240305".
    ui::MaskEdit edit(QStringLiteral("9999-99-99;0;_"));
    edit.setText(QStringLiteral("2024-03-05"));
    EXPECT_EQ(edit.text(), QStringLiteral("20240305"));
}
