#include "platform/PinyinInitials.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <QChar>
#include <memory>

namespace platform {

namespace {

// Words whose characters have more than one reading and in which ICU, reading character
// by character, takes the wrong one; the longest word found at a place wins. Single
// characters stand here when the medical reading is the only one a catalogue meets.
struct Reading {
    const char16_t* word;
    const char* initials;
};

const Reading kReadings[] = {
    // Herbs and drugs.
    {u"白术", "BZ"},   {u"苍术", "CZ"},   {u"莪术", "EZ"},  {u"枳壳", "ZQ"},   {u"重楼", "CL"},
    {u"地黄", "DH"},   {u"茯苓", "FL"},   {u"半夏", "BX"},  {u"枸橼", "JY"},   {u"藏红花", "ZHH"},
    {u"蛤蚧", "GJ"},   {u"参", "S"},      {u"芎", "X"},     {u"茄", "Q"},
    // Diagnoses and clinic words.
    {u"咳", "K"},      {u"椎", "Z"},      {u"调", "T"},
    // Places.
    {u"长春", "CC"},   {u"长安", "CA"},   {u"朝阳", "CY"},  {u"银行", "YH"},   {u"厦门", "XM"},
};

// ICU's transliterator, made once per thread (making one reads its rules).
icu::Transliterator* hanToLatin() {
    thread_local std::unique_ptr<icu::Transliterator> transliterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(
            icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return transliterator.get();
}

// The initial of one Han character's reading; nothing when ICU has none.
QString initialOf(char32_t character) {
    icu::Transliterator* transliterator = hanToLatin();
    if (!transliterator) return {};
    icu::UnicodeString text(static_cast<UChar32>(character));
    transliterator->transliterate(text);
    for (int32_t i = 0; i < text.length(); ++i) {
        const char16_t unit = text.charAt(i);
        if ((unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z')) return QString(QChar(unit).toUpper());
    }
    return {};
}

// The table's word that starts at `at`, longest first; nullptr when none does.
const Reading* readingAt(const QString& name, qsizetype at) {
    const Reading* best = nullptr;
    qsizetype bestLength = 0;
    for (const Reading& reading : kReadings) {
        const QString word = QString::fromUtf16(reading.word);
        if (word.size() > bestLength && QStringView(name).sliced(at).startsWith(word)) {
            best = &reading;
            bestLength = word.size();
        }
    }
    return best;
}

bool isHan(char32_t character) { return QChar::script(character) == QChar::Script_Han; }

}  // namespace

QString PinyinInitials::of(const QString& name) {
    // Full-width letters and digits (Ｂ１) become plain ones, Roman numerals letters.
    const QString text = name.normalized(QString::NormalizationForm_KC);
    QString code;
    qsizetype at = 0;
    while (at < text.size()) {
        if (const Reading* reading = readingAt(text, at)) {
            code += QLatin1StringView(reading->initials);
            at += QString::fromUtf16(reading->word).size();
            continue;
        }
        const char32_t character = text.at(at).isHighSurrogate() && at + 1 < text.size()
                                       ? QChar::surrogateToUcs4(text.at(at), text.at(at + 1))
                                       : char32_t(text.at(at).unicode());
        at += character > 0xFFFF ? 2 : 1;
        if (character < 0x80) {
            const QChar latin(static_cast<char16_t>(character));
            if (latin.isLetterOrNumber()) code += latin.toUpper();
        } else if (isHan(character)) {
            code += initialOf(character);
        }
    }
    return code;
}

}  // namespace platform
