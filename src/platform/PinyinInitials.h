#pragma once

#include <QString>

namespace platform {

// The pinyin code of a name as the catalogues keep it: the upper-case initial of each
// Chinese character's reading, Latin letters and digits as they stand (upper-cased), all
// else left out: "维生素B1片" gives "WSSB1P", "qd" gives "QD". Readings come from ICU's
// Han-Latin transliteration, except for the words of a small table of medical names and
// places that ICU reads otherwise ("白术" BZ, "重楼" CL, "长春" CC).
class PinyinInitials {
public:
    PinyinInitials() = delete;

    static QString of(const QString& name);
};

}  // namespace platform
