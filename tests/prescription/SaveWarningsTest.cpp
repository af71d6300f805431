// 保存 asks once about everything the prescription rules find: "否" goes back to the
// window with nothing written, "是" saves as without findings; switched off, nothing is asked.
#include "StoreFixture.h"

using rx_test::StoreFixture;

class SaveWarningsTest : public StoreFixture {
protected:
    // When the base SetUp skips, there is no database, so the switch must not be written.
    void SetUp() override {
        StoreFixture::SetUp();
        if (IsSkipped()) return;
        switchRules(u"是"_qs);
    }

    // Deleting before inserting keeps a single switch row.
    void switchRules(const QString& value) {
        database().exec(u"DELETE FROM MZ_System WHERE Type='处方规则提示'"_qs);
        database().exec(u"INSERT INTO MZ_System (Type, Parameter, Notes) VALUES ('处方规则提示', '"_qs + value +
                        u"', '')"_qs);
    }

    // Sets YPFL and, when given, ZYFS on the current line, then posts it.
    void category(const QString& ypfl, const QString& doses = {}) {
        lines()->edit();
        lines()->fieldByName(u"YPFL"_qs).setAsString(ypfl);
        if (!doses.isEmpty()) lines()->fieldByName(u"ZYFS"_qs).setAsString(doses);
        lines()->post();
    }

    // An infant without months, no diagnosis, a herb beside a western drug that is written twice.
    void faultyPrescription() {
        // The diagnosis is empty and age becomes 0 at the next line. Weight stays 60 from header()
        // and months are never set, so only the months are reported missing.
        header(u"张小宝"_qs, {});
        window->Edit2->setText(u"0"_qs);
        drug(u"阿莫西林颗粒"_qs);
        category(u"西药"_qs);
        addLine(u"甘草"_qs);
        category(u"中草药"_qs, u"3"_qs);
        addLine(u"阿莫西林颗粒"_qs);
        category(u"西药"_qs);
    }

    int stored() { return count(u"SELECT COUNT(*) FROM MZ_CFXX"_qs) + count(u"SELECT COUNT(*) FROM MZ_PatBasInf"_qs); }
};

TEST_P(SaveWarningsTest, NoWritesNothingAndKeepsTheWindowAsItWas) {
    faultyPrescription();
    const QString numberBefore = number();
    log.answerWith(QMessageBox::No);
    save();
    ASSERT_EQ(log.count(), 1) << log.texts().join(u'\n').toStdString();
    EXPECT_EQ(log.last().kind, ui::Message::Kind::Question);
    EXPECT_EQ(log.last().caption, u"提示"_qs);
    // The four findings come in rule order within a single question.
    EXPECT_EQ(log.last().text, u"处方提示：\r1、中草药与西药、中成药开在同一张处方上\r2、“阿莫西林颗粒”开了 2 行"
                               u"\r3、未填写诊断\r4、患者不满 1 岁，未填写月龄\r仍要保存吗？"_qs);
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(number(), numberBefore);
    EXPECT_EQ(heldColumn(u"CFLR"_qs), (QStringList{u"阿莫西林颗粒"_qs, u"甘草"_qs, u"阿莫西林颗粒"_qs}));
    // Empty CreateDate shows that answering No stops before the lines are stamped.
    EXPECT_EQ(heldColumn(u"CreateDate"_qs), (QStringList{{}, {}, {}})) << "the lines were not stamped";

    // Mended, the same prescription saves without a question.
    window->Edit7->setText(u"上呼吸道感染"_qs);
    window->Edit13->setText(u"6"_qs);
    lines()->setRecNo(3);
    lines()->remove();
    lines()->setRecNo(2);
    lines()->remove();
    log.clear();
    save();
    // Only the success message appears, so no question is asked once nothing is found.
    EXPECT_EQ(log.texts(), QStringList{u"保存成功!"_qs});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MZ_CFXX"_qs), 1);
}

TEST_P(SaveWarningsTest, YesSavesTheWholePrescription) {
    faultyPrescription();
    log.answerWith(QMessageBox::Yes);
    save();
    // Two messages: the question, then the success.
    ASSERT_EQ(log.count(), 2) << log.texts().join(u'\n').toStdString();
    EXPECT_EQ(log.messages().first().kind, ui::Message::Kind::Question);
    EXPECT_TRUE(savedOk());
    EXPECT_EQ(texts(u"SELECT CFLR, MZNAME FROM MZ_CFXX ORDER BY SUBFZH"_qs),
              (QStringList{u"阿莫西林颗粒|张小宝"_qs, u"甘草|张小宝"_qs, u"阿莫西林颗粒|张小宝"_qs}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MZ_PatBasInf"_qs), 1);
}

TEST_P(SaveWarningsTest, SwitchedOffNothingIsAsked) {
    // No would refuse if a question were asked, so three stored lines show that nothing was asked.
    switchRules(u"否"_qs);
    faultyPrescription();
    log.answerWith(QMessageBox::No);
    save();
    EXPECT_EQ(log.texts(), QStringList{u"保存成功!"_qs});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MZ_CFXX"_qs), 3);
}

INSTANTIATE_TEST_SUITE_P(Backends, SaveWarningsTest,
                         ::testing::Values(test::Backend::SQLite, test::Backend::PostgreSQL), rx_test::backendName);
