// 使用模板: the marked lines of the open template join the prescription being written in
// the prescription window, in the group of its current line, with new line numbers.
#include <QComboBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStringList>
#include <exception>

#include "db/DataSet.h"
#include "db/DataSource.h"
#include "db/Query.h"
#include "db/Quote.h"
#include "platform/UserError.h"
#include "prescription/TForm_CFLR.h"
#include "templates/TForm_CFMB.h"
#include "ui/Guard.h"
#include "ui/Messages.h"

// With no template chosen the user is told so; with no line marked the prescription is left
// as it is. A failure is reported and keeps the window open; the lines inserted before it
// stay inserted.
void TForm_CFMB::ADVTB4Click() {
    if (!ADO_CFMBMX->isActive()) {
        ui::showInfo(QStringLiteral("还没有选择模板。\r请先在模板列表中单击要使用的模板。"));
        return;
    }
    const QList<Line> lines = markedLines();
    if (!lines.isEmpty()) {
        try {
            insertLines(lines);
        } catch (...) {
            ui::showInfo(QStringLiteral("使用处方模板失败！\r") + ui::currentExceptionText());
            return;
        }
    }
    close();
}

QList<TForm_CFMB::Line> TForm_CFMB::markedLines() {
    QList<Line> lines;
    auto text = [this](const char* name) {
        return ADO_CFMBMX->fieldByName(QString::fromLatin1(name)).asString();
    };
    auto number = [this](const char* name) {
        return ADO_CFMBMX->fieldByName(QString::fromLatin1(name)).asFloat();
    };
    for (ADO_CFMBMX->first(); !ADO_CFMBMX->eof(); ADO_CFMBMX->next()) {
        if (!ADO_CFMBMX->fieldByName(QStringLiteral("SELFLAG")).asBoolean()) continue;
        lines.append({text("CFLR"), text("GG"), text("YYFS"), text("ZXPL"), text("JLDW"), text("ZYFS"),
                      text("SLDW").trimmed(), number("YCJL"), number("SL"), number("LSDJ"), number("JE")});
    }
    return lines;
}

// The catalogue's category of each drug name, so that a herb inserted from a template is
// computed as a herb. Names the catalogue does not hold are left out.
QHash<QString, QString> TForm_CFMB::categoriesOf(const QList<Line>& lines) {
    QStringList names;
    for (const Line& line : lines)
        if (!line.cflr.isEmpty() && !names.contains(line.cflr)) names.append(line.cflr);
    QHash<QString, QString> categories;
    if (names.isEmpty()) return categories;
    QStringList quoted;
    for (const QString& name : names) quoted.append(db::quote(name));
    const auto catalogue = db::openQuery(QStringLiteral("SELECT YPMC,YPFL FROM MZ_MZYF WHERE YPMC IN (") +
                                         quoted.join(u',') + u')');
    for (catalogue->first(); !catalogue->eof(); catalogue->next()) {
        const QString name = catalogue->fieldByName(QStringLiteral("YPMC")).asString();
        if (!categories.contains(name))
            categories.insert(name, catalogue->fieldByName(QStringLiteral("YPFL")).asString());
    }
    return categories;
}

// A blank current line takes the first template line and keeps its own number; every
// other line is appended with the next number, so numbers stay unique and the counter
// never goes down. Quantities and amounts are the template's: the prescription window's
// working-out of a line is off while the lines go in.
void TForm_CFMB::insertLines(const QList<Line>& lines) {
    if (!Form_CFLR) throw platform::UserError(QStringLiteral("处方录入窗口没有打开"));
    const QHash<QString, QString> categories = categoriesOf(lines);
    db::DataSet* prescription = Form_CFLR->ADO_CFLR;
    db::DataSource* source = Form_CFLR->DataSource_CFLR;
    if (source) source->setUpdateDataEnabled(false);
    const auto computeAgain = qScopeGuard([source] {
        if (source) source->setUpdateDataEnabled(true);
    });
    for (const Line& line : lines) {
        prescription->edit();
        CurMAINFZH = prescription->fieldByName(QStringLiteral("MAINFZH")).asInteger();
        const bool blank = prescription->fieldByName(QStringLiteral("CFLR")).asString().trimmed().isEmpty();
        const db::Field ownNumber = prescription->fieldByName(QStringLiteral("SUBFZH"));
        int number = 0;
        if (blank && !ownNumber.isNull()) {
            number = ownNumber.asInteger();
        } else {
            number = ++CurSUBFZH;
            if (!blank) prescription->append();
        }
        writeLine(line, number, categories);
    }
    prescription->post();  // held in the prescription window until it is saved
}

void TForm_CFMB::writeLine(const Line& line, int number, const QHash<QString, QString>& categories) {
    TForm_CFLR* window = Form_CFLR;
    db::DataSet* prescription = window->ADO_CFLR;
    auto text = [prescription](const char* name, const QString& value) {
        prescription->fieldByName(QString::fromLatin1(name)).setAsString(value);
    };
    auto real = [prescription](const char* name, double value) {
        prescription->fieldByName(QString::fromLatin1(name)).setAsFloat(value);
    };
    text("MZCFH", window->Edit14->text().trimmed());
    text("MZNAME", window->Edit1->text());
    text("MZSEX", window->ComboBox1->currentText());
    text("MZAGEONE", window->Edit2->text());
    text("MZAGETWO", window->Edit13->text().trimmed().isEmpty() ? QString() : window->Edit13->text());
    text("MZWEIGHT", window->Edit10->text());
    text("MZADDRESS", window->Edit11->text());
    text("MZTEL", window->Edit12->text());
    text("MZDIAGNOSIS", window->Edit7->text());
    prescription->fieldByName(QStringLiteral("MAINFZH")).setAsInteger(CurMAINFZH);
    prescription->fieldByName(QStringLiteral("SUBFZH")).setAsInteger(number);
    text("CFLR", line.cflr);
    text("GG", line.gg);
    text("YYFS", line.yyfs);
    text("ZXPL", line.zxpl);
    text("JLDW", line.jldw);
    text("ZYFS", line.zyfs);
    text("SLDW", line.sldw);
    real("YCJL", line.ycjl);
    real("SL", line.sl);
    real("LSDJ", line.lsdj);
    real("JE", line.je);
    const auto category = categories.constFind(line.cflr);
    if (category != categories.constEnd()) text("YPFL", *category);
}
