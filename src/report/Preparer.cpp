/*
 * Lays a report template out into prepared pages by walking the rows and stacking bands down each
 * page, with m_y as the cursor below the top margin. run calls pass, which resets all layout
 * state, opens page 1, places the master data band once per row and then the summary, and closes
 * the last page. beginPage lays out the footer first to reserve its height, then adds the title
 * (page 1 only) and the header. finishPage stamps the footer into that reserved space. placeBand
 * chooses between putting, moving and splitting a band, and resolve answers the names used in
 * texts from the current page and row.
 */
#include "report/Preparer.h"

#include <QDate>
#include <QTime>

#include "report/BandLayouter.h"
#include "report/Error.h"

namespace report {

namespace {

// Tolerance in mm for comparing heights and positions, so a band that fits except for rounding
// stays on the page.
constexpr double kEpsilon = 1e-6;
// beginPage throws when less than this is left under the title and header while a data or summary
// band still has to be placed.
constexpr double kMinimumRoom = 1.0;  // mm a page body must offer
// The first pass prints [TOTALPAGES] as 0, so at most two further passes try to make the page
// count stable.
constexpr int kMaxPasses = 3;

}  // namespace

Preparer::Preparer(const ReportTemplate& reportTemplate, const RowSource* rows, VariableCallback variables)
    : m_template(reportTemplate), m_rows(rows), m_variables(std::move(variables)) {
    if (m_rows) {
        // Keys are upper-cased so resolve can match references in any case; a later column with
        // the same upper-case name replaces an earlier one.
        for (const QString& column : m_rows->columns()) m_columns.insert(column.toUpper(), column);
    }
}

PreparedReport Preparer::run() {
    PreparedReport report = pass(0);
    if (!m_template.references().contains(QStringLiteral("TOTALPAGES"))) return report;
    // The page count is known only at the end: lay out again with it until it holds.
    for (int i = 1; i < kMaxPasses; ++i) {
        // Example: pass 0 gives 5 pages and pass(5) gives 5 again, so the loop stops. If printing
        // the count pushes a band onto a sixth page, the next pass runs with 6. After kMaxPasses
        // the last result is returned even if the count still moved.
        const int count = report.pageCount();
        report = pass(count);
        if (report.pageCount() == count) break;
    }
    return report;
}

PreparedReport Preparer::pass(int totalPages) {
    // Each pass starts from a blank report and page 0, and m_report is returned by copy.
    m_report = PreparedReport();
    m_report.setTitle(m_template.name);
    m_totalPages = totalPages;
    m_page = 0;
    const int rowCount = m_rows ? m_rows->rowCount() : 0;
    // With no rows m_row is -1, so column and [LINE#] references resolve to an invalid variant.
    m_row = rowCount > 0 ? 0 : -1;
    beginPage();
    if (const Band* master = m_template.band(BandKind::MasterData)) {
        for (int row = 0; row < rowCount; ++row) {
            m_row = row;
            // The isFresh check stops "start new page" from leaving a blank page when the band
            // would already be first on the page.
            if (master->startNewPage && !isFresh()) newPage();
            placeBand(*master);
        }
    }
    // m_row still holds the last row here, so column references in the summary read the last row's
    // values.
    if (const Band* summary = m_template.band(BandKind::ReportSummary)) {
        if (summary->startNewPage && !isFresh()) newPage();
        placeBand(*summary);
    }
    finishPage();
    return m_report;
}

QVariant Preparer::resolve(const QString& name) const {
    const QString key = name.toUpper();
    // Built-ins are checked before columns and variables, so neither can override them. [DATE] and
    // [TIME] come last, so a column or variable with either name wins.
    if (key == QLatin1String("PAGE#")) return m_page;
    if (key == QLatin1String("TOTALPAGES")) return m_totalPages;
    if (key == QLatin1String("LINE#")) return m_row >= 0 ? QVariant(m_row + 1) : QVariant();
    const auto column = m_columns.constFind(key);
    if (column != m_columns.cend()) return m_row >= 0 ? m_rows->value(m_row, *column) : QVariant();
    if (m_variables) {
        // The callback receives the name as written, not upper-cased.
        const QVariant value = m_variables(name);
        if (value.isValid()) return value;
    }
    if (key == QLatin1String("DATE")) return QDate::currentDate();
    if (key == QLatin1String("TIME")) return QTime::currentTime().toString(QStringLiteral("hh:mm"));
    return {};
}

BandImage Preparer::layoutBand(const Band& band) const {
    // The layouter calls back into resolve, so each layout sees the page number and row current at
    // that moment. placeBand relies on this when it lays a moved band out again.
    const BandLayouter layouter([this](const QString& name) { return resolve(name); });
    return layouter.layout(band);
}

void Preparer::beginPage() {
    ++m_page;
    PreparedPage page;
    page.size = m_template.page.size;
    m_report.appendPage(page);
    m_y = 0;
    const double height = m_template.page.contentHeight();
    const Band* footer = m_template.band(BandKind::PageFooter);
    m_footer = footer ? layoutBand(*footer) : BandImage();
    // The footer is laid out anew on every page with its own page number. The body ends where the
    // footer begins.
    m_bodyBottom = height - m_footer.height;
    if (m_page == 1) {
        if (const Band* title = m_template.band(BandKind::ReportTitle)) {
            const BandImage image = layoutBand(*title);
            // A title taller than the room left is force-split, and only the part that fits is
            // kept. qMax keeps the height at 0 or more when the footer leaves negative room.
            put(image.height <= room() ? image : image.split(qMax(0.0, room()), true).first);
        }
    }
    if (const Band* header = m_template.band(BandKind::PageHeader)) {
        const BandImage image = layoutBand(*header);
        put(image.height <= room() ? image : image.split(qMax(0.0, room()), true).first);
    }
    m_freshY = m_y;
    if (room() < kMinimumRoom &&
        (m_template.band(BandKind::MasterData) || m_template.band(BandKind::ReportSummary)))
        throw Error(QStringLiteral("报表的标题、页眉和页脚占满了整页，数据无处打印"));
}

void Preparer::finishPage() {
    // The footer sits at a fixed height above the bottom of the content area, however much of the
    // body was filled.
    const double top = m_template.page.margins.top() + m_bodyBottom;
    for (Primitive primitive : m_footer.primitives) {
        primitive.translate(m_template.page.margins.left(), top);
        m_report.lastPage().primitives.append(primitive);
    }
}

void Preparer::newPage() {
    finishPage();
    beginPage();
}

bool Preparer::isFresh() const {
    // True while nothing has been put below the header and title.
    return m_y <= m_freshY + kEpsilon;
}

void Preparer::placeBand(const Band& band) {
    BandImage image = layoutBand(band);
    for (;;) {
        if (image.height <= room() + kEpsilon) {
            put(image);
            return;
        }
        // On a page that already holds something, the band is split only when keepTogether is off
        // and a non-forced split yields a non-empty first part. Otherwise the whole band moves to
        // the next page.
        if (!isFresh()) {
            const bool splitHere = !band.keepTogether && !image.split(room(), false).first.isEmpty();
            if (!splitHere) {
                // The whole band goes to the next page, laid out anew for its page number.
                newPage();
                image = layoutBand(band);
                continue;
            }
        }
        auto parts = image.split(room(), false);
        // If no natural break fits, the split is forced so each loop still makes progress.
        // Example: room 50, band 120: about 50 go here and the rest is tried on the next page.
        if (parts.first.isEmpty()) parts = image.split(room(), true);
        put(parts.first);
        newPage();
        // The remainder keeps its layout from the earlier page, unlike a moved band, which is laid
        // out again.
        image = parts.second;
    }
}

void Preparer::put(const BandImage& image) {
    const double left = m_template.page.margins.left();
    // Primitives are moved from band-relative to page coordinates: the left margin across, and the
    // top margin plus the cursor down.
    const double top = m_template.page.margins.top() + m_y;
    QList<Primitive>& primitives = m_report.lastPage().primitives;
    for (Primitive primitive : image.primitives) {
        primitive.translate(left, top);
        primitives.append(primitive);
    }
    m_y += image.height;
}

}  // namespace report
