#pragma once

#include <QString>

namespace db {

// A SQL string literal holding text: the text between single quotes, each apostrophe doubled
// ("O'Brien" -> "'O''Brien'"). Every statement that embeds a value from the screen or the
// database builds the value with this, so an apostrophe is just a character.
QString quote(const QString& text);

// The inside of a client filter literal: the text with each apostrophe doubled, without the
// surrounding quotes, for filters written as "DM LIKE '%" + quoteFilter(t) + "%'". Filter literals
// follow the SQL rule ('' inside a literal is one apostrophe), so the search text matches itself.
// The LIKE wildcards % * _ in the text keep their meaning.
QString quoteFilter(const QString& text);

// An attribute value of an ODBC connection string: as it stands, or in braces (a closing brace
// inside doubled) when it holds ';', '{' or '}' or starts or ends with a blank, which would
// otherwise end, change or lose part of it. A password holding ";" reaches the driver whole.
QString odbcValue(const QString& value);

}  // namespace db
