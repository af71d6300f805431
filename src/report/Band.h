#pragma once

#include <QList>
#include <QString>

#include "report/ReportObject.h"

namespace report {

enum class BandKind { ReportTitle, PageHeader, MasterData, PageFooter, ReportSummary };

QString bandKindName(BandKind kind);     // the name a template uses ("masterData")
QString bandKindCaption(BandKind kind);  // the name shown to the user ("主数据")

// A horizontal strip of the page: printed once (report title, summary), on every page
// (page header, footer) or once per row (master data).
struct Band {
    BandKind kind = BandKind::MasterData;
    int sourceLine = 0;
    double height = 0;          // mm, as designed
    bool canGrow = true;        // the band stretches to hold its grown objects
    bool keepTogether = true;   // never split across pages when it fits on an empty page
    bool startNewPage = false;  // begins on a new page
    QList<ReportObject> objects;
};

}  // namespace report
