#pragma once

#include <QString>

namespace bench {

// Realistic data at scale for the benchmarks: a drug catalogue of generated but plausible
// names (stem + dosage form + strength), with pinyin initials, codes, units and prices in
// the three categories, written into a database made from the SQLite schema.
class DataGenerator {
public:
    // Creates `file` with every table of the system; returns its connection string.
    static QString createDatabase(const QString& file);
    // Adds `count` catalogue rows to MZ_MZYF of the SQLite file.
    static void fillCatalogue(const QString& file, int count);
    // Adds `count` catalogue rows through any open Qt SQL connection.
    static void fillCatalogue(const QString& connectionName, int count, bool inOneTransaction);
};

}  // namespace bench
