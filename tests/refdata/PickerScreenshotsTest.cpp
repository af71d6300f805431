// The pictures of the two phrase pickers and the patient lookup for `mzcf --screenshots`.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "refdata/HeaderPickerFixture.h"
#include "refdata/PickerScreenshots.h"

namespace picker_test {
namespace {

class PickerScreenshots : public ::testing::Test, public HeaderPickerFixture {
protected:
    void SetUp() override { setUpWorld(test::Backend::SQLite); }
    void TearDown() override { tearDownWorld(); }
};

// Each window is saved at its size; the prescriptions written for the patient lookup's
// picture are gone again afterwards, and nothing was reported.
TEST_F(PickerScreenshots, SavesTheThreeWindowsAndLeavesNoPrescriptionBehind) {
    database().exec(
        u"INSERT INTO MZ_MZCYZD (DM, PYM, MZZD) VALUES ('001', 'GM', '感冒'), ('002', 'FY', '肺炎'), "
        "('003', 'YY', '咽炎')"_qs);
    database().exec(u"INSERT INTO MZ_DZDM (DM, PYM, DZ) VALUES ('001', 'CGZ', '城关镇')"_qs);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    refdata::pickerScreenshots(dir.path());
    const std::vector<std::pair<const char*, QSize>> pictures = {
        {"TForm_DIAGNOSIS", QSize(618, 449)},
        {"TForm_ADDRESS", QSize(646, 446)},
        {"TForm_HZXXCX", QSize(837, 458)},
    };
    for (const auto& [name, size] : pictures) {
        const QImage image(dir.filePath(QLatin1String(name) + u".png"_qs));
        EXPECT_EQ(image.size(), size) << name;
    }
    EXPECT_EQ(database().scalar(u"SELECT COUNT(*) FROM MZ_CFXX"_qs).toInt(), 0);
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'|').toStdString();
}

}  // namespace
}  // namespace picker_test
