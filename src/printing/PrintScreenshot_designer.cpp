// The report designer's pictures for `mzcf --screenshots`, opened from the template store.
#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QToolButton>
#include <functional>

#include "db/DataSet.h"
#include "printing/PrintScreenshot.h"
#include "printing/TForm_UpdateFrx.h"
#include "report/DefaultTemplates.h"
#include "report/DesignDocument.h"
#include "report/DesignScene.h"
#include "report/DesignView.h"
#include "report/Designer.h"
#include "report/Units.h"
#include "ui/Screenshot.h"
#include "ui/ScopedModalInterceptor.h"

namespace {

// The size the designer is pictured at: an office screen with the window maximised.
const QSize kDesignerSize(1280, 800);
// The pre-printed paper is pictured as scanned at 150 dpi.
constexpr double kScanDpi = 150.0;

// A picture of a clinic's pre-printed A5 prescription paper, as a scan would look: faint red
// rules and boxes with small printed captions, the paper slightly off-white. Its boxes sit
// where the western form's header rows and footer are, as on paper the form was made for.
QByteArray preprintedPaper() {
    const double perMm = kScanDpi / report::kMmPerInch;
    QImage image(qRound(148 * perMm), qRound(210 * perMm), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(perMm * 1000));
    image.setDotsPerMeterY(qRound(perMm * 1000));
    image.fill(QColor(252, 250, 244));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(perMm, perMm);  // millimetres from here on
    const QColor ink(196, 60, 60);
    painter.setPen(QPen(ink, 0.5));
    painter.drawRect(QRectF(7, 5, 134, 200));
    QFont caption(QStringLiteral("宋体"));
    caption.setPixelSize(3);
    painter.setFont(caption);
    painter.drawText(QRectF(7, 1, 134, 3.5), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("门诊处方笺 · 本院印制 · 样张"));
    // Boxes of the header rows (name, sex, age, weight; address, telephone; diagnosis) and of
    // the amount and doctor, each with its caption printed small in its top-left corner.
    const struct {
        QRectF box;
        const char* text;
    } boxes[] = {{{10, 32.5, 40, 6}, "姓名"},     {{50, 32.5, 22, 6}, "性别"},     {{72, 32.5, 36, 6}, "年龄"},
                 {{108, 32.5, 30, 6}, "体重"},    {{10, 38.5, 74, 6}, "住址"},     {{84, 38.5, 54, 6}, "电话"},
                 {{10, 44.5, 128, 6}, "临床诊断"}, {{10, 181, 64, 8}, "收费金额"}, {{74, 181, 64, 8}, "医师签名"}};
    painter.setPen(QPen(ink, 0.25));
    for (const auto& b : boxes) {
        painter.drawRect(b.box);
        painter.drawText(b.box.adjusted(0.6, 0.3, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8(b.text));
    }
    // Ruled lines for the drugs.
    painter.setPen(QPen(QColor(220, 150, 150), 0.2));
    for (double y = 66; y < 178; y += 7) painter.drawLine(QPointF(10, y), QPointF(138, y));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The picture under the western form, with the grid turned off as one does to line objects
// up with printed boxes.
void putBackground(report::Designer& designer) {
    for (QAction* action : designer.findChildren<QAction*>())
        if (action->isCheckable() && action->text() == QStringLiteral("网格")) action->setChecked(false);
    report::BackgroundPicture picture;
    picture.data = preprintedPaper();
    picture.image = QImage::fromData(picture.data);
    designer.document()->edit(QStringLiteral("背景图片"),
                              [picture](report::ReportTemplate& t) { t.background = picture; });
}

// The text "处 方 笺" of the page header chosen, as a click on it chooses it.
void selectTitle(report::Designer& designer) {
    const report::ReportTemplate& t = designer.document()->reportTemplate();
    for (int b = 0; b < t.bands.size(); ++b)
        for (int o = 0; o < t.bands.at(b).objects.size(); ++o)
            if (t.bands.at(b).objects.at(o).text.contains(QStringLiteral("处 方 笺"))) {
                designer.scene()->setCurrentBand(b);
                designer.scene()->select({{b, o}});
                return;
            }
}

// Opens the designer on row `row` of the store window, lets `prepare` change it and saves
// its picture as `file`; empty when it could not be saved.
QString shoot(TForm_UpdateFrx& store, int row, const QString& file,
              const std::function<void(report::Designer&)>& prepare) {
    QString saved;
    ui::ScopedModalInterceptor modal([&](QDialog* dialog) {
        auto* designer = qobject_cast<report::Designer*>(dialog);
        if (!designer) return int(QDialog::Rejected);
        designer->resize(kDesignerSize);
        designer->show();
        QCoreApplication::processEvents();
        designer->view()->zoomToPageWidth();
        if (prepare) prepare(*designer);
        if (ui::saveScreenshot(designer, file)) saved = file;
        // Closed without asking: the pictures change nothing in the database.
        designer->hide();
        return int(QDialog::Rejected);
    });
    store.ADOQuery1->setRecNo(row);
    store.DBGridEh1CellClick();
    store.AdvTB4->click();
    return saved;
}

}  // namespace

QStringList designerScreenshots(const QString& dir) {
    TForm_UpdateFrx store;
    store.show();
    QStringList saved;
    const auto add = [&saved](const QString& file) {
        if (!file.isEmpty()) saved << file;
    };
    int western = 0;
    int herbal = 0;
    for (int row = 1; row <= store.ADOQuery1->recordCount(); ++row) {
        store.ADOQuery1->setRecNo(row);
        const QString name = store.ADOQuery1->fieldByName(QStringLiteral("FrxName")).asString().trimmed();
        if (name == report::DefaultTemplates::westernName()) western = row;
        if (name == report::DefaultTemplates::herbalName()) herbal = row;
    }
    if (western > 0) add(shoot(store, western, dir + u"/ReportDesigner_western.png"_qs, {}));
    if (herbal > 0) add(shoot(store, herbal, dir + u"/ReportDesigner_herbal.png"_qs, {}));
    if (western > 0) {
        add(shoot(store, western, dir + u"/ReportDesigner_background.png"_qs, putBackground));
        add(shoot(store, western, dir + u"/ReportDesigner_selection.png"_qs, selectTitle));
    }
    return saved;
}
