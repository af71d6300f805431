/*
 * Runs the report designer dialog, which keeps an XML template text and a DesignDocument in step.
 * Edits on the page reach documentChanged through the undo stack's indexChanged, which rewrites
 * the editor text with TemplateWriter. Typing in the editor restarts a single-shot timer whose
 * refresh parses the text, replaces the document when it differs, rebuilds the outline and
 * prepares the preview from sample or supplied rows and variables. The m_writingText and
 * m_editingText flags stop these two directions from feeding back into each other. Saves go to a
 * store callback when one is set, or else to a file. Toolbar handlers run through guarded, which
 * turns thrown errors into warning boxes.
 */
#include "report/Designer.h"

#include <QAbstractButton>
#include <QAction>
#include <QPrinter>
#include <QScrollArea>
#include <QTabWidget>
#include <QUndoStack>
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
#include "report/TemplateWriter.h"
#include "report/BackgroundDialog.h"
#include "report/DesignDocument.h"
#include "report/DesignScene.h"
#include "report/DesignView.h"
#include "report/PageSetupDialog.h"
#include "report/PropertyPanel.h"

namespace report {

namespace {

// Every keystroke restarts the timer, so a reparse runs 400 ms after typing stops rather than on
// each character.
constexpr int kRefreshDelayMs = 400;
const QString kTemplateFilter = QStringLiteral("报表模板 (*.rmf *.RMF)");

// Caption for an outline row. Non-text objects show their kind name. A text longer than 24
// characters, after whitespace is collapsed, is cut to 23 characters plus an ellipsis, so a
// 30-character text shows as 24.
QString objectCaption(const ReportObject& object) {
    if (object.kind != ObjectKind::Text) return objectKindName(object.kind);
    QString text = object.text.simplified();
    if (text.size() > 24) text = text.left(23) + QStringLiteral("…");
    return QStringLiteral("文本  %1").arg(text);
}

QString mm(double value) {
    // Up to five significant digits, with no trailing zeros: 210 gives "210", 148.5 gives "148.5"
    // and 12.34567 gives "12.346".
    return QString::number(value, 'g', 5);
}

}  // namespace

Designer::Designer(QWidget* parent) : QDialog(parent) {
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1280, 800);
    m_document = new DesignDocument(this);
    // The scene is built on the document, so the document must exist first.
    m_scene = new DesignScene(m_document, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    buildToolBar(layout);

    // The tab builders create m_view, m_properties, m_editor, m_outline and m_preview, which the
    // connections below use. They must therefore run first.
    m_tabs = new QTabWidget(this);
    m_tabs->addTab(buildDesignTab(), QStringLiteral("设计"));
    m_tabs->addTab(buildPreviewTab(), QStringLiteral("预览"));
    m_tabs->addTab(buildXmlTab(), QStringLiteral("高级（XML）"));
    layout->addWidget(m_tabs, 1);

    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setSingleShot(true);
    m_refreshTimer->setInterval(kRefreshDelayMs);
    connect(m_refreshTimer, &QTimer::timeout, this, &Designer::refresh);
    // Text written by code sets m_writingText and so schedules no reparse; only typing does.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_writingText) m_refreshTimer->start();
    });
    // Keeps the " *" in the title in step with the editor's modified flag.
    connect(m_editor->document(), &QTextDocument::modificationChanged, this, &Designer::updateTitle);
    connect(m_outline, &QTreeWidget::itemClicked, this, &Designer::goToLine);
    // After the stack's index moved, so that the text knows whether it is back where it was saved.
    connect(m_document->undoStack(), &QUndoStack::indexChanged, this, &Designer::documentChanged);
    connect(m_properties, &PropertyPanel::problem, this, &Designer::warn);
    // A tab switch with a reparse still pending runs it at once, so the other tab shows the latest
    // typing.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        if (m_refreshTimer->isActive()) refresh();
    });

    setTemplateText(blankTemplate());
    // Deferred to the event loop rather than run while the widgets are still being built, so the
    // fit reads the viewport size at that later time.
    QTimer::singleShot(0, m_view, &DesignView::zoomToPageWidth);
}

// The view and the panel go before the scene and the document they show.
Designer::~Designer() {
    // Stops indexChanged, raised while the document's undo stack is torn down, from calling
    // documentChanged on a Designer being destroyed.
    m_document->undoStack()->disconnect(this);
    delete m_tabs;
}

// A5 portrait with 10 mm margins. The text objects are 128 mm wide, the paper's 148 mm less both
// margins.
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
    // Wraps a bool-returning member into a slot that runs it under guarded and drops its result.
    const auto guardedAction = [this](bool (Designer::*handler)()) {
        return [this, handler] { guarded([&] { (this->*handler)(); }); };
    };
    bar->addAction(QStringLiteral("新建"), this, guardedAction(&Designer::newTemplate));
    bar->addAction(QStringLiteral("打开"), this, guardedAction(&Designer::openTemplate));
    bar->addAction(QStringLiteral("保存"), this, guardedAction(&Designer::save));
    bar->addAction(QStringLiteral("另存为"), this, guardedAction(&Designer::saveAs));
    bar->addSeparator();
    bar->addAction(QStringLiteral("页面设置"), this, guardedAction(&Designer::pageSetup));
    bar->addAction(QStringLiteral("背景图片"), this, guardedAction(&Designer::backgroundPicture));
    bar->addSeparator();
    // Not guarded: refresh catches its own template errors and shows them in the status line.
    bar->addAction(QStringLiteral("刷新"), this, &Designer::refresh);
    bar->addAction(QStringLiteral("样例数据"), this, guardedAction(&Designer::loadSampleRows));
    bar->addAction(QStringLiteral("打印测试页"), this, guardedAction(&Designer::printTestPage));
    layout->addWidget(bar);
}

QAction* Designer::addShortcutAction(QToolBar* bar, const QString& text, const QList<QKeySequence>& keys,
                                     const std::function<void()>& handler) {
    // Added to the design tab with a WidgetWithChildrenShortcut context, so keys such as Ctrl+C
    // act only while focus is inside that tab and not in the XML editor.
    QAction* action = bar->addAction(text, this, [this, handler] { guarded(handler); });
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_designTab->addAction(action);
    return action;
}

QWidget* Designer::buildDesignTab() {
    m_designTab = new QWidget(this);
    auto* layout = new QVBoxLayout(m_designTab);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(m_designTab);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* undo = addShortcutAction(bar, QStringLiteral("撤销"), {QKeySequence::Undo}, [this] { m_document->undoStack()->undo(); });
    QAction* redo = addShortcutAction(bar, QStringLiteral("重做"), {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
                                      [this] { m_document->undoStack()->redo(); });
    // The buttons follow the stack from here on. They start disabled because these signals fire
    // only on a change.
    connect(m_document->undoStack(), &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(m_document->undoStack(), &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    undo->setEnabled(false);
    redo->setEnabled(false);
    bar->addSeparator();
    bar->addAction(QStringLiteral("插入文本"), this, [this] { guarded([this] { insertObject(ObjectKind::Text); }); });
    bar->addAction(QStringLiteral("插入线"), this, [this] { guarded([this] { insertObject(ObjectKind::Line); }); });
    bar->addAction(QStringLiteral("插入矩形"), this, [this] { guarded([this] { insertObject(ObjectKind::Rect); }); });
    bar->addAction(QStringLiteral("插入图像"), this, [this] { guarded([this] { insertObject(ObjectKind::Image); }); });
    bar->addSeparator();
    addShortcutAction(bar, QStringLiteral("复制"), {QKeySequence::Copy}, [this] { copySelection(); });
    addShortcutAction(bar, QStringLiteral("粘贴"), {QKeySequence::Paste}, [this] { paste(); });
    addShortcutAction(bar, QStringLiteral("删除"), {QKeySequence::Delete}, [this] { deleteSelection(); });
    bar->addSeparator();
    const std::pair<const char*, Alignment> aligns[] = {
        {"左对齐", Alignment::Left},   {"右对齐", Alignment::Right},    {"顶对齐", Alignment::Top},
        {"底对齐", Alignment::Bottom}, {"同宽", Alignment::SameWidth}, {"同高", Alignment::SameHeight}};
    for (const auto& [text, alignment] : aligns) {
        // A named copy for the capture, since C++17 lambdas cannot capture structured bindings.
        const Alignment chosen = alignment;
        bar->addAction(QString::fromUtf8(text), this, [this, chosen] { alignSelection(chosen); });
    }
    bar->addSeparator();
    QAction* grid = bar->addAction(QStringLiteral("网格"));
    grid->setCheckable(true);
    // Checked to match the scene's defaults, where grid display and snapping start on.
    grid->setChecked(true);
    connect(grid, &QAction::toggled, m_scene, &DesignScene::setShowGrid);
    QAction* snap = bar->addAction(QStringLiteral("吸附"));
    snap->setCheckable(true);
    snap->setChecked(true);
    snap->setToolTip(QStringLiteral("拖动时按网格（1 毫米）对齐；关掉后按 0.1 毫米"));
    connect(snap, &QAction::toggled, m_scene, &DesignScene::setSnapToGrid);
    bar->addSeparator();
    layout->addWidget(bar);

    auto* splitter = new QSplitter(Qt::Horizontal, m_designTab);
    // Stretch factor 1 on index 0 gives any extra width to the view, not the property panel.
    m_view = new DesignView(m_scene, splitter);
    auto* scroll = new QScrollArea(splitter);
    scroll->setWidgetResizable(true);
    m_properties = new PropertyPanel(m_scene, scroll);
    scroll->setWidget(m_properties);
    splitter->setStretchFactor(0, 1);
    splitter->setSizes({900, 320});
    layout->addWidget(splitter, 1);
    // Added only once m_view exists, so these zoom buttons come last on the bar.
    bar->addAction(QStringLiteral("整页"), m_view, &DesignView::zoomToWholePage);
    bar->addAction(QStringLiteral("页宽"), m_view, &DesignView::zoomToPageWidth);
    bar->addAction(QStringLiteral("100%"), m_view, &DesignView::zoomToActualSize);
    return m_designTab;
}

QWidget* Designer::buildPreviewTab() {
    auto* tab = new QWidget(this);
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(tab);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The preview owns its zoom and paging; these buttons only forward to it.
    m_preview = new Preview(tab);
    bar->addAction(QStringLiteral("100%"), this, [this] { m_preview->zoomToActualSize(); });
    bar->addAction(QStringLiteral("整页"), this, [this] { m_preview->zoomToWholePage(); });
    bar->addAction(QStringLiteral("页宽"), this, [this] { m_preview->zoomToPageWidth(); });
    bar->addSeparator();
    bar->addAction(QStringLiteral("首页"), this, [this] { m_preview->firstPage(); });
    bar->addAction(QStringLiteral("上页"), this, [this] { m_preview->previousPage(); });
    bar->addAction(QStringLiteral("下页"), this, [this] { m_preview->nextPage(); });
    bar->addAction(QStringLiteral("末页"), this, [this] { m_preview->lastPage(); });
    layout->addWidget(bar);
    layout->addWidget(m_preview, 1);
    return tab;
}

QWidget* Designer::buildXmlTab() {
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    m_outline = new QTreeWidget(splitter);
    m_outline->setHeaderLabels({QStringLiteral("大纲"), QStringLiteral("行")});
    m_outline->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_outline->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_outline->header()->setStretchLastSection(false);
    m_editor = new QPlainTextEdit(splitter);
    QFont mono(QStringLiteral("WenQuanYi Micro Hei Mono"));
    // The monospace style hint lets Qt substitute a fixed-width font when the named family is
    // missing.
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSize(10);
    m_editor->setFont(mono);
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A tab advances as far as two spaces.
    m_editor->setTabStopDistance(QFontMetricsF(mono).horizontalAdvance(QLatin1Char(' ')) * 2);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 5);
    splitter->setSizes({320, 900});
    return splitter;
}

// A fresh text (a file opened): the page shows it and the undo history starts again.
void Designer::setTemplateText(const QString& text) {
    // The text exactly as loaded, comments and layout included, which documentChanged puts back
    // when the undo stack returns to its clean index.
    m_cleanText = text;
    // Keeps this setPlainText from starting the reparse timer.
    m_writingText = true;
    m_editor->setPlainText(text);
    m_writingText = false;
    // Set after the text is replaced, so a freshly loaded template shows as unmodified.
    m_editor->document()->setModified(false);
    // Drops any reparse still pending from typing in the previous text.
    m_refreshTimer->stop();
    try {
        const ReportTemplate parsed = TemplateParser::parse(text.toUtf8());
        // documentChanged ignores stack signals raised while the document is reset, so the loaded
        // text is not replaced by the writer's output.
        m_editingText = true;
        m_document->reset(parsed);
        m_editingText = false;
    } catch (const Error&) {
        // refresh() shows the error; the page keeps the last good template.
    }
    // Parses once more for the outline, the preview and, when parsing failed, the error mark.
    refresh();
    updateTitle();
}

// An edit on the page: the XML text is written anew from the template.
void Designer::documentChanged() {
    // The change came from the text itself, so writing the text again would undo the user's
    // typing.
    if (m_editingText) return;
    // Back at the last opened or saved state, the text is that state's own, comments and all.
    const bool clean = m_document->undoStack()->isClean();
    m_writingText = true;
    // After an edit and an undo back to the last save, the editor gets m_cleanText and the
    // modified flag is cleared, so the asterisk goes.
    m_editor->setPlainText(clean ? m_cleanText : QString::fromUtf8(TemplateWriter::write(m_document->reportTemplate())));
    m_editor->document()->setModified(!clean);
    m_writingText = false;
    refresh();
}

void Designer::markSaved() {
    // The current text becomes the clean text, and undoing back to this stack index restores it.
    m_cleanText = templateText();
    m_document->undoStack()->setClean();
    m_editor->document()->setModified(false);
    updateTitle();
}

void Designer::setStoreHandler(const QString& name, StoreHandler store) {
    m_storeName = name;
    // With a store set, save() passes the text to it instead of writing a file, and the title
    // shows m_storeName.
    m_store = std::move(store);
    updateTitle();
}

QString Designer::templateText() const {
    return m_editor->toPlainText();
}

bool Designer::isModified() const {
    return m_editor->document()->isModified();
}

void Designer::setSampleRows(std::shared_ptr<const RowSource> rows) {
    // A null source makes refresh fall back to sample rows built from the template's references.
    m_sampleRows = std::move(rows);
    refresh();
}

void Designer::setVariables(VariableCallback variables) {
    m_variables = std::move(variables);
    refresh();
}

void Designer::setDialogRunner(Preview::DialogRunner runner) {
    // Kept for this dialog's own boxes and choosers, and also handed to the preview.
    m_runner = runner;
    m_preview->setDialogRunner(std::move(runner));
}

void Designer::openFile(const QString& path) {
    QFile file(path);
    // Thrown errors reach the user through guarded when the open came from the toolbar.
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("无法打开报表模板 %1：%2").arg(path, file.errorString()));
    // Set only after the file opened, so a failed open keeps the previous path.
    m_path = path;
    setTemplateText(QString::fromUtf8(file.readAll()));
}

void Designer::saveFile(const QString& path) {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves the old file as it was.
    QSaveFile file(path);
    // Any failing step throws; write returns a negative count on error.
    if (!file.open(QIODevice::WriteOnly) || file.write(templateText().toUtf8()) < 0 || !file.commit())
        throw Error(QStringLiteral("无法保存报表模板 %1：%2").arg(path, file.errorString()));
    m_path = path;
    markSaved();
}

void Designer::refresh() {
    // Cancels the pending timed call, since this call already covers it.
    m_refreshTimer->stop();
    try {
        Report report;
        // Parsed from the editor text, not the document, so the preview shows exactly what would
        // be saved.
        report.loadFromData(templateText().toUtf8());
        const ReportTemplate& reportTemplate = report.reportTemplate();
        fillOutline(reportTemplate);
        // The page follows a text typed in the XML tab.
        if (!m_writingText && TemplateWriter::write(reportTemplate) != TemplateWriter::write(m_document->reportTemplate())) {
            m_editingText = true;
            m_document->replace(QStringLiteral("编辑 XML"), reportTemplate);
            m_editingText = false;
        }
        // Built in every case, but used only when no sample rows were supplied.
        const MemoryRowSource sample = SampleData::rowsFor(reportTemplate.references());
        // The report points at the local sample, so it must be prepared before this block ends, as
        // it is below.
        report.setRowSource(m_sampleRows ? m_sampleRows.get() : &sample);
        // The property panel offers the column names of whichever source is in use.
        m_properties->setColumns(report.rowSource()->columns());
        report.setVariables(m_variables ? m_variables : SampleData::variables());
        // The page shown before is restored after the new report is set.
        const int page = m_preview->currentPage();
        m_preview->setReport(report.prepare());
        m_preview->setCurrentPage(page);
        clearError();
        m_status->setText(QStringLiteral("%1：%2 页").arg(reportTemplate.name).arg(m_preview->pageCount()));
    } catch (const TemplateError& error) {
        // Only a TemplateError carries a line to mark. Other errors pass 0 and mark none. The
        // document and preview keep their last good state.
        showError(error.line(), error.message());
    } catch (const Error& error) {
        showError(0, error.message());
    }
}

// One node for the page, one per band and one child per object. Each stores its source line under
// Qt::UserRole, which goToLine reads.
void Designer::fillOutline(const ReportTemplate& reportTemplate) {
    m_outline->clear();
    const PageSetup& page = reportTemplate.page;
    auto* pageItem =
        new QTreeWidgetItem(m_outline, {QStringLiteral("页面 %1×%2 毫米%3")
                                            .arg(mm(page.size.width()), mm(page.size.height()),
                                                 page.landscape ? QStringLiteral(" 横放") : QString())});
    // 0 marks a row with no line, which goToLine ignores.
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
    // Kept for hasError and for the text quoted in confirmSaveWithError.
    m_errorLine = line;
    m_errorText = text;
    m_status->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_status->setText(text);
    QList<QTextEdit::ExtraSelection> marks;
    // Lines are 1-based and text blocks 0-based, hence line - 1. The highlight spans the full
    // width of the line.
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
    // The page row stores 0 and is ignored.
    if (line <= 0) return;
    QTextCursor cursor(m_editor->document()->findBlockByNumber(line - 1));
    m_editor->setTextCursor(cursor);
    m_editor->centerCursor();
    m_editor->setFocus();
}

void Designer::updateTitle() {
    QString name = m_path.isEmpty() ? QStringLiteral("新报表") : QFileInfo(m_path).fileName();
    // A store handler overrides the file name, because then the template is saved through it.
    if (m_store) name = QStringLiteral("%1（数据库）").arg(m_storeName);
    setWindowTitle(
        QStringLiteral("报表设计 - %1%2").arg(name, isModified() ? QStringLiteral(" *") : QString()));
}

int Designer::runDialog(QDialog* dialog) const {
    // Lets the embedding code run dialogs its own way; otherwise they run modally with exec.
    return m_runner ? m_runner(dialog) : dialog->exec();
}

// Returns false after showing a warning. Only UserError and std::exception are caught, and
// UserError is tried first so its own message is shown. Other exception types propagate.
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
    // An unmodified template may be left without asking.
    if (!isModified()) return true;
    QMessageBox box(QMessageBox::Question, QStringLiteral("报表设计"),
                    QStringLiteral("模板已修改，是否保存？"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    const int answer = runDialog(&box);
    // The answer is save's own result, so a cancelled chooser or declined save keeps the template
    // open. Cancel, or closing the box, also returns false.
    if (answer == QMessageBox::Save) return save();
    return answer == QMessageBox::Discard;
}

bool Designer::newTemplate() {
    if (!maybeSave()) return false;
    // Cleared so the next save asks for a file name.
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
    // A cancelled chooser returns false and changes nothing.
    if (runDialog(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    openFile(dialog.selectedFiles().constFirst());
    return true;
}

bool Designer::save() {
    // A store takes precedence over files, and this path skips the error confirmation below.
    if (m_store) {
        // The store checks the text and asks before replacing the stored template.
        if (!m_store(templateText().toUtf8())) return false;
        markSaved();
        return true;
    }
    if (!confirmSaveWithError()) return false;
    // A template never saved to a file goes to the file chooser.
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
    // Reparses first, so the error check sees the current text and not the result of an older
    // parse.
    refresh();
    if (!hasError()) return true;
    QMessageBox box(
        QMessageBox::Warning, QStringLiteral("报表设计"),
        QStringLiteral("模板有错误，这样的模板不能用于打印：\n%1\n\n仍然保存吗？").arg(m_errorText),
        QMessageBox::Save | QMessageBox::Cancel, this);
    box.button(QMessageBox::Save)->setText(QStringLiteral("仍然保存"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("返回修改"));
    // Cancel is the default, so Enter returns to editing.
    box.setDefaultButton(QMessageBox::Cancel);
    return runDialog(&box) == QMessageBox::Save;
}

bool Designer::chooseFileAndSave() {
    QFileDialog dialog(this, QStringLiteral("保存报表模板"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({kTemplateFilter});
    dialog.setDefaultSuffix(QStringLiteral("rmf"));
    // Starts the chooser at the current file, if there is one.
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
    // Reader errors propagate to guarded; the sample rows change only on success.
    setSampleRows(std::make_shared<MemoryRowSource>(CsvReader::read(dialog.selectedFiles().constFirst())));
    return true;
}

// A save that fails while closing keeps the designer open with the template unsaved.
void Designer::closeEvent(QCloseEvent* event) {
    // Starts false, so a throwing save or prompt keeps the window open.
    bool leave = false;
    guarded([&] { leave = maybeSave(); });
    event->setAccepted(leave);
}

void Designer::reject() {
    // The same rule for Esc and other rejects: the dialog closes only when maybeSave agrees.
    bool leave = false;
    guarded([&] { leave = maybeSave(); });
    if (leave) QDialog::reject();
}

bool Designer::pageSetup() {
    // The dialog starts from the current page setup, and the result is applied through the
    // document's edit under that label.
    PageSetupDialog dialog(m_document->reportTemplate().page, this);
    if (runDialog(&dialog) != QDialog::Accepted) return false;
    const PageSetup page = dialog.pageSetup();
    m_document->edit(QStringLiteral("页面设置"), [page](ReportTemplate& t) { t.page = page; });
    return true;
}

QString Designer::chooseImageFile() {
    QFileDialog dialog(this, QStringLiteral("选择图片"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("图片 (*.png *.jpg *.jpeg *.PNG *.JPG *.JPEG)"), QStringLiteral("所有文件 (*)")});
    if (runDialog(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

bool Designer::backgroundPicture() {
    // The image chooser is passed in as a callback, so that dialog's file chooser also runs
    // through runDialog.
    BackgroundDialog dialog(m_document->reportTemplate().background, [this] { return chooseImageFile(); }, this);
    if (runDialog(&dialog) != QDialog::Accepted) return false;
    const BackgroundPicture picture = dialog.picture();
    m_document->edit(QStringLiteral("背景图片"), [picture](ReportTemplate& t) { t.background = picture; });
    return true;
}

bool Designer::printTestPage() {
    // Reparses first, so the test page shows the text as it stands now.
    refresh();
    return m_preview->print();
}

// A new object goes to the top-left corner of the band last clicked (the master data band
// when none was), and is selected.
void Designer::insertObject(ObjectKind kind) {
    const ReportTemplate& t = m_document->reportTemplate();
    if (t.bands.isEmpty()) throw Error(QStringLiteral("报表中没有数据带，无处放置对象。"));
    int band = m_scene->currentBand();
    // Falls back to the last master data band, or to band 0 when there is none. With header,
    // master data and footer bands this picks 1.
    if (band < 0 || band >= t.bands.size()) {
        band = 0;
        for (int b = 0; b < t.bands.size(); ++b)
            if (t.bands.at(b).kind == BandKind::MasterData) band = b;
    }
    ReportObject object;
    object.kind = kind;
    object.font = t.defaultFont;
    switch (kind) {
        case ObjectKind::Text:
            object.rect = QRectF(0, 0, 30, 6);
            object.text = QStringLiteral("文本");
            break;
        case ObjectKind::Line:
            object.line = QLineF(0, 0, 30, 0);
            // The line's bounding rect spans its two end points, here 30×0 mm.
            object.rect = QRectF(object.line.p1(), object.line.p2());
            break;
        case ObjectKind::Rect:
            object.rect = QRectF(0, 0, 30, 10);
            break;
        case ObjectKind::Image: {
            const QString path = chooseImageFile();
            // A cancelled chooser inserts nothing and raises no error.
            if (path.isEmpty()) return;
            if (!object.image.load(path))
                throw Error(QStringLiteral("无法读取图片 %1（应为 PNG 或 JPEG 文件）").arg(path));
            object.rect = QRectF(0, 0, 20, 20);
            break;
        }
    }
    // Taken before the edit: the object is appended, so its index is the old count. A band holding
    // 3 objects gives ref {band, 3}.
    const int index = static_cast<int>(t.bands.at(band).objects.size());
    m_document->edit(QStringLiteral("插入对象"), [band, object](ReportTemplate& t) { t.bands[band].objects.append(object); });
    // Later inserts and pastes go to the same band.
    m_scene->setCurrentBand(band);
    m_scene->select({{band, index}});
}

void Designer::copySelection() {
    // A list of object copies held by the designer, not the system clipboard, so later edits leave
    // the copied objects unchanged.
    m_clipboard.clear();
    for (const ObjectRef& ref : m_scene->selectedRefs()) m_clipboard.append(m_document->object(ref));
}

// Pasted objects land 2 mm below and right of the copied ones, in the current band.
void Designer::paste() {
    const ReportTemplate& t = m_document->reportTemplate();
    if (m_clipboard.isEmpty() || t.bands.isEmpty()) return;
    // Unlike insertObject, a paste with no valid current band goes to band 0.
    const int band = m_scene->currentBand() >= 0 && m_scene->currentBand() < t.bands.size() ? m_scene->currentBand() : 0;
    const int first = static_cast<int>(t.bands.at(band).objects.size());
    const QList<ReportObject> objects = m_clipboard;
    m_document->edit(QStringLiteral("粘贴"), [band, objects](ReportTemplate& t) {
        for (ReportObject object : objects) {
            // Both the box and the line geometry move, so line objects keep the two in step.
            object.rect.translate(2, 2);
            object.line.translate(2, 2);
            t.bands[band].objects.append(object);
        }
    });
    ObjectRefs pasted;
    // With 2 objects pasted into a band that held 5, the new refs are {band, 5} and {band, 6}.
    for (int i = 0; i < objects.size(); ++i) pasted.append({band, first + i});
    m_scene->select(pasted);
}

void Designer::deleteSelection() {
    const ObjectRefs refs = m_scene->selectedRefs();
    if (refs.isEmpty()) return;
    // Drops the selection first, so the scene keeps no selection on objects about to be removed.
    m_scene->clearSelection();
    m_document->edit(QStringLiteral("删除"), [refs](ReportTemplate& t) {
        // From the last so that the indexes still to remove stay valid.
        for (auto it = refs.crbegin(); it != refs.crend(); ++it) t.bands[it->band].objects.removeAt(it->object);
    });
}

// Lines are moved whole; only boxes change their width or height.
void Designer::alignSelection(Alignment alignment) {
    const ObjectRefs refs = m_scene->selectedRefs();
    // Aligning needs at least two objects.
    if (refs.size() < 2) return;
    // For width and height this object is the model; for edges it only seeds the search for the
    // min or max.
    const ReportObject& first = m_document->object(refs.constFirst());
    double target = 0;
    switch (alignment) {
        case Alignment::Left:
            target = first.rect.left();
            // Left and top go to the smallest coordinate, right and bottom to the largest. Lefts
            // of 12, 5 and 20 give a target of 5 and x shifts of -7, 0 and -15.
            for (const ObjectRef& ref : refs) target = qMin(target, m_document->object(ref).rect.left());
            break;
        case Alignment::Right:
            target = first.rect.right();
            for (const ObjectRef& ref : refs) target = qMax(target, m_document->object(ref).rect.right());
            break;
        case Alignment::Top:
            target = first.rect.top();
            for (const ObjectRef& ref : refs) target = qMin(target, m_document->object(ref).rect.top());
            break;
        case Alignment::Bottom:
            target = first.rect.bottom();
            for (const ObjectRef& ref : refs) target = qMax(target, m_document->object(ref).rect.bottom());
            break;
        case Alignment::SameWidth:
            target = first.rect.width();
            break;
        case Alignment::SameHeight:
            target = first.rect.height();
            break;
    }
    m_document->edit(QStringLiteral("对齐"), [refs, alignment, target](ReportTemplate& t) {
        for (const ObjectRef& ref : refs) {
            ReportObject& o = t.bands[ref.band].objects[ref.object];
            QPointF delta;
            switch (alignment) {
                case Alignment::Left:
                    delta.setX(target - o.rect.left());
                    break;
                case Alignment::Right:
                    delta.setX(target - o.rect.right());
                    break;
                case Alignment::Top:
                    delta.setY(target - o.rect.top());
                    break;
                case Alignment::Bottom:
                    delta.setY(target - o.rect.bottom());
                    break;
                case Alignment::SameWidth:
                    // QRectF::setWidth keeps the left edge. Line objects are skipped, and delta
                    // stays zero in these two cases.
                    if (o.kind != ObjectKind::Line) o.rect.setWidth(target);
                    break;
                case Alignment::SameHeight:
                    if (o.kind != ObjectKind::Line) o.rect.setHeight(target);
                    break;
            }
            // The box and the line move together, so a line's end points stay on its rect.
            o.rect.translate(delta);
            o.line.translate(delta);
        }
    });
}

}  // namespace report
