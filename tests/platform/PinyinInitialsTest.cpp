// Pinyin codes made from names: initials per character, Latin letters and digits kept,
// and the readings of the table where a character has more than one.
#include <gtest/gtest.h>

#include <QString>

#include "platform/PinyinInitials.h"

TEST(PinyinInitials, NamesGiveTheCodesACatalogueKeeps) {
    const std::pair<const char*, const char*> cases[] = {
        // Plain names, mixed with Latin letters and digits; everything else is left out.
        {"阿莫西林胶囊", "AMXLJN"},
        {"维生素B1片", "WSSB1P"},
        {"qd", "QD"},
        {"q12h", "Q12H"},
        {"0.9%氯化钠注射液", "09LHNZSY"},
        {"维生素Ｂ１２注射液", "WSSB12ZSY"},  // full-width letters and digits
        {"复方甘草片（口服）", "FFGCPKF"},
        {"", ""},
        {" ・、", ""},
        // Characters with more than one reading take the one of the word they stand in.
        {"地黄", "DH"},
        {"熟地黄", "SDH"},
        {"茯苓", "FL"},
        {"法半夏", "FBX"},
        {"重楼", "CL"},
        {"重感灵片", "ZGLP"},
        {"长春西汀注射液", "CCXTZSY"},
        {"长安街", "CAJ"},
        {"朝阳区", "CYQ"},
        {"白术", "BZ"},
        {"参苓白术散", "SLBZS"},
        {"西洋参", "XYS"},
        {"川芎", "CX"},
        {"枳壳", "ZQ"},
        {"颠茄片", "DQP"},
        {"枸橼酸莫沙必利片", "JYSMSBLP"},
        {"咳嗽", "KS"},
        {"颈椎病", "JZB"},
        {"月经不调", "YJBT"},
        {"银行家属院", "YHJSY"},
        {"流行性感冒", "LXXGM"},
        {"血塞通胶囊", "XSTJN"},
    };
    for (const auto& [name, code] : cases)
        EXPECT_EQ(platform::PinyinInitials::of(QString::fromUtf8(name)).toStdString(), code) << name;
}
