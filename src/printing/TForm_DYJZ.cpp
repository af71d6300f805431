/*
 * Lets the user set, per prescription form, the printer and the shift and scale corrections for
 * this workstation. The constructor loads a PrinterSettings for every default template into
 * m_settings, keyed by form name. m_shown names the form the boxes currently show, and takeBoxes
 * copies the boxes back into that entry before the form is switched, a test page is printed or
 * everything is saved. Edits to one form therefore survive switching to another and back. The test
 * page uses the values as they stand, unsaved, and 保存 writes every form at once.
 */
#include "printing/TForm_DYJZ.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/UserError.h"
#include "printing/CalibrationPage.h"
#include "report/DefaultTemplates.h"
#include "report/Exporter.h"
#include "report/Report.h"
#include "ui/Guard.h"
#include "ui/Messages.h"
#include "ui/ToolBar.h"

TForm_DYJZ* Form_DYJZ = nullptr;

namespace {

QDoubleSpinBox* spinBox(QWidget* parent, const char* name, double min, double max, double step,
                        const QString& suffix) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(min, max);
    // One decimal place: steps of 0.5 mm or 0.1 % land exactly.
    box->setDecimals(1);
    box->setSingleStep(step);
    box->setSuffix(suffix);
    return box;
}

}  // namespace

TForm_DYJZ::TForm_DYJZ(const QString& form, const QMap<QString, QPageLayout>& formPaper, QWidget* parent)
    : QDialog(parent), m_formPaper(formPaper) {
    setObjectName(QStringLiteral("Form_DYJZ"));
    setWindowTitle(QStringLiteral("打印校准"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The combo box is filled from the same names, so every item it can show has an entry for at()
    // to find.
    for (const QString& name : report::DefaultTemplates::names())
        m_settings.emplace(name, printing::PrinterSettings::load(name));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    createToolBar();
    layout->addWidget(AdvToolBar1);
    layout->addWidget(createFields());
    layout->addStretch();

    const int index = ComboBox1->findText(form);
    // A form missing from the list opens on the first one.
    ComboBox1->setCurrentIndex(index < 0 ? 0 : index);
    // m_shown is set before the change signal is connected, so setting the index above cannot run
    // ComboBox1Change while m_shown is still empty and has no entry in m_settings.
    m_shown = ComboBox1->currentText();
    showSettings(current());
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, ui::guarded(this, &TForm_DYJZ::ComboBox1Change));
    connect(ADVTB1, &QToolButton::clicked, this, ui::guarded(this, &TForm_DYJZ::ADVTB1Click));
    connect(ADVTB2, &QToolButton::clicked, this, ui::guarded(this, &TForm_DYJZ::ADVTB2Click));
    connect(ADVTB3, &QToolButton::clicked, this, ui::guarded(this, &TForm_DYJZ::ADVTB3Click));
}

void TForm_DYJZ::createToolBar() {
    AdvToolBar1 = new QToolBar(this);
    AdvToolBar1->setObjectName(QStringLiteral("AdvToolBar1"));
    ui::ToolBar::setUp(AdvToolBar1);
    ADVTB1 = ui::ToolBar::addButton(AdvToolBar1, "ADVTB1", "打印测试页", "document-print");
    ui::ToolBar::setShortcut(ADVTB1, QKeySequence::Print);
    ADVTB2 = ui::ToolBar::addButton(AdvToolBar1, "ADVTB2", "保存", "document-save");
    ui::ToolBar::setShortcut(ADVTB2, QKeySequence::Save);
    AdvToolBar1->addSeparator();
    ADVTB3 = ui::ToolBar::addButton(AdvToolBar1, "ADVTB3", "退出", "application-exit");
    ui::ToolBar::setShortcut(ADVTB3, QKeySequence(Qt::Key_Escape));
}

QWidget* TForm_DYJZ::createFields() {
    auto* panel = new QWidget(this);
    auto* fields = new QFormLayout(panel);
    fields->setContentsMargins(24, 16, 24, 16);
    ComboBox1 = new QComboBox(panel);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(report::DefaultTemplates::names());
    fields->addRow(QStringLiteral("处方格式："), ComboBox1);
    ComboBox2 = new QComboBox(panel);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // The printer list is read once, when the dialog is built.
    ComboBox2->addItems(QPrinterInfo::availablePrinterNames());
    fields->addRow(QStringLiteral("打印机："), ComboBox2);
    // The box limits equal load's bounds, so any value the boxes can hold reads back unchanged
    // after saving.
    const double offset = printing::PrinterSettings::kMaxOffsetMm;
    DoubleSpinBox1 = spinBox(panel, "DoubleSpinBox1", -offset, offset, 0.5, QStringLiteral(" 毫米"));
    fields->addRow(QStringLiteral("向右移动："), DoubleSpinBox1);
    DoubleSpinBox2 = spinBox(panel, "DoubleSpinBox2", -offset, offset, 0.5, QStringLiteral(" 毫米"));
    fields->addRow(QStringLiteral("向下移动："), DoubleSpinBox2);
    DoubleSpinBox3 = spinBox(panel, "DoubleSpinBox3", printing::PrinterSettings::kMinScalePercent,
                             printing::PrinterSettings::kMaxScalePercent, 0.1, QStringLiteral(" %"));
    fields->addRow(QStringLiteral("缩放："), DoubleSpinBox3);
    auto* hint = new QLabel(QStringLiteral("负数向左、向上移动。打印测试页后用尺量网格的刻度线到纸边的距离，"
                                           "按偏差修改后再打印，直到刻度与纸边相符。只影响打印机，"
                                           "不影响预览和导出的文件。"),
                            panel);
    hint->setWordWrap(true);
    fields->addRow(hint);
    return panel;
}

const printing::PrinterSettings& TForm_DYJZ::current() const {
    return m_settings.at(m_shown);
}

void TForm_DYJZ::showSettings(const printing::PrinterSettings& settings) {
    const int printer = ComboBox2->findText(settings.printerName);
    const int fallback = ComboBox2->findText(QPrinterInfo::defaultPrinterName());
    // The kept printer is chosen, else the system default, else the first entry. With no printers
    // installed the box is empty and currentText is empty, which ADVTB1Click refuses.
    ComboBox2->setCurrentIndex(printer >= 0 ? printer : fallback >= 0 ? fallback : 0);
    DoubleSpinBox1->setValue(settings.calibration.offsetMm.x());
    DoubleSpinBox2->setValue(settings.calibration.offsetMm.y());
    DoubleSpinBox3->setValue(settings.calibration.scalePercent);
}

// The boxes into the settings of the form they show.
void TForm_DYJZ::takeBoxes() {
    printing::PrinterSettings& settings = m_settings.at(m_shown);
    settings.printerName = ComboBox2->currentText();
    settings.calibration.offsetMm = QPointF(DoubleSpinBox1->value(), DoubleSpinBox2->value());
    settings.calibration.scalePercent = DoubleSpinBox3->value();
}

void TForm_DYJZ::ComboBox1Change() {
    // The boxes are stored for the form being left before m_shown moves to the new one.
    takeBoxes();
    m_shown = ComboBox1->currentText();
    showSettings(current());
}

QPageLayout TForm_DYJZ::paperOf(const QString& form) const {
    // A form with no paper given here is laid out on its shipped default template's page size.
    if (m_formPaper.contains(form)) return m_formPaper.value(form);
    report::Report shipped;
    shipped.loadFromData(report::DefaultTemplates::content(form));
    const report::PageSetup& page = shipped.reportTemplate().page;
    report::PreparedPage sheet;
    sheet.size = page.size;
    return report::Exporter::pageLayout(sheet);
}

void TForm_DYJZ::ADVTB1Click() {
    takeBoxes();
    const printing::PrinterSettings& settings = current();
    // This is empty only when the printer box had no entries.
    if (settings.printerName.isEmpty()) {
        ui::showInfo(QStringLiteral("本机没有可用的打印机，无法打印测试页。"));
        return;
    }
    const QPageLayout formPaper = paperOf(m_shown);
    QPrinter printer(QPrinter::HighResolution);
    // The name is passed explicitly, so a printer removed since the dialog opened raises a
    // UserError instead of silently printing elsewhere.
    settings.applyTo(printer, formPaper, settings.printerName);
    printer.setDocName(QStringLiteral("打印测试页"));
    const report::PreparedReport page = printing::CalibrationPage::build(
        m_shown, printer.pageLayout(), formPaper.fullRect(QPageLayout::Millimeter).size());
    // The calibration comes straight from the boxes, so the effect can be measured before it is
    // kept.
    report::Exporter::print(page, printer, settings.calibration);
}

void TForm_DYJZ::ADVTB2Click() {
    takeBoxes();
    // Each form is saved in turn. If one save throws, the forms already written stay written and
    // the dialog stays open.
    for (const auto& [form, settings] : m_settings) settings.save();
    accept();
}

void TForm_DYJZ::ADVTB3Click() {
    // Edits that were not saved are dropped along with m_settings.
    reject();
}
