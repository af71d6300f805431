// The kind of prescription (CFLB) both forms print boxed in the top right corner: "急诊"
// from an emergency department, "儿科" from a children's department or for a patient under
// 14, nothing (neither text nor box) for any other prescription.
#include "PrintFixture.h"
#include "printing/PrescriptionFacts.h"

namespace print_test {
namespace {

using PrescriptionKindTest = PrintFixture;

// The box's four sides: the only lines of the forms' page header drawn 0.4 mm wide.
int boxSides(const TForm_PRINT& form) {
    // Counts line primitives in the page-header band of the first prepared page whose pen is 0.4
    // mm wide. The width is compared within a tiny tolerance because it is a double.
    int sides = 0;
    const report::PreparedPage& page = form.RMPreview1->report().pages().first();
    for (const report::Primitive& p : page.primitives)
        if (p.kind == report::Primitive::Kind::Line && p.band == report::BandKind::PageHeader &&
            qAbs(p.penWidth - 0.4) < 1e-9)
            ++sides;
    return sides;
}

// True when some text primitive on the first page is exactly the given text, not merely contained
// in a longer text.
bool printsAlone(const TForm_PRINT& form, const QString& text) {
    for (const report::Primitive& p : form.RMPreview1->report().pages().first().primitives)
        if (p.kind == report::Primitive::Kind::Text && p.text == text) return true;
    return false;
}

// Emergency wins over age (急诊内科 at 6 gives 急诊). A children's department needs no age (小儿外科 with
// none). Under 14 counts by value, so 0 and 13.9 qualify. 14, an empty age and non-numeric text
// such as 三岁 give nothing.
TEST(PrescriptionKind, EmergencyBeforeChildrenAndAChildByAge) {
    struct Case {
        const char* office;
        const char* years;
        const char* kind;
    };
    const Case cases[] = {
        {"急诊科", "45", "急诊"}, {"急诊内科", "6", "急诊"}, {"儿科", "45", "儿科"},  {"小儿外科", "", "儿科"},
        {"内科", "13", "儿科"},   {"内科", "0", "儿科"},     {"内科", "13.9", "儿科"}, {"内科", "14", ""},
        {"内科", "45", ""},       {"内科", "", ""},          {"内科", "三岁", ""},     {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printing::PrescriptionFacts::kindOf(QString::fromUtf8(c.office), QString::fromUtf8(c.years)),
                  QString::fromUtf8(c.kind))
            << c.office << " " << c.years;
}

TEST_P(PrescriptionKindTest, BothFormsBoxTheKindAndPrintNothingForAPlainPrescription) {
    struct Case {
        const char* office;
        const char* years;
        QString kind;
    };
    const Case cases[] = {{"急诊科", "45", u"急诊"_qs}, {"内科", "6", u"儿科"_qs}, {"内科", "45", QString()}};
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets its own number, the first being "261106120001".
        const QString number = u"2611061200%1"_qs.arg(++n, 2, 10, QLatin1Char('0'));
        storePrescription(number, {{1, u"阿莫西林胶囊"_qs}, {1, u"甘草"_qs, u"煎服"_qs, u"中草药"_qs}});
        // MZAGEONE takes the years unquoted, so it is stored as a number.
        database().exec(u"UPDATE MZ_CFXX SET MZOffice='%1', MZAGEONE=%2 WHERE MZCFH='%3'"_qs.arg(
            QString::fromUtf8(c.office), QString::fromUtf8(c.years), number));
        list(number);
        // Modes "1" and "2" open the two forms, and each must show the same kind.
        for (const QString& mode : {u"1"_qs, u"2"_qs}) {
            SCOPED_TRACE(std::string(c.office) + " " + mode.toStdString());
            auto form = print(mode);
            // An empty preview means preparing failed. The log then tells why.
            ASSERT_FALSE(form->RMPreview1->report().pages().isEmpty()) << log.texts().join(u'|').toStdString();
            EXPECT_EQ(form->RMReport1GetValue(u"CFLB"_qs).toString(), c.kind);
            // A kind draws its four box sides, while a plain prescription draws no 0.4 mm line at
            // all.
            EXPECT_EQ(boxSides(*form), c.kind.isEmpty() ? 0 : 4);
            if (!c.kind.isEmpty()) {
                EXPECT_TRUE(printsAlone(*form, c.kind)) << previewText(*form).toStdString();
            }
        }
    }
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, PrescriptionKindTest,
                         ::testing::Values(test::Backend::SQLite, test::Backend::PostgreSQL), backendName);

}  // namespace
}  // namespace print_test
