#pragma once

#include <QHash>

#include "report/BandImage.h"
#include "report/PreparedReport.h"
#include "report/ReportTemplate.h"
#include "report/RowSource.h"
#include "report/VariableCallback.h"

namespace report {

// Lays a template out into pages for a set of rows:
// - page 1 begins with the report title; every page with the page header and ends with
//   the page footer, whose room is kept free on every page;
// - the master data band is printed once per row, the report summary after the last row;
// - a band that does not fit in the room left moves to the next page; one that does not
//   fit on an empty page either (or may not keep together) is split between pages;
// - "start new page" begins a band on a new page unless the page holds nothing yet.
// Names in texts are answered by the built-ins [PAGE#] (page number), [TOTALPAGES]
// (number of pages) and [LINE#] (row number), then by the row's columns, then by the
// variable callback, then by [DATE] and [TIME]; anything else prints empty.
class Preparer {
public:
    Preparer(const ReportTemplate& reportTemplate, const RowSource* rows, VariableCallback variables);

    PreparedReport run();

private:
    PreparedReport pass(int totalPages);
    QVariant resolve(const QString& name) const;
    BandImage layoutBand(const Band& band) const;

    void beginPage();
    void finishPage();
    void newPage();
    void placeBand(const Band& band);
    void put(const BandImage& image);
    bool isFresh() const;
    double room() const { return m_bodyBottom - m_y; }

    const ReportTemplate& m_template;
    const RowSource* m_rows;
    VariableCallback m_variables;
    QHash<QString, QString> m_columns;  // upper-case name -> the row source's name

    int m_row = -1;
    int m_page = 0;
    int m_totalPages = 0;
    PreparedReport m_report;
    double m_y = 0;           // mm below the top margin
    double m_freshY = 0;      // where the page's body begins
    double m_bodyBottom = 0;  // where the page footer begins
    BandImage m_footer;
};

}  // namespace report
