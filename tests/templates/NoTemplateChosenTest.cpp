// 保存 and 使用模板 before any template was chosen: the user is told so and nothing is done.
#include <QToolButton>

#include "TemplateFixture.h"
#include "db/DataSet.h"
#include "prescription/TForm_CFLR.h"
#include "templates/TForm_CFMB.h"

using templates_test::StoredLine;
using templates_test::TemplateFixture;

namespace {

class NoTemplateChosenTest : public TemplateFixture {};

TEST_P(NoTemplateChosenTest, ButtonsSaySoAndDoNothing) {
    struct Case {
        const char* name;
        // A pointer to the button member lets one loop body click 使用模板 on one opened window and 保存
        // on another.
        QToolButton* TForm_CFMB::*button;
        QString message;
    };
    const QList<Case> cases = {
        {"使用模板", &TForm_CFMB::ADVTB4, u"还没有选择模板。\r请先在模板列表中单击要使用的模板。"_qs},
        {"保存", &TForm_CFMB::ADVTB7, u"还没有选择模板，没有可保存的修改。\r请先在模板列表中单击一个模板。"_qs},
    };
    // One stored template with one line is listed but never clicked, so the buttons see templates
    // yet none chosen; storedCount staying 1 shows nothing was written.
    addTemplate(u"20240101080000"_qs, u"常用方"_qs, u"CYF"_qs, u"1"_qs, u"内科"_qs,
                {StoredLine{u"阿莫西林胶囊"_qs, u"0.25g*24粒"_qs, u"口服"_qs, u"tid"_qs, u"0.5"_qs, u"g"_qs,
                            u"1"_qs, u"2"_qs, u"盒"_qs, u"8.9"_qs, u"17.8"_qs}});
    const QList<QStringList> lines = prescriptionLines();
    // Taken before the loop so each case proves that neither button changed the prescription lines
    // or CurSUBFZH.
    const int counter = CurSUBFZH;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.clear();
        openTemplateWindow([&](TForm_CFMB& window) {
            (window.*c.button)->click();
            EXPECT_TRUE(window.isVisible());
            // The detail set is expected to stay closed, since no template's lines were loaded.
            EXPECT_FALSE(window.ADO_CFMBMX->isActive());
        });
        ASSERT_EQ(m_messages.count(), 1);
        EXPECT_EQ(m_messages.last().text, c.message);
        EXPECT_EQ(m_messages.last().caption, u"提示"_qs);
        EXPECT_EQ(prescriptionLines(), lines);
        EXPECT_EQ(CurSUBFZH, counter);
        EXPECT_EQ(storedCount(), 1);
    }
}

TEMPLATES_ON_SQLITE(NoTemplateChosenTest);

}  // namespace
