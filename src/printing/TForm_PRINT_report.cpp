// The template and report step of both forms: the form's template is fetched from the
// database into its local file, loaded, given the rows and the two variables, prepared
// and shown in the preview.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>

#include "app/TForm_LongIn.h"
#include "db/Base64.h"
#include "db/DataSet.h"
#include "db/Query.h"
#include "db/Quote.h"
#include "prescription/TForm_CFLR.h"
#include "printing/DataSetRowSource.h"
#include "printing/PrintMessages.h"
#include "printing/TForm_PRINT.h"
#include "report/Error.h"
#include "report/Preview.h"
#include "ui/Messages.h"

// Any failure of the step (the template query, the file, a template the engine cannot
// use) ends in the one "Download:010" message; the preview stays empty.
void TForm_PRINT::printForm(const QString& name) {
    m_form = name;
    try {
        const QString file = fetchTemplate(name);
        if (!m_rows || m_rows->isEmpty()) {
            ui::showInfo(printing::messages::noRecords());
            return;
        }
        showReport(file);
    } catch (const std::exception&) {
        RMPreview1->clear();
        ui::showInfo(printing::messages::downloadFailed());
    }
}

// Writes the stored template of that name to its local file, afresh at every print: the
// file holds the decoded bytes, or nothing when the database has no such template.
QString TForm_PRINT::fetchTemplate(const QString& name) {
    const auto stored =
        db::openQuery(u"select * from  MZ_SysFrxPath  where   FrxName="_qs + db::quote(name) + u" "_qs);
    stored->first();
    const QString text =
        stored->isEmpty() ? QString() : stored->fieldByName(QStringLiteral("Frx")).asString();

    const QString file = localTemplateFile(name);
    if (QFile::exists(file) && !QFile::remove(file))
        throw report::Error(QStringLiteral("无法删除报表文件 %1").arg(file));
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    const QByteArray bytes = db::base64Decode(text);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush())
        throw report::Error(QStringLiteral("无法写入报表文件 %1").arg(file));
    return file;
}

void TForm_PRINT::showReport(const QString& file) {
    m_rowSource = std::make_unique<printing::DataSetRowSource>(m_rows.get());
    RMReport1.loadFromFile(file);
    RMReport1.setRowSource(m_rowSource.get());
    RMReport1.setVariables([this](const QString& name) { return RMReport1GetValue(name); });
    RMPreview1->setReport(RMReport1.prepare());
}
