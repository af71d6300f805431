/*
 * Seeds a drug and a user, logs in, has refdataScreenshots write pictures into a temporary folder,
 * and checks that each of the three PNGs has its expected pixel size, that no message was logged,
 * and that the global window pointer still points at the fixture's window.
 */
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "refdata/RefdataFixture.h"

namespace refdata_test {
namespace {

class RefdataScreenshots : public RefdataFixture {};

TEST_F(RefdataScreenshots, RendersTheWindowAndBothDialogs) {
    addDrug(u"A01"_qs, u"AMXL"_qs, u"1"_qs, u"阿莫西林胶囊"_qs, u""_qs);
    addUser(u"1001"_qs, u"张伟"_qs, u"内科"_qs, u"123"_qs);
    logIn(u"内科"_qs, u"张伟"_qs);
    QTemporaryDir dir;
    refdataScreenshots(dir.path());
    const QList<QPair<QString, QSize>> pictures = {{u"TForm_NewXtwh"_qs, QSize(1024, 700)},
                                                   {u"TForm_Szmm"_qs, QSize(308, 242)},
                                                   {u"TForm_Xgmm"_qs, QSize(361, 288)}};
    for (const auto& [name, size] : pictures) {
        const QImage image(QDir(dir.path()).filePath(name + u".png"_qs));
        EXPECT_EQ(image.size(), size) << name.toStdString();
    }
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(Form_NewXtwh, m_window.get());
}

}  // namespace
}  // namespace refdata_test
