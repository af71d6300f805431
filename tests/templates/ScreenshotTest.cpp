// The pictures of both template windows for `mzcf --screenshots`.
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "TemplateFixture.h"
#include "prescription/TForm_CFLR.h"
#include "templates/TemplateScreenshots.h"

using templates_test::TemplateFixture;

namespace {

class TemplateScreenshotTest : public TemplateFixture {};

TEST_P(TemplateScreenshotTest, BothWindowsArePicturedWithTheTemplatesTheyMade) {
    QTemporaryDir dir;
    const QStringList saved = templateScreenshots(dir.path());
    EXPECT_EQ(saved,
              (QStringList{dir.filePath(u"TForm_CFMBSAVE.png"_qs), dir.filePath(u"TForm_CFMB.png"_qs)}));
    for (const QString& file : saved) EXPECT_FALSE(QImage(file).isNull()) << file.toStdString();
    // The two groups of the pictured prescription, saved as two templates.
    EXPECT_EQ(storedRows({u"MBMC"_qs, u"CFLR"_qs}),
              (QList<QStringList>{{u"上呼吸道感染"_qs, u"阿莫西林胶囊"_qs}, {u"补气健脾方"_qs, u"黄芪"_qs}}));
    EXPECT_EQ(Form_CFLR, m_prescription.get());
}

TEMPLATES_ON_SQLITE(TemplateScreenshotTest);

}  // namespace
