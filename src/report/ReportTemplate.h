#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "report/BackgroundPicture.h"
#include "report/Band.h"
#include "report/FontSpec.h"
#include "report/PageSetup.h"

namespace report {

// A loaded template: page set-up, default font and at most one band of each kind.
struct ReportTemplate {
    static constexpr int kVersion = 1;

    QString name;
    PageSetup page;
    FontSpec defaultFont{QStringLiteral("宋体"), 10.0};
    QList<Band> bands;
    BackgroundPicture background;  // the designer's only; never prepared

    const Band* band(BandKind kind) const;
    // Every [NAME] the template's texts refer to, upper-cased, without duplicates.
    QStringList references() const;
};

}  // namespace report
