/*
 * A side panel that shows and edits the selected report objects, or the current band when no
 * object is selected. The constructor builds four group boxes of editors. Each editor's finished,
 * clicked or activated signal goes to editObjects or editBand, which wrap the change in one named
 * edit of the DesignDocument. fill re-reads the scene and the document whenever the selection, the
 * current band or the document changes. It raises m_filling while it writes into the editors, so
 * no edit is applied during the fill. Changes apply to every selected object, and the text-only
 * properties skip objects that are not text.
 */
#include "report/PropertyPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "report/DesignDocument.h"
#include "report/DesignScene.h"
#include "report/FieldCatalog.h"

namespace report {

namespace {

// The order here gives the type combo box its indexes. fillBand and changeBandKind map indexes to
// kinds through this array, so the array and the combo items must stay in step.
const BandKind kBandKinds[] = {BandKind::ReportTitle, BandKind::PageHeader, BandKind::MasterData,
                               BandKind::PageFooter, BandKind::ReportSummary};
// Indexed by the horizontal and vertical alignment combos' item order. Example: index 2 and index
// 0 combine to AlignRight|AlignTop.
const Qt::Alignment kHorizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
const Qt::Alignment kVertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
// Same order as the four frame check boxes, so check box i toggles edge kSides[i].
const Qt::Edge kSides[] = {Qt::LeftEdge, Qt::TopEdge, Qt::RightEdge, Qt::BottomEdge};

// Formats a reference without its own takes: numbers and dates.
const std::pair<const char*, const char*> kFormats[] = {
    {"", "（无）"},          {"0", "整数"},          {"0.00", "两位小数"},
    {"#,##0.00", "千分位两位小数"}, {"yyyy-MM-dd", "日期 2024-03-15"},
    {"yyyy年M月d日", "日期 2024年3月15日"}, {"yyyy-MM-dd hh:mm", "日期时间"}, {"hh:mm", "时间"}};

}  // namespace

PropertyPanel::PropertyPanel(DesignScene* scene, QWidget* parent)
    : QWidget(parent), m_scene(scene), m_document(scene->document()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_title = new QLabel(this);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    layout->addWidget(m_title);

    m_geometryBox = new QGroupBox(QStringLiteral("位置和大小（毫米）"), this);
    buildGeometry(new QFormLayout(m_geometryBox));
    layout->addWidget(m_geometryBox);
    m_textBox = new QGroupBox(QStringLiteral("文本"), this);
    buildText(new QFormLayout(m_textBox));
    layout->addWidget(m_textBox);
    m_lineBox = new QGroupBox(QStringLiteral("线条"), this);
    auto* lineForm = new QFormLayout(m_lineBox);
    // Line width, 0 to 5 mm in steps of 0.1.
    m_lineWidth = spin(0, 5, 0.1, 2);
    lineForm->addRow(QStringLiteral("线宽"), m_lineWidth);
    connect(m_lineWidth, &QDoubleSpinBox::editingFinished, this, [this] {
        const double width = m_lineWidth->value();
        editObjects(QStringLiteral("线宽"), [width](ReportObject& o) { o.lineWidth = width; });
    });
    layout->addWidget(m_lineBox);
    m_bandBox = new QGroupBox(QStringLiteral("数据带"), this);
    buildBand(new QFormLayout(m_bandBox));
    layout->addWidget(m_bandBox);
    layout->addStretch(1);

    // The panel refills on a selection change, on a current band change and on any document
    // change, and once at construction.
    connect(scene, &QGraphicsScene::selectionChanged, this, &PropertyPanel::fill);
    connect(scene, &DesignScene::currentBandChanged, this, &PropertyPanel::fill);
    connect(m_document, &DesignDocument::changed, this, &PropertyPanel::fill);
    fill();
}

QDoubleSpinBox* PropertyPanel::spin(double minimum, double maximum, double step, int decimals) {
    auto* box = new QDoubleSpinBox(this);
    box->setRange(minimum, maximum);
    box->setSingleStep(step);
    box->setDecimals(decimals);
    // Keyboard tracking is off so the value is not committed on every keystroke. The edits
    // themselves are tied to editingFinished.
    box->setKeyboardTracking(false);
    return box;
}

// Takes a pointer to a bool member, so one helper serves word wrap, can grow and stretch. For each
// selected object it writes o.*member.
QCheckBox* PropertyPanel::check(const QString& text, const QString& description, bool ReportObject::*member) {
    auto* box = new QCheckBox(text, this);
    connect(box, &QCheckBox::clicked, this, [this, description, member](bool on) {
        editObjects(description, [member, on](ReportObject& o) { o.*member = on; }, true);
    });
    return box;
}

void PropertyPanel::buildGeometry(QFormLayout* form) {
    const QString labels[] = {QStringLiteral("左 X"), QStringLiteral("上 Y"), QStringLiteral("宽"),
                              QStringLiteral("高")};
    for (int i = 0; i < 4; ++i) {
        // X and Y may go down to -500 mm, while width and height start at 0. Each box passes its
        // index 0 to 3 to setGeometry.
        m_geometry[i] = spin(i < 2 ? -500 : 0, 1000, 1, 2);
        form->addRow(labels[i], m_geometry[i]);
        connect(m_geometry[i], &QDoubleSpinBox::editingFinished, this,
                [this, i] { setGeometry(i, m_geometry[i]->value()); });
    }
}

void PropertyPanel::buildText(QFormLayout* form) {
    m_text = new QLineEdit(this);
    m_text->setPlaceholderText(QStringLiteral("文字，[名称] 处填入数据"));
    form->addRow(QStringLiteral("内容"), m_text);
    // The text is committed on Return or on loss of focus, not while typing.
    connect(m_text, &QLineEdit::editingFinished, this, [this] {
        const QString text = m_text->text();
        editObjects(QStringLiteral("文字"), [text](ReportObject& o) { o.text = text; }, true);
    });
    m_fields = new QComboBox(this);
    m_fields->setMaxVisibleItems(24);
    form->addRow(QStringLiteral("插入字段"), m_fields);
    // activated fires only on a user choice, so the reset to index 0 inside insertField does not
    // call insertField again.
    connect(m_fields, &QComboBox::activated, this, &PropertyPanel::insertField);

    m_family = new QComboBox(this);
    m_family->setEditable(true);
    m_family->addItems({QStringLiteral("宋体"), QStringLiteral("黑体"), QStringLiteral("楷体"),
                        QStringLiteral("仿宋"), QStringLiteral("Times New Roman")});
    form->addRow(QStringLiteral("字体"), m_family);
    // The family combo is editable, but only a chosen item is applied. Blank text is ignored.
    connect(m_family, &QComboBox::activated, this, [this] {
        const QString family = m_family->currentText().trimmed();
        if (family.isEmpty()) return;
        editObjects(QStringLiteral("字体"), [family](ReportObject& o) { o.font.family = family; }, true);
    });
    m_size = spin(4, 72, 0.5, 1);
    form->addRow(QStringLiteral("字号（磅）"), m_size);
    connect(m_size, &QDoubleSpinBox::editingFinished, this, [this] {
        const double size = m_size->value();
        editObjects(QStringLiteral("字号"), [size](ReportObject& o) { o.font.size = size; }, true);
    });
    auto* style = new QWidget(this);
    auto* styleRow = new QHBoxLayout(style);
    styleRow->setContentsMargins(0, 0, 0, 0);
    m_bold = new QCheckBox(QStringLiteral("粗体"), style);
    m_italic = new QCheckBox(QStringLiteral("斜体"), style);
    styleRow->addWidget(m_bold);
    styleRow->addWidget(m_italic);
    form->addRow(QStringLiteral("字形"), style);
    connect(m_bold, &QCheckBox::clicked, this, [this](bool on) {
        editObjects(QStringLiteral("粗体"), [on](ReportObject& o) { o.font.bold = on; }, true);
    });
    connect(m_italic, &QCheckBox::clicked, this, [this](bool on) {
        editObjects(QStringLiteral("斜体"), [on](ReportObject& o) { o.font.italic = on; }, true);
    });

    m_align = new QComboBox(this);
    m_align->addItems({QStringLiteral("左对齐"), QStringLiteral("居中"), QStringLiteral("右对齐")});
    form->addRow(QStringLiteral("水平对齐"), m_align);
    m_valign = new QComboBox(this);
    m_valign->addItems({QStringLiteral("靠上"), QStringLiteral("居中"), QStringLiteral("靠下")});
    form->addRow(QStringLiteral("垂直对齐"), m_valign);
    // qMax turns an index of -1 into 0. Both combos write the combined value, so changing one also
    // applies the other combo's shown value to every selected object.
    const auto setAlignment = [this] {
        const Qt::Alignment alignment = kHorizontal[qMax(0, m_align->currentIndex())] |
                                        kVertical[qMax(0, m_valign->currentIndex())];
        editObjects(QStringLiteral("对齐"), [alignment](ReportObject& o) { o.alignment = alignment; }, true);
    };
    connect(m_align, &QComboBox::activated, this, setAlignment);
    connect(m_valign, &QComboBox::activated, this, setAlignment);

    m_wrap = check(QStringLiteral("自动换行"), QStringLiteral("自动换行"), &ReportObject::wordWrap);
    m_canGrow = check(QStringLiteral("随内容长高"), QStringLiteral("随内容长高"), &ReportObject::canGrow);
    m_stretch = check(QStringLiteral("高度伸到数据带底"), QStringLiteral("伸到数据带底"), &ReportObject::stretch);
    form->addRow(QString(), m_wrap);
    form->addRow(QString(), m_canGrow);
    form->addRow(QString(), m_stretch);

    auto* frame = new QWidget(this);
    auto* frameRow = new QHBoxLayout(frame);
    frameRow->setContentsMargins(0, 0, 0, 0);
    const QString sideNames[] = {QStringLiteral("左"), QStringLiteral("上"), QStringLiteral("右"),
                                 QStringLiteral("下")};
    for (int i = 0; i < 4; ++i) {
        m_frame[i] = new QCheckBox(sideNames[i], frame);
        frameRow->addWidget(m_frame[i]);
        // Each box changes one edge through setFrameSide and leaves the other edges of each object
        // as they were.
        connect(m_frame[i], &QCheckBox::clicked, this, [this, i](bool on) { setFrameSide(kSides[i], on); });
    }
    form->addRow(QStringLiteral("边框"), frame);
    m_frameWidth = spin(0, 5, 0.1, 2);
    form->addRow(QStringLiteral("边框线宽"), m_frameWidth);
    connect(m_frameWidth, &QDoubleSpinBox::editingFinished, this, [this] {
        const double width = m_frameWidth->value();
        editObjects(QStringLiteral("边框线宽"), [width](ReportObject& o) { o.frameWidth = width; }, true);
    });

    m_format = new QComboBox(this);
    m_format->setEditable(true);
    for (const auto& [format, caption] : kFormats)
        m_format->addItem(QStringLiteral("%1").arg(QString::fromUtf8(format)), QString::fromUtf8(format));
    // Tooltips are matched to items by index, so this relies on the items having been added
    // exactly in kFormats order.
    for (int i = 0; i < m_format->count(); ++i)
        m_format->setItemData(i, QString::fromUtf8(kFormats[i].second), Qt::ToolTipRole);
    m_format->setToolTip(QStringLiteral("数字如 0.00、#,##0.00；日期如 yyyy-MM-dd"));
    form->addRow(QStringLiteral("数字/日期格式"), m_format);
    const auto setFormat = [this] {
        const QString format = m_format->currentText().trimmed();
        editObjects(QStringLiteral("格式"), [format](ReportObject& o) { o.format = format; }, true);
    };
    // Both a picked item and typed text are applied after trimming. Empty text clears the format.
    connect(m_format, &QComboBox::activated, this, setFormat);
    connect(m_format->lineEdit(), &QLineEdit::editingFinished, this, setFormat);
}

void PropertyPanel::buildBand(QFormLayout* form) {
    m_bandKind = new QComboBox(this);
    for (BandKind kind : kBandKinds) m_bandKind->addItem(bandKindCaption(kind));
    form->addRow(QStringLiteral("类型"), m_bandKind);
    connect(m_bandKind, &QComboBox::activated, this, &PropertyPanel::changeBandKind);
    m_bandHeight = spin(0, 1000, 1, 2);
    form->addRow(QStringLiteral("高度（毫米）"), m_bandHeight);
    connect(m_bandHeight, &QDoubleSpinBox::editingFinished, this, [this] {
        const double height = m_bandHeight->value();
        editBand(QStringLiteral("数据带高度"), [height](Band& b) { b.height = height; });
    });
    m_bandCanGrow = new QCheckBox(QStringLiteral("随内容长高"), this);
    m_keepTogether = new QCheckBox(QStringLiteral("不拆到两页"), this);
    m_startNewPage = new QCheckBox(QStringLiteral("从新的一页开始"), this);
    form->addRow(QString(), m_bandCanGrow);
    form->addRow(QString(), m_keepTogether);
    form->addRow(QString(), m_startNewPage);
    // The band check boxes edit the band that is current in the scene.
    connect(m_bandCanGrow, &QCheckBox::clicked, this,
            [this](bool on) { editBand(QStringLiteral("数据带随内容长高"), [on](Band& b) { b.canGrow = on; }); });
    connect(m_keepTogether, &QCheckBox::clicked, this,
            [this](bool on) { editBand(QStringLiteral("数据带不拆分"), [on](Band& b) { b.keepTogether = on; }); });
    connect(m_startNewPage, &QCheckBox::clicked, this,
            [this](bool on) { editBand(QStringLiteral("数据带从新页开始"), [on](Band& b) { b.startNewPage = on; }); });
}

void PropertyPanel::setColumns(const QStringList& columns) {
    m_columns = columns;
    fillFieldPicker();
}

void PropertyPanel::fillFieldPicker() {
    m_fields->clear();
    m_fields->addItem(QStringLiteral("— 选择后插入到光标处 —"));
    const auto section = [this](const QString& title, const QList<FieldCatalog::Field>& fields) {
        m_fields->addItem(title);
        auto* model = qobject_cast<QStandardItemModel*>(m_fields->model());
        // Section titles are disabled so they cannot be picked. Even if one were picked, it has no
        // item data, so insertField ignores it.
        if (model) model->item(m_fields->count() - 1)->setEnabled(false);
        for (const FieldCatalog::Field& field : fields) {
            // Example: a field X with caption C shows "[X]  C" and stores "[X]" as the text to
            // insert.
            const QString shown = field.caption.isEmpty() ? QStringLiteral("[%1]").arg(field.name)
                                                          : QStringLiteral("[%1]  %2").arg(field.name, field.caption);
            m_fields->addItem(shown, QStringLiteral("[%1]").arg(field.name));
        }
    };
    section(QStringLiteral("数据列"), FieldCatalog::columns(m_columns));
    section(QStringLiteral("变量"), FieldCatalog::variables());
    section(QStringLiteral("内置"), FieldCatalog::builtIns());
}

void PropertyPanel::insertField(int index) {
    const QString reference = m_fields->itemData(index).toString();
    // The picker goes back to the prompt entry before anything else. The prompt itself stores no
    // data, so choosing it inserts nothing.
    m_fields->setCurrentIndex(0);
    if (reference.isEmpty()) return;
    // The reference goes in at the line edit's cursor. Then the whole line edit text, not just the
    // reference, is written to every selected text object.
    m_text->insert(reference);
    const QString text = m_text->text();
    editObjects(QStringLiteral("插入字段"), [text](ReportObject& o) { o.text = text; }, true);
}

void PropertyPanel::fill() {
    m_filling = true;
    const ObjectRefs refs = m_scene->selectedRefs();
    const int band = m_scene->currentBand();
    const ReportTemplate& t = m_document->reportTemplate();
    // Only the first reference is checked against the document, and the editors show that first
    // object's values.
    const bool showObject = !refs.isEmpty() && m_document->contains(refs.constFirst());
    // The band editors appear only when no object is shown and the current band index is in range.
    const bool showBand = !showObject && band >= 0 && band < t.bands.size();
    m_geometryBox->setVisible(showObject);
    // The text and line boxes start hidden, and fillObject shows the one that fits the object's
    // kind.
    m_textBox->setVisible(false);
    m_lineBox->setVisible(false);
    m_bandBox->setVisible(showBand);
    if (showObject) {
        const ReportObject& object = m_document->object(refs.constFirst());
        m_title->setText(refs.size() == 1 ? objectKindName(object.kind)
                                          : QStringLiteral("%1 个对象（改动用于全部）").arg(refs.size()));
        fillObject(object);
    } else if (showBand) {
        m_title->setText(QStringLiteral("数据带：%1").arg(bandKindCaption(t.bands.at(band).kind)));
        fillBand(t.bands.at(band));
    } else {
        m_title->setText(QStringLiteral("点击页面上的对象或数据带"));
    }
    m_filling = false;
}

void PropertyPanel::fillObject(const ReportObject& object) {
    const double values[] = {object.rect.x(), object.rect.y(), object.rect.width(), object.rect.height()};
    for (int i = 0; i < 4; ++i) m_geometry[i]->setValue(values[i]);
    const bool text = object.kind == ObjectKind::Text;
    m_textBox->setVisible(text);
    m_lineBox->setVisible(object.kind == ObjectKind::Line || object.kind == ObjectKind::Rect);
    m_lineWidth->setValue(object.lineWidth);
    if (!text) return;
    // The text is not overwritten while the user is typing in the field.
    if (!m_text->hasFocus()) m_text->setText(object.text);
    m_family->setCurrentText(object.font.family);
    m_size->setValue(object.font.size);
    m_bold->setChecked(object.font.bold);
    m_italic->setChecked(object.font.italic);
    // AlignHCenter is tested before AlignRight, and anything else shows as left. The vertical
    // combo follows the same pattern.
    m_align->setCurrentIndex(object.alignment & Qt::AlignHCenter ? 1 : (object.alignment & Qt::AlignRight ? 2 : 0));
    m_valign->setCurrentIndex(object.alignment & Qt::AlignVCenter ? 1 : (object.alignment & Qt::AlignBottom ? 2 : 0));
    m_wrap->setChecked(object.wordWrap);
    m_canGrow->setChecked(object.canGrow);
    m_stretch->setChecked(object.stretch);
    for (int i = 0; i < 4; ++i) m_frame[i]->setChecked(object.frame.testFlag(kSides[i]));
    m_frameWidth->setValue(object.frameWidth);
    m_format->setCurrentText(object.format);
}

void PropertyPanel::fillBand(const Band& band) {
    for (int i = 0; i < static_cast<int>(std::size(kBandKinds)); ++i)
        if (kBandKinds[i] == band.kind) m_bandKind->setCurrentIndex(i);
    m_bandHeight->setValue(band.height);
    m_bandCanGrow->setChecked(band.canGrow);
    m_keepTogether->setChecked(band.keepTogether);
    m_startNewPage->setChecked(band.startNewPage);
}

void PropertyPanel::editObjects(const QString& description, const ObjectEdit& edit, bool textOnly) {
    if (m_filling) return;
    const ObjectRefs refs = m_scene->selectedRefs();
    if (refs.isEmpty()) return;
    // All selected objects change inside one document edit under one description. Each reference
    // indexes bands and objects directly.
    m_document->edit(description, [refs, edit, textOnly](ReportTemplate& t) {
        for (const ObjectRef& ref : refs) {
            ReportObject& object = t.bands[ref.band].objects[ref.object];
            if (!textOnly || object.kind == ObjectKind::Text) edit(object);
        }
    });
}

void PropertyPanel::editBand(const QString& description, const std::function<void(Band&)>& edit) {
    if (m_filling) return;
    const int band = m_scene->currentBand();
    // Nothing happens when no band is current or the index is out of range.
    if (band < 0 || band >= m_document->reportTemplate().bands.size()) return;
    m_document->edit(description, [band, edit](ReportTemplate& t) { edit(t.bands[band]); });
}

void PropertyPanel::setFrameSide(Qt::Edge side, bool on) {
    editObjects(QStringLiteral("边框"), [side, on](ReportObject& o) { o.frame.setFlag(side, on); }, true);
}

// A template holds each kind of band once.
void PropertyPanel::changeBandKind(int index) {
    if (m_filling || index < 0) return;
    const BandKind kind = kBandKinds[index];
    const int current = m_scene->currentBand();
    const ReportTemplate& t = m_document->reportTemplate();
    for (int b = 0; b < t.bands.size(); ++b) {
        // Another band of the chosen kind already exists. fill puts the combo back to this band's
        // kind, the problem signal carries the message, and nothing changes. Choosing the band's
        // own kind passes this check.
        if (b != current && t.bands.at(b).kind == kind) {
            fill();
            emit problem(QStringLiteral("报表中已有“%1”数据带，每种数据带只能有一条。").arg(bandKindCaption(kind)));
            return;
        }
    }
    editBand(QStringLiteral("数据带类型"), [kind](Band& b) { b.kind = kind; });
}

// A line keeps its direction: its ends move with its box.
void PropertyPanel::setGeometry(int which, double value) {
    editObjects(QStringLiteral("位置和大小"), [which, value](ReportObject& o) {
        // The edit works on a copy: moveLeft and moveTop keep the size, while setWidth and
        // setHeight keep the top-left corner.
        QRectF rect = o.rect;
        if (which == 0) rect.moveLeft(value);
        if (which == 1) rect.moveTop(value);
        if (which == 2) rect.setWidth(value);
        if (which == 3) rect.setHeight(value);
        if (o.kind == ObjectKind::Line) {
            const auto map = [&](QPointF p) {
                // Line ends are mapped in proportion from the old box to the new one. Example: box
                // x 10 to 30, end at 30, so fx is 1; a new width of 40 puts the end at 50. On an
                // axis where the old size is 0, the ends go to the new left or top edge.
                const double fx = o.rect.width() > 0 ? (p.x() - o.rect.left()) / o.rect.width() : 0;
                const double fy = o.rect.height() > 0 ? (p.y() - o.rect.top()) / o.rect.height() : 0;
                return QPointF(rect.left() + fx * rect.width(), rect.top() + fy * rect.height());
            };
            o.line = QLineF(map(o.line.p1()), map(o.line.p2()));
        }
        // o.rect is replaced only after the mapping, because map reads the old box.
        o.rect = rect;
    });
}

}  // namespace report
