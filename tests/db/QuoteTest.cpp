/*
 * Checks the two quoting helpers. quote wraps text in apostrophes and doubles each apostrophe
 * inside, so O'Brien becomes 'O''Brien'. quoteFilter only doubles them, for text placed inside a
 * literal that the caller writes. Wildcards, blanks and statement text pass through unchanged.
 */
#include <gtest/gtest.h>

#include <QString>

#include "db/Quote.h"

TEST(Quote, DoublesApostrophesInsideQuotes) {
    const struct {
        QString text;
        QString literal;
        QString filterText;
    } cases[] = {
        {"", "''", ""},
        {"门诊中西药处方", "'门诊中西药处方'", "门诊中西药处方"},
        {"O'Brien", "'O''Brien'", "O''Brien"},
        {"'", "''''", "''"},
        {"''", "''''''", "''''"},
        {"a'); DELETE FROM MZ_User; --", "'a''); DELETE FROM MZ_User; --'", "a''); DELETE FROM MZ_User; --"},
        {"100%_*", "'100%_*'", "100%_*"},
        {"  x  ", "'  x  '", "  x  "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(db::quote(c.text).toStdString(), c.literal.toStdString());
        EXPECT_EQ(db::quoteFilter(c.text).toStdString(), c.filterText.toStdString());
    }
}
