/*
 * A form for page setup: a paper list of presets plus a custom entry, portrait width and height,
 * orientation, and four margins. The size fields always hold the portrait size; pageSetup() swaps
 * them only when landscape is chosen. The constructor matches the incoming size to a preset, or
 * falls back to custom. paperChosen enables the size fields only for custom and fills them for a
 * preset. accept() refuses sizes that leave no room inside the margins.
 */
#include "report/PageSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QFormLayout>
#include <QMessageBox>

namespace report {

namespace {

struct Paper {
    const char* name;
    double width;  // mm, portrait
    double height;
};
// Portrait sizes in millimetres; their order is the order of the combo box, and the custom entry
// follows the last one.
const Paper kPapers[] = {{"A4（210×297 毫米）", 210, 297},
                         {"A5（148×210 毫米）", 148, 210},
                         {"B5（176×250 毫米）", 176, 250},
                         {"16开（184×260 毫米）", 184, 260}};
// The custom entry's index equals the number of presets, 4 here.
constexpr int kCustom = static_cast<int>(std::size(kPapers));

QDoubleSpinBox* millimetres(QWidget* parent, double maximum) {
    auto* box = new QDoubleSpinBox(parent);
    // One decimal place, from zero up to the given maximum.
    box->setRange(0, maximum);
    box->setDecimals(1);
    box->setSuffix(QStringLiteral(" 毫米"));
    return box;
}

}  // namespace

PageSetupDialog::PageSetupDialog(const PageSetup& page, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("页面设置"));
    auto* form = new QFormLayout(this);
    m_paper = new QComboBox(this);
    for (const Paper& paper : kPapers) m_paper->addItem(QString::fromUtf8(paper.name));
    m_paper->addItem(QStringLiteral("自定义"));
    form->addRow(QStringLiteral("纸张"), m_paper);
    m_width = millimetres(this, 1000);
    m_height = millimetres(this, 1000);
    form->addRow(QStringLiteral("宽度"), m_width);
    form->addRow(QStringLiteral("高度"), m_height);
    m_orientation = new QComboBox(this);
    m_orientation->addItems({QStringLiteral("纵向"), QStringLiteral("横向")});
    form->addRow(QStringLiteral("方向"), m_orientation);
    const QString sides[] = {QStringLiteral("左边距"), QStringLiteral("上边距"), QStringLiteral("右边距"),
                             QStringLiteral("下边距")};
    const double values[] = {page.margins.left(), page.margins.top(), page.margins.right(), page.margins.bottom()};
    for (int i = 0; i < 4; ++i) {
        m_margins[i] = millimetres(this, 200);
        m_margins[i]->setValue(values[i]);
        form->addRow(sides[i], m_margins[i]);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &PageSetupDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PageSetupDialog::reject);

    // page.size lies as printed, so a landscape page is turned back: a landscape A4 of 297×210
    // becomes 210×297 and matches the A4 preset.
    const QSizeF portrait = page.landscape ? page.size.transposed() : page.size;
    m_width->setValue(portrait.width());
    m_height->setValue(portrait.height());
    m_orientation->setCurrentIndex(page.landscape ? 1 : 0);
    int chosen = kCustom;
    // Matched within 0.5 mm on both sides; a size matching no preset selects custom and keeps its
    // values.
    for (int i = 0; i < kCustom; ++i)
        if (std::abs(kPapers[i].width - portrait.width()) < 0.5 && std::abs(kPapers[i].height - portrait.height()) < 0.5)
            chosen = i;
    m_paper->setCurrentIndex(chosen);
    // Called directly because the signal is connected afterwards; setting the index before
    // connecting does not call it.
    paperChosen(chosen);
    connect(m_paper, &QComboBox::currentIndexChanged, this, &PageSetupDialog::paperChosen);
}

void PageSetupDialog::paperChosen(int index) {
    const bool custom = index == kCustom;
    m_width->setEnabled(custom);
    m_height->setEnabled(custom);
    // Index −1 (no selection) and custom keep the typed values; only a preset overwrites them.
    if (custom || index < 0) return;
    m_width->setValue(kPapers[index].width);
    m_height->setValue(kPapers[index].height);
}

PageSetup PageSetupDialog::pageSetup() const {
    PageSetup page;
    page.landscape = m_orientation->currentIndex() == 1;
    const QSizeF portrait(m_width->value(), m_height->value());
    // Landscape swaps width and height, so the result is wider than tall as PageSetup expects.
    page.size = page.landscape ? portrait.transposed() : portrait;
    page.margins = QMarginsF(m_margins[0]->value(), m_margins[1]->value(), m_margins[2]->value(), m_margins[3]->value());
    return page;
}

void PageSetupDialog::accept() {
    const PageSetup page = pageSetup();
    // A zero side, or margins that leave no content width or height, keeps the dialog open with a
    // message instead of closing it.
    if (page.size.width() <= 0 || page.size.height() <= 0 || page.contentWidth() <= 0 || page.contentHeight() <= 0) {
        QMessageBox::information(this, QStringLiteral("页面设置"),
                                 QStringLiteral("纸张的宽度和高度必须大于页边距之和。"));
        return;
    }
    QDialog::accept();
}

}  // namespace report
