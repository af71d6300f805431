#include "report/Designer.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QSplitter>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/UserError.h"
#include "report/CsvReader.h"
#include "report/Error.h"
#include "report/Fonts.h"
#include "report/Report.h"
#include "report/SampleData.h"
#include "report/TemplateError.h"
#include "report/TemplateParser.h"

namespace report {

namespace {

constexpr int kRefreshDelayMs = 400;
const QString kTemplateFilter = QStringLiteral("报表模板 (*.rmf *.RMF)");

QString objectCaption(const ReportObject& object) {
    switch (object.kind) {
        case ObjectKind::Text: {
            QString text = object.text.simplified();
            if (text.size() > 24) text = text.left(23) + QStringLiteral("…");
            return QStringLiteral("文本  %1").arg(text);
        }
        case ObjectKind::Line:
            return QStringLiteral("线");
        case ObjectKind::Rect:
            return QStringLiteral("矩形");
        case ObjectKind::Image:
            return QStringLiteral("图像");
    }
    return {};
}

QString mm(double value) {
    return QString::number(value, 'g', 5);
}

}  // namespace

Designer::Designer(QWidget* parent) : QDialog(parent) {
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1280, 800);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    buildToolBar(layout);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    m_outline = new QTreeWidget(splitter);
    m_outline->setHeaderLabels({QStringLiteral("大纲"), QStringLiteral("行")});
    m_outline->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_outline->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_outline->header()->setStretchLastSection(false);
    m_editor = new QPlainTextEdit(splitter);
    QFont mono(QStringLiteral("WenQuanYi Micro Hei Mono"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSize(10);
    m_editor->setFont(mono);
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_editor->setTabStopDistance(QFontMetricsF(mono).horizontalAdvance(QLatin1Char(' ')) * 2);
    m_preview = new Preview(splitter);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 5);
    splitter->setStretchFactor(2, 4);
    splitter->setSizes({300, 520, 460});
    layout->addWidget(splitter, 1);

    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setSingleShot(true);
    m_refreshTimer->setInterval(kRefreshDelayMs);
    connect(m_refreshTimer, &QTimer::timeout, this, &Designer::refresh);
    connect(m_editor, &QPlainTextEdit::textChanged, m_refreshTimer, qOverload<>(&QTimer::start));
    connect(m_editor->document(), &QTextDocument::modificationChanged, this, &Designer::updateTitle);
    connect(m_outline, &QTreeWidget::itemClicked, this, &Designer::goToLine);

    setTemplateText(blankTemplate());
}

Designer::~Designer() = default;

QString Designer::blankTemplate() {
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<report version=\"1\" name=\"新报表\">\n"
        "  <page size=\"A5\" orientation=\"portrait\" margins=\"10\"/>\n"
        "  <font family=\"宋体\" size=\"10\"/>\n"
        "  <band kind=\"pageHeader\" height=\"12\">\n"
        "    <text x=\"0\" y=\"0\" width=\"128\" height=\"8\" size=\"15\" bold=\"true\" "
        "align=\"center\">[YYMC]</text>\n"
        "  </band>\n"
        "  <band kind=\"masterData\" height=\"6\" canGrow=\"true\">\n"
        "    <text x=\"0\" y=\"0\" width=\"128\" height=\"6\" canGrow=\"true\">[CFLR] [GG]</text>\n"
        "  </band>\n"
        "  <band kind=\"pageFooter\" height=\"6\">\n"
        "    <text x=\"0\" y=\"0\" width=\"128\" height=\"6\" size=\"8\" align=\"center\">第 [PAGE#] 页 / 共 "
        "[TOTALPAGES] 页</text>\n"
        "  </band>\n"
        "</report>\n");
}

void Designer::buildToolBar(QVBoxLayout* layout) {
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto guardedAction = [this](bool (Designer::*handler)()) {
        return [this, handler] { guarded([&] { (this->*handler)(); }); };
    };
    bar->addAction(QStringLiteral("新建"), this, guardedAction(&Designer::newTemplate));
    bar->addAction(QStringLiteral("打开"), this, guardedAction(&Designer::openTemplate));
    bar->addAction(QStringLiteral("保存"), this, guardedAction(&Designer::save));
    bar->addAction(QStringLiteral("另存为"), this, guardedAction(&Designer::saveAs));
    bar->addSeparator();
    bar->addAction(QStringLiteral("刷新"), this, &Designer::refresh);
    bar->addAction(QStringLiteral("样例数据"), this, guardedAction(&Designer::loadSampleRows));
    bar->addSeparator();
    bar->addAction(QStringLiteral("100%"), this, [this] { m_preview->zoomToActualSize(); });
    bar->addAction(QStringLiteral("整页"), this, [this] { m_preview->zoomToWholePage(); });
    bar->addAction(QStringLiteral("页宽"), this, [this] { m_preview->zoomToPageWidth(); });
    bar->addSeparator();
    bar->addAction(QStringLiteral("首页"), this, [this] { m_preview->firstPage(); });
    bar->addAction(QStringLiteral("上页"), this, [this] { m_preview->previousPage(); });
    bar->addAction(QStringLiteral("下页"), this, [this] { m_preview->nextPage(); });
    bar->addAction(QStringLiteral("末页"), this, [this] { m_preview->lastPage(); });
    layout->addWidget(bar);
}

void Designer::setTemplateText(const QString& text) {
    m_editor->setPlainText(text);
    m_editor->document()->setModified(false);
    m_refreshTimer->stop();
    refresh();
    updateTitle();
}

QString Designer::templateText() const {
    return m_editor->toPlainText();
}

bool Designer::isModified() const {
    return m_editor->document()->isModified();
}

void Designer::setSampleRows(std::shared_ptr<const RowSource> rows) {
    m_sampleRows = std::move(rows);
    refresh();
}

void Designer::setVariables(VariableCallback variables) {
    m_variables = std::move(variables);
    refresh();
}

void Designer::setDialogRunner(Preview::DialogRunner runner) {
    m_runner = runner;
    m_preview->setDialogRunner(std::move(runner));
}

void Designer::openFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("无法打开报表模板 %1：%2").arg(path, file.errorString()));
    m_path = path;
    setTemplateText(QString::fromUtf8(file.readAll()));
}

void Designer::saveFile(const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(templateText().toUtf8()) < 0 || !file.commit())
        throw Error(QStringLiteral("无法保存报表模板 %1：%2").arg(path, file.errorString()));
    m_path = path;
    m_editor->document()->setModified(false);
    updateTitle();
}

void Designer::refresh() {
    m_refreshTimer->stop();
    try {
        Report report;
        report.loadFromData(templateText().toUtf8());
        const ReportTemplate& reportTemplate = report.reportTemplate();
        fillOutline(reportTemplate);
        const MemoryRowSource sample = SampleData::rowsFor(reportTemplate.references());
        report.setRowSource(m_sampleRows ? m_sampleRows.get() : &sample);
        report.setVariables(m_variables ? m_variables : SampleData::variables());
        const int page = m_preview->currentPage();
        m_preview->setReport(report.prepare());
        m_preview->setCurrentPage(page);
        clearError();
        m_status->setText(QStringLiteral("%1：%2 页").arg(reportTemplate.name).arg(m_preview->pageCount()));
    } catch (const TemplateError& error) {
        showError(error.line(), error.message());
    } catch (const Error& error) {
        showError(0, error.message());
    }
}

void Designer::fillOutline(const ReportTemplate& reportTemplate) {
    m_outline->clear();
    const PageSetup& page = reportTemplate.page;
    auto* pageItem =
        new QTreeWidgetItem(m_outline, {QStringLiteral("页面 %1×%2 毫米%3")
                                            .arg(mm(page.size.width()), mm(page.size.height()),
                                                 page.landscape ? QStringLiteral(" 横放") : QString())});
    pageItem->setData(0, Qt::UserRole, 0);
    for (const Band& band : reportTemplate.bands) {
        auto* bandItem = new QTreeWidgetItem(
            m_outline, {QStringLiteral("%1（%2） 高 %3")
                            .arg(bandKindCaption(band.kind), bandKindName(band.kind), mm(band.height)),
                        QString::number(band.sourceLine)});
        bandItem->setData(0, Qt::UserRole, band.sourceLine);
        for (const ReportObject& object : band.objects) {
            auto* item =
                new QTreeWidgetItem(bandItem, {objectCaption(object), QString::number(object.sourceLine)});
            item->setData(0, Qt::UserRole, object.sourceLine);
        }
    }
    m_outline->expandAll();
}

void Designer::showError(int line, const QString& text) {
    m_errorLine = line;
    m_errorText = text;
    m_status->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_status->setText(text);
    QList<QTextEdit::ExtraSelection> marks;
    if (line > 0) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(m_editor->document()->findBlockByNumber(line - 1));
        mark.format.setBackground(QColor(255, 220, 220));
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        marks.append(mark);
    }
    m_editor->setExtraSelections(marks);
}

void Designer::clearError() {
    m_errorLine = 0;
    m_errorText.clear();
    m_status->setStyleSheet(QString());
    m_editor->setExtraSelections({});
}

void Designer::goToLine(QTreeWidgetItem* item) {
    const int line = item->data(0, Qt::UserRole).toInt();
    if (line <= 0) return;
    QTextCursor cursor(m_editor->document()->findBlockByNumber(line - 1));
    m_editor->setTextCursor(cursor);
    m_editor->centerCursor();
    m_editor->setFocus();
}

void Designer::updateTitle() {
    const QString name = m_path.isEmpty() ? QStringLiteral("新报表") : QFileInfo(m_path).fileName();
    setWindowTitle(
        QStringLiteral("报表设计 - %1%2").arg(name, isModified() ? QStringLiteral(" *") : QString()));
}

int Designer::runDialog(QDialog* dialog) const {
    return m_runner ? m_runner(dialog) : dialog->exec();
}

bool Designer::guarded(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const platform::UserError& error) {
        warn(error.message());
    } catch (const std::exception& error) {
        warn(QString::fromUtf8(error.what()));
    }
    return false;
}

void Designer::warn(const QString& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("报表设计"), text, QMessageBox::Ok, this);
    runDialog(&box);
}

bool Designer::maybeSave() {
    if (!isModified()) return true;
    QMessageBox box(QMessageBox::Question, QStringLiteral("报表设计"),
                    QStringLiteral("模板已修改，是否保存？"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    const int answer = runDialog(&box);
    if (answer == QMessageBox::Save) return save();
    return answer == QMessageBox::Discard;
}

bool Designer::newTemplate() {
    if (!maybeSave()) return false;
    m_path.clear();
    setTemplateText(blankTemplate());
    return true;
}

bool Designer::openTemplate() {
    if (!maybeSave()) return false;
    QFileDialog dialog(this, QStringLiteral("打开报表模板"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({kTemplateFilter, QStringLiteral("所有文件 (*)")});
    if (runDialog(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    openFile(dialog.selectedFiles().constFirst());
    return true;
}

bool Designer::save() {
    if (!confirmSaveWithError()) return false;
    if (m_path.isEmpty()) return chooseFileAndSave();
    saveFile(m_path);
    return true;
}

bool Designer::saveAs() {
    return confirmSaveWithError() && chooseFileAndSave();
}

// A template with an error cannot print; saving it is allowed (work in progress), but
// never without the user knowing.
bool Designer::confirmSaveWithError() {
    refresh();
    if (!hasError()) return true;
    QMessageBox box(
        QMessageBox::Warning, QStringLiteral("报表设计"),
        QStringLiteral("模板有错误，这样的模板不能用于打印：\n%1\n\n仍然保存吗？").arg(m_errorText),
        QMessageBox::Save | QMessageBox::Cancel, this);
    box.button(QMessageBox::Save)->setText(QStringLiteral("仍然保存"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("返回修改"));
    box.setDefaultButton(QMessageBox::Cancel);
    return runDialog(&box) == QMessageBox::Save;
}

bool Designer::chooseFileAndSave() {
    QFileDialog dialog(this, QStringLiteral("保存报表模板"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({kTemplateFilter});
    dialog.setDefaultSuffix(QStringLiteral("rmf"));
    if (!m_path.isEmpty()) dialog.selectFile(m_path);
    if (runDialog(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    saveFile(dialog.selectedFiles().constFirst());
    return true;
}

bool Designer::loadSampleRows() {
    QFileDialog dialog(this, QStringLiteral("样例数据（CSV，第一行为列名）"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("CSV 文件 (*.csv)"), QStringLiteral("所有文件 (*)")});
    if (runDialog(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    setSampleRows(std::make_shared<MemoryRowSource>(CsvReader::read(dialog.selectedFiles().constFirst())));
    return true;
}

// A save that fails while closing keeps the designer open with the template unsaved.
void Designer::closeEvent(QCloseEvent* event) {
    bool leave = false;
    guarded([&] { leave = maybeSave(); });
    event->setAccepted(leave);
}

void Designer::reject() {
    bool leave = false;
    guarded([&] { leave = maybeSave(); });
    if (leave) QDialog::reject();
}

}  // namespace report
