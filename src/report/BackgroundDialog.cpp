/*
 * Edits a report's background picture: it shows the picture's pixel size, lets the user choose or
 * remove a file, and sets its offset and scale. The constructor copies the picture into m_picture
 * and fills the spin boxes from it. loadFile and the remove button change m_picture and refresh
 * the name label through showName. picture() joins the held picture with the spin boxes' current
 * values when the dialog is read.
 */
#include "report/BackgroundDialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace report {

// The file chooser is a caller-given function, so the dialog itself never opens a file picker.
BackgroundDialog::BackgroundDialog(const BackgroundPicture& picture, FileChooser chooseFile, QWidget* parent)
    : QDialog(parent), m_picture(picture), m_chooseFile(std::move(chooseFile)) {
    setWindowTitle(QStringLiteral("背景图片"));
    auto* form = new QFormLayout(this);
    auto* note = new QLabel(QStringLiteral("印好的处方纸的扫描图，只在设计时垫在页面下面，不打印、不导出。"), this);
    note->setWordWrap(true);
    form->addRow(note);
    auto* fileRow = new QHBoxLayout;
    m_name = new QLabel(this);
    auto* choose = new QPushButton(QStringLiteral("选择图片…"), this);
    auto* remove = new QPushButton(QStringLiteral("去掉"), this);
    fileRow->addWidget(m_name, 1);
    fileRow->addWidget(choose);
    fileRow->addWidget(remove);
    form->addRow(QStringLiteral("图片"), fileRow);
    m_x = new QDoubleSpinBox(this);
    m_y = new QDoubleSpinBox(this);
    for (QDoubleSpinBox* box : {m_x, m_y}) {
        box->setRange(-500, 500);
        box->setDecimals(1);
        box->setSuffix(QStringLiteral(" 毫米"));
    }
    m_x->setValue(picture.offset.x());
    m_y->setValue(picture.offset.y());
    form->addRow(QStringLiteral("向右偏移"), m_x);
    form->addRow(QStringLiteral("向下偏移"), m_y);
    m_scale = new QDoubleSpinBox(this);
    m_scale->setRange(1, 1000);
    m_scale->setDecimals(1);
    m_scale->setSuffix(QStringLiteral(" %"));
    // Scale is shown as a percentage: 1.0 shows as 100 %, and the range 1 to 1000 allows 0.01 to
    // 10.
    m_scale->setValue(picture.scale * 100);
    form->addRow(QStringLiteral("缩放（按扫描分辨率）"), m_scale);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(choose, &QPushButton::clicked, this, [this] {
        // With no chooser or an empty path, as from a cancelled choice, nothing changes.
        const QString path = m_chooseFile ? m_chooseFile() : QString();
        if (!path.isEmpty()) loadFile(path);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        // Removing empties the picture; picture() then returns an empty one whatever the spin
        // boxes hold.
        m_picture = BackgroundPicture();
        showName();
    });
    showName();
}

void BackgroundDialog::showName() {
    m_name->setText(m_picture.isNull() ? QStringLiteral("（无）")
                                       : QStringLiteral("%1×%2 像素").arg(m_picture.image.width()).arg(m_picture.image.height()));
}

bool BackgroundDialog::loadFile(const QString& path) {
    QFile file(path);
    // Works on a copy, so a file that cannot be opened or decoded leaves the held picture as it
    // was.
    BackgroundPicture picture = m_picture;
    // The bytes are stored in data and decoded into image in one step; both must succeed.
    if (!file.open(QIODevice::ReadOnly) || !picture.image.loadFromData(picture.data = file.readAll())) {
        QMessageBox::information(this, QStringLiteral("背景图片"),
                                 QStringLiteral("无法读取图片 %1（应为 PNG 或 JPEG 文件）。").arg(path));
        return false;
    }
    m_picture = picture;
    showName();
    return true;
}

BackgroundPicture BackgroundDialog::picture() const {
    // An empty picture is returned as default, without the spin box values.
    if (m_picture.isNull()) return {};
    BackgroundPicture picture = m_picture;
    picture.offset = QPointF(m_x->value(), m_y->value());
    // The percentage goes back to a factor: 150 % becomes 1.5.
    picture.scale = m_scale->value() / 100.0;
    return picture;
}

}  // namespace report
