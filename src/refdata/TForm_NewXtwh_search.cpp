// The search bars of the drug and charge-item tables: filters over the rows already read.
#include <QLineEdit>
#include <QSignalBlocker>

#include "db/DataSet.h"
#include "db/Quote.h"
#include "refdata/TForm_NewXtwh.h"
#include "ui/DataGrid.h"

namespace {

// Drugs whose name or alias contains the text, or whose code, pinyin or user code begins
// with it. The text is carried as a filter literal, so an apostrophe matches itself.
QString drugFilter(const QString& text) {
    const QString t = db::quoteFilter(text);
    return QStringLiteral("药品名称 LIKE '%") + t + QStringLiteral("%'") + QStringLiteral(" or 代码 LIKE '") +
           t + QStringLiteral("%'") + QStringLiteral(" or 拼音码 LIKE '") + t + QStringLiteral("%'") +
           QStringLiteral(" or 自定义码 LIKE '") + t + QStringLiteral("%'") +
           QStringLiteral(" or 药品别名 LIKE '%") + t + QStringLiteral("%'");
}

// Charge items whose name or code contains the text, or whose pinyin or user code begins with it.
QString chargeItemFilter(const QString& text) {
    const QString t = db::quoteFilter(text);
    return QStringLiteral("收费项目 LIKE '%") + t + QStringLiteral("%'  ") +
           QStringLiteral(" or 拼音码 LIKE '") + t + QStringLiteral("%'  ") +
           QStringLiteral(" or 自定义码 LIKE '") + t + QStringLiteral("%'  ") +
           QStringLiteral(" or 收费代码 LIKE '%") + t + QStringLiteral("%' ");
}

}  // namespace

void TForm_NewXtwh::Edit51Change() {
    search(Edit51, drugFilter);
}

void TForm_NewXtwh::Edit53Change() {
    search(Edit53, chargeItemFilter);
}

// Blanks alone switch the filter off and empty the box; any other text, untrimmed, filters.
void TForm_NewXtwh::search(QLineEdit* edit, QString (*filterOf)(const QString&)) {
    if (!ADO_Xtwh->isActive()) return;
    const QString text = edit->text();
    if (text.trimmed().isEmpty()) {
        ADO_Xtwh->setFiltered(false);
        if (!text.isEmpty()) {
            const QSignalBlocker blocker(edit);
            edit->clear();
        }
        return;
    }
    // A new expression on a filtered set applies at once: the rows are sifted once per keystroke.
    ADO_Xtwh->setFilter(filterOf(text));
    if (!ADO_Xtwh->filtered()) ADO_Xtwh->setFiltered(true);
}

// A click on a column title steps its order (ascending, then descending, and back) and
// sorts the rows by it; the other titles lose their markers.
void TForm_NewXtwh::DBGridEh1TitleBtnClick(const QString& field) {
    DBGridEh1->sortByTitle(field);
}
