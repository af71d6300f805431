/*
 * Maps each band kind to two names: the one a template uses and the caption shown to the user.
 */
#include "report/Band.h"

namespace report {

QString bandKindName(BandKind kind) {
    switch (kind) {
        case BandKind::ReportTitle:
            return QStringLiteral("reportTitle");
        case BandKind::PageHeader:
            return QStringLiteral("pageHeader");
        case BandKind::MasterData:
            return QStringLiteral("masterData");
        case BandKind::PageFooter:
            return QStringLiteral("pageFooter");
        case BandKind::ReportSummary:
            return QStringLiteral("reportSummary");
    }
    // Reached only for a value outside the enum; it yields an empty name.
    return {};
}

QString bandKindCaption(BandKind kind) {
    switch (kind) {
        case BandKind::ReportTitle:
            return QStringLiteral("报表标题");
        case BandKind::PageHeader:
            return QStringLiteral("页眉");
        case BandKind::MasterData:
            return QStringLiteral("主数据");
        case BandKind::PageFooter:
            return QStringLiteral("页脚");
        case BandKind::ReportSummary:
            return QStringLiteral("报表合计");
    }
    return {};
}

}  // namespace report
