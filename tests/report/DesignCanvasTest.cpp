/*
 * Drives the report designer's canvas with real mouse and key events and checks each result by
 * reparsing the template text the designer produces, not only the scene items. The Canvas helper
 * shows a Designer at actual size with the page centred, so a millimetre is a fixed number of
 * viewport pixels and drag can turn millimetre distances into mouse offsets. Each test then reads
 * positions, sizes, band heights, undo history, property edits, the background picture and page
 * setup back through TemplateParser, the scene or the preview. The template text, the scene and
 * the preview therefore have to agree after every edit.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include "ReportTestSupport.h"
#include "report/BandItem.h"
#include "report/DefaultTemplates.h"
#include "report/DesignDocument.h"
#include "report/DesignScene.h"
#include "report/DesignView.h"
#include "report/Designer.h"
#include "report/ObjectItem.h"
#include "report/PageSetupDialog.h"
#include "report/PropertyPanel.h"
#include "report/TemplateParser.h"
#include "report/TemplateWriter.h"

using namespace report;

namespace {

// One page header with a text and a line, one master data band with a text.
QString canvasTemplate(const QString& extra = {}) {
    // The extra markup goes before the bands, which lets a background element be added. The header
    // text starts at x 5, y 2 with a size of 30 by 6 mm, and its line runs from (0, 15) to (90,
    // 15); the later checks start from these numbers.
    return reporttest::smallPage(
        extra +
        QStringLiteral("<band kind=\"pageHeader\" height=\"20\">\n"
                       "  <text x=\"5\" y=\"2\" width=\"30\" height=\"6\">标题 [YYMC]</text>\n"
                       "  <line x1=\"0\" y1=\"15\" x2=\"90\" y2=\"15\"/>\n"
                       "</band>\n"
                       "<band kind=\"masterData\" height=\"6\">\n"
                       "  <text x=\"0\" y=\"0\" width=\"40\" height=\"6\">[CFLR]</text>\n"
                       "</band>\n"));
}

// Parses the designer's current text again and picks one object by band and object index, so a
// check sees what would be saved rather than the scene's state. Both indices must exist.
ReportObject objectInText(const Designer& designer, int band, int object) {
    return TemplateParser::parse(designer.templateText().toUtf8()).bands.at(band).objects.at(object);
}

// The designer shown at true size, so that a millimetre is a known number of pixels.
struct Canvas {
    Designer designer;
    // The window is sized and shown before zooming, so zoomToActualSize and centerOn work on the
    // real viewport. processEvents lets layout settle before the first synthetic event.
    explicit Canvas(const QString& text = canvasTemplate()) {
        designer.setTemplateText(text);
        designer.resize(1200, 900);
        designer.show();
        designer.view()->zoomToActualSize();
        designer.view()->centerOn(designer.scene()->pageRect().center());
        QCoreApplication::processEvents();
    }
    DesignView* view() const { return designer.view(); }
    QPoint at(QPointF scene) const { return view()->mapFromScene(scene); }
    // The view's horizontal scale factor, read as pixels per scene millimetre, since scene
    // positions are compared directly with template millimetres.
    double pxPerMm() const { return view()->transform().m11(); }
    // Maps the centre of the object's own rectangle, measured from the item's local origin, into
    // the scene, so a press there lands inside the object and away from its edge handles.
    QPointF objectCentre(const ObjectRef& ref) const {
        ObjectItem* item = designer.scene()->itemFor(ref);
        return item->mapToScene(QRectF(QPointF(0, 0), item->object().rect.size()).center());
    }
    // The press, a halfway move, the final move and the release give the view a real move between
    // press and release. Each millimetre component is rounded to whole pixels on its own.
    void drag(QPointF fromScene, QPointF byMm) {
        const QPoint from = at(fromScene);
        const QPoint to = from + QPoint(qRound(byMm.x() * pxPerMm()), qRound(byMm.y() * pxPerMm()));
        QTest::mousePress(view()->viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(view()->viewport(), (from + to) / 2);
        QTest::mouseMove(view()->viewport(), to);
        QTest::mouseRelease(view()->viewport(), Qt::LeftButton, {}, to);
    }
};

}  // namespace

// Moving the text 10 mm right takes x from 5 to 15 and leaves y at 2. It also leaves that object
// as the only selection, which the handle drag below relies on.
TEST(DesignCanvas, DraggingObjectsAndHandlesChangesTheTemplateByTheDistance) {
    Canvas canvas;
    canvas.drag(canvas.objectCentre({0, 0}), {10, 0});
    EXPECT_DOUBLE_EQ(objectInText(canvas.designer, 0, 0).rect.x(), 15) << "dragged 10 mm right";
    EXPECT_DOUBLE_EQ(objectInText(canvas.designer, 0, 0).rect.y(), 2);
    EXPECT_EQ(canvas.designer.scene()->selectedRefs(), ObjectRefs({{0, 0}}));

    // The bottom-right handle of the selected text: 5 mm wider, 2 mm taller.
    ObjectItem* item = canvas.designer.scene()->itemFor({0, 0});
    // Handle 4 is the bottom-right corner. Dragging it by (5, 2) turns 30 by 6 into 35 by 8, and x
    // stays 15.
    const QPointF corner = item->mapToScene(item->handles().at(4));
    canvas.drag(corner, {5, 2});
    const ReportObject resized = objectInText(canvas.designer, 0, 0);
    EXPECT_DOUBLE_EQ(resized.rect.width(), 35);
    EXPECT_DOUBLE_EQ(resized.rect.height(), 8);
    EXPECT_DOUBLE_EQ(resized.rect.x(), 15) << "the left edge stays";

    // A line's end handle moves that end only.
    canvas.designer.scene()->select({{0, 1}});
    ObjectItem* line = canvas.designer.scene()->itemFor({0, 1});
    // Handle 1 is the line's second end at (90, 15). Moving it by (-20, 3) gives (70, 18), while
    // the first end stays at (0, 15).
    canvas.drag(line->mapToScene(line->handles().at(1)), {-20, 3});
    const ReportObject moved = objectInText(canvas.designer, 0, 1);
    EXPECT_EQ(moved.line, QLineF(0, 15, 70, 18));
}

// A plain arrow moves every selected object 1 mm and Shift moves it 0.1 mm. The header goes 5 → 7
// → 6.9 in x and 2 → 2.1 in y, and the data text goes 0 → 2 → 1.9. EXPECT_NEAR absorbs the
// rounding from adding tenths.
TEST(DesignCanvas, ArrowKeysMoveTheSelectionByAMillimetreOrATenth) {
    Canvas canvas;
    canvas.designer.scene()->select({{0, 0}, {1, 0}});
    canvas.view()->setFocus();
    QTest::keyClick(canvas.view(), Qt::Key_Right);
    QTest::keyClick(canvas.view(), Qt::Key_Right);
    QTest::keyClick(canvas.view(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(canvas.view(), Qt::Key_Left, Qt::ShiftModifier);
    const ReportObject header = objectInText(canvas.designer, 0, 0);
    EXPECT_NEAR(header.rect.x(), 6.9, 1e-9);
    EXPECT_NEAR(header.rect.y(), 2.1, 1e-9);
    EXPECT_NEAR(objectInText(canvas.designer, 1, 0).rect.x(), 1.9, 1e-9) << "every selected object moves";
}

TEST(DesignCanvas, DraggingABandsLowerEdgeSetsItsHeight) {
    Canvas canvas;
    // The header band is 20 mm high, so 20 mm below its origin is its lower edge. x 60 is clear of
    // the header's text, and y 20 is clear of its line.
    const QPointF edge = canvas.designer.scene()->bandOrigin(0) + QPointF(60, 20);
    canvas.drag(edge, {0, 7});
    // 20 + 7 = 27 mm. The next band then starts at 5 + 27 = 32, since the header starts 5 mm down.
    EXPECT_DOUBLE_EQ(TemplateParser::parse(canvas.designer.templateText().toUtf8()).bands.at(0).height, 27);
    EXPECT_DOUBLE_EQ(canvas.designer.scene()->bandOrigin(1).y(), 5 + 27) << "the next band moves down";
}

// The leading XML comment must still be in the text once every edit is undone.
TEST(DesignCanvas, UndoAndRedoRestoreTheTextExactly) {
    const QString original = QStringLiteral("<!-- 注释留着 -->\n") + canvasTemplate();
    Canvas canvas(original);
    // Four steps (drag, arrow, bold, delete) add four texts to the loaded one, so index i holds
    // the text after step i.
    QStringList texts{canvas.designer.templateText()};
    canvas.drag(canvas.objectCentre({0, 0}), {10, 0});
    texts << canvas.designer.templateText();
    canvas.view()->setFocus();
    QTest::keyClick(canvas.view(), Qt::Key_Down);
    texts << canvas.designer.templateText();
    canvas.designer.properties()->bold()->click();
    texts << canvas.designer.templateText();
    canvas.designer.deleteSelection();
    texts << canvas.designer.templateText();
    // removeDuplicates returns how many entries it dropped. Zero means every step changed the
    // text, so each undo has one entry it can match.
    ASSERT_EQ(texts.removeDuplicates(), 0) << "each step changed the text";

    QUndoStack* stack = canvas.designer.document()->undoStack();
    // Starts at size - 2 = 3 and undoes four times, ending at index 0, the loaded text.
    for (qsizetype i = texts.size() - 2; i >= 0; --i) {
        stack->undo();
        EXPECT_EQ(canvas.designer.templateText(), texts.at(i)) << "undo to step " << i;
    }
    EXPECT_EQ(canvas.designer.templateText(), original) << "comments and all";
    EXPECT_FALSE(canvas.designer.isModified());
    for (qsizetype i = 1; i < texts.size(); ++i) {
        // Ctrl+Y redoes one step. The view still has focus from the arrow-key step.
        QTest::keyClick(canvas.view(), Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(canvas.designer.templateText(), texts.at(i)) << "redo to step " << i;
    }
    // After the last redo the text is texts[4], and one Ctrl+Z brings back texts[3].
    QTest::keyClick(canvas.view(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(canvas.designer.templateText(), texts.at(texts.size() - 2)) << "Ctrl+Z";
}

TEST(DesignCanvas, PropertyEditsShowInTheTextAndThePreview) {
    Canvas canvas;
    canvas.designer.scene()->select({{0, 0}});
    PropertyPanel* panel = canvas.designer.properties();
    EXPECT_EQ(panel->textEdit()->text(), QStringLiteral("标题 [YYMC]"));
    panel->textEdit()->setText(QStringLiteral("门诊处方 "));
    // Position 5 is after the four characters and the trailing space, which is where the picked
    // field is inserted.
    panel->textEdit()->setCursorPosition(5);
    const int variable = panel->fieldPicker()->findData(QStringLiteral("[YYMC]"));
    // findData gives -1 for an absent field. The check also requires that the field is not the
    // first entry.
    ASSERT_GT(variable, 0);
    EXPECT_TRUE(panel->fieldPicker()->itemText(variable).contains(QStringLiteral("医院名称")));
    // Emitting activated stands in for the user choosing the entry. [YYMC] goes in at the cursor.
    panel->fieldPicker()->activated(variable);
    EXPECT_EQ(objectInText(canvas.designer, 0, 0).text, QStringLiteral("门诊处方 [YYMC]"));
    EXPECT_NE(reporttest::findText(canvas.designer.preview()->report(), QStringLiteral("门诊处方")), nullptr);

    panel->fontSize()->setValue(14);
    // setValue does not emit editingFinished, so it is emitted here to stand in for the user
    // leaving the field.
    emit panel->fontSize()->editingFinished();
    EXPECT_EQ(objectInText(canvas.designer, 0, 0).font.size, 14);
    // The new size must reach the prepared preview as well as the template text.
    const Primitive* text = reporttest::findText(canvas.designer.preview()->report(), QStringLiteral("门诊处方"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->font.size, 14);

    // With no object selected the panel edits the band last clicked.
    canvas.designer.scene()->clearSelection();
    // With nothing selected, setCurrentBand decides which band the panel's height field edits.
    canvas.designer.scene()->setCurrentBand(1);
    panel->bandHeight()->setValue(9);
    emit panel->bandHeight()->editingFinished();
    EXPECT_DOUBLE_EQ(TemplateParser::parse(canvas.designer.templateText().toUtf8()).bands.at(1).height, 9);
}

// Pasting a copy of the data text makes a second object in band 1.
TEST(DesignCanvas, CopyPasteAlignAndDelete) {
    Canvas canvas;
    Designer& designer = canvas.designer;
    designer.scene()->setCurrentBand(1);
    designer.scene()->select({{1, 0}});
    designer.copySelection();
    // The paste goes into the current band 1, 2 mm right and down from the copy: (2, 2) instead of
    // (0, 0).
    designer.paste();
    ASSERT_EQ(designer.document()->band(1).objects.size(), 2);
    EXPECT_EQ(designer.scene()->selectedRefs(), ObjectRefs({{1, 1}})) << "the pasted object is selected";
    EXPECT_EQ(objectInText(designer, 1, 1).rect, QRectF(2, 2, 40, 6));

    designer.scene()->select({{0, 0}, {1, 1}});
    const struct {
        Designer::Alignment alignment;
        QRectF header;  // the page header's text afterwards
        QRectF pasted;
    } cases[] = {
        {Designer::Alignment::Left, {2, 2, 30, 6}, {2, 2, 40, 6}},
        {Designer::Alignment::Right, {12, 2, 30, 6}, {2, 2, 40, 6}},
        {Designer::Alignment::Bottom, {12, 2, 30, 6}, {2, 2, 40, 6}},
        {Designer::Alignment::SameWidth, {12, 2, 30, 6}, {2, 2, 30, 6}},
    };
    // The cases run one after another on the same two objects. Left brings both left edges to 2.
    // Right brings both right edges to 2 + 40 = 42, which puts the 30 mm header at 12. Bottom
    // changes nothing, because both already end at y 8 in their bands. SameWidth gives the pasted
    // object the header's 30 mm.
    for (const auto& c : cases) {
        designer.alignSelection(c.alignment);
        EXPECT_EQ(objectInText(designer, 0, 0).rect, c.header) << static_cast<int>(c.alignment);
        EXPECT_EQ(objectInText(designer, 1, 1).rect, c.pasted) << static_cast<int>(c.alignment);
    }
    canvas.view()->setFocus();
    // Delete removes both selected objects, leaving one object in each band.
    QTest::keyClick(canvas.view(), Qt::Key_Delete);
    EXPECT_EQ(designer.document()->band(0).objects.size(), 1);
    EXPECT_EQ(designer.document()->band(1).objects.size(), 1);
}

TEST(DesignCanvas, EditingTheXmlTextUpdatesThePage) {
    Canvas canvas;
    QString text = canvas.designer.templateText();
    // Moves only the header text by editing the raw XML, matching its exact attribute text.
    text.replace(QStringLiteral("x=\"5\" y=\"2\""), QStringLiteral("x=\"25\" y=\"4\""));
    canvas.designer.editor()->setPlainText(text);
    // The scene follows the editor after a delay, so this polls for up to 3000 ms.
    QTRY_COMPARE_WITH_TIMEOUT(canvas.designer.scene()->itemFor({0, 0})->object().rect.topLeft(), QPointF(25, 4), 3000);
    EXPECT_EQ(canvas.designer.scene()->itemFor({0, 0})->pos(), QPointF(25, 4));
    // The editor keeps the text exactly as typed rather than a rewritten form.
    EXPECT_EQ(canvas.designer.templateText(), text) << "the typed text stays as typed";
    // The typed edit is one undo step. Undoing it puts the object back at (5, 2).
    canvas.designer.document()->undoStack()->undo();
    EXPECT_EQ(canvas.designer.scene()->itemFor({0, 0})->object().rect.topLeft(), QPointF(5, 2));
}

TEST(DesignCanvas, SavedAndReloadedTemplatesPrepareTheSame) {
    QTemporaryDir dir;
    for (const QString& name : {DefaultTemplates::westernName(), DefaultTemplates::herbalName()}) {
        Canvas canvas(QString::fromUtf8(DefaultTemplates::content(name)));
        const PreparedReport before = canvas.designer.preview()->report();
        canvas.designer.scene()->select({{1, 1}});
        canvas.view()->setFocus();
        // Right and then Left leaves the object where it was but makes the designer write the
        // template again. That rewritten text must prepare a report equal to the loaded one.
        QTest::keyClick(canvas.view(), Qt::Key_Right);
        QTest::keyClick(canvas.view(), Qt::Key_Left);
        EXPECT_TRUE(canvas.designer.preview()->report() == before) << "written anew, the form prepares the same";
        const QString path = dir.filePath(name + QStringLiteral(".rmf"));
        canvas.designer.saveFile(path);
        // A fresh designer opening the saved file must prepare that same report.
        Designer reloaded;
        reloaded.openFile(path);
        EXPECT_TRUE(reloaded.preview()->report() == before) << name.toStdString();
    }
}

TEST(DesignCanvas, TheBackgroundPictureIsKeptButNeverPrinted) {
    // 200 by 100 pixels at 4000 dots per metre is 50 by 25 mm. Scale 0.5 makes the picture 25 by
    // 12.5 mm.
    QImage scan(200, 100, QImage::Format_RGB32);
    scan.fill(Qt::red);
    scan.setDotsPerMeterX(4000);
    scan.setDotsPerMeterY(4000);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    scan.save(&buffer, "PNG");
    const QString withPicture = canvasTemplate(
        QStringLiteral("<background x=\"-2\" y=\"3\" scale=\"0.5\">%1</background>\n").arg(QString::fromLatin1(png.toBase64())));

    const ReportTemplate parsed = TemplateParser::parse(withPicture.toUtf8());
    ASSERT_FALSE(parsed.background.image.isNull());
    EXPECT_EQ(parsed.background.sizeMm(), QSizeF(25, 12.5));
    // Writing and parsing again keeps the picture's bytes and its (-2, 3) offset.
    const ReportTemplate again = TemplateParser::parse(TemplateWriter::write(parsed));
    EXPECT_EQ(again.background.data, parsed.background.data) << "kept in the template as written";
    EXPECT_EQ(again.background.offset, QPointF(-2, 3));

    const auto rows = reporttest::column(QStringLiteral("CFLR"), {QStringLiteral("阿莫西林")});
    const PreparedReport prepared = reporttest::prepare(withPicture, &rows);
    // The picture changes nothing in the prepared pages.
    EXPECT_TRUE(prepared == reporttest::prepare(canvasTemplate(), &rows));

    QTemporaryDir dir;
    Preview preview;
    preview.setReport(prepared);
    const QString pdf = dir.filePath(QStringLiteral("页.pdf"));
    preview.exportPdf(pdf);
    // pdfimages -list prints two header lines and then one line per image, so two lines means the
    // PDF has no image.
    const QString images = reporttest::run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    EXPECT_EQ(images.trimmed().split(u'\n').size(), 2) << "only the header lines: " << images.toStdString();

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString printed = dir.filePath(QStringLiteral("打印.pdf"));
    printer.setOutputFileName(printed);
    // Printing to a PDF printer must leave the picture out as well.
    preview.printTo(printer);
    EXPECT_EQ(reporttest::run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), printed}).trimmed().split(u'\n').size(), 2);

    // The designer shows it under the page.
    Canvas canvas(withPicture);
    QImage shot(canvas.view()->viewport()->size(), QImage::Format_RGB32);
    // Renders the viewport into an image so the colour under a page point can be sampled.
    canvas.view()->viewport()->render(&shot);
    const QPoint inside = canvas.at(QPointF(5, 8)) ;
    const QColor seen = shot.pixelColor(inside);
    // The sampled point falls on the red scan. Red must exceed green by more than 40 there.
    EXPECT_GT(seen.red(), seen.green() + 40) << "the scan shows through the paper";
}

TEST(DesignCanvas, PageSetupChangesPaperOrientationAndMargins) {
    Designer designer;
    designer.setTemplateText(canvasTemplate());
    // The runner stands in for showing the dialog. It fills in the page setup dialog and accepts
    // it, and it rejects any other dialog.
    designer.setDialogRunner([](QDialog* dialog) {
        auto* setup = qobject_cast<PageSetupDialog*>(dialog);
        if (!setup) return int(QDialog::Rejected);
        setup->paper()->setCurrentIndex(3);  // 16开
        setup->orientation()->setCurrentIndex(1);
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(designer.pageSetup());
    const ReportTemplate parsed = TemplateParser::parse(designer.templateText().toUtf8());
    // Landscape gives 260 by 184 mm, width first. The margins stay 5 mm, and the scene's page
    // rectangle takes the new size.
    EXPECT_EQ(parsed.page.size, QSizeF(260, 184));
    EXPECT_TRUE(parsed.page.landscape);
    EXPECT_EQ(parsed.page.margins, QMarginsF(5, 5, 5, 5));
    EXPECT_EQ(designer.scene()->pageRect().size(), QSizeF(260, 184));
}

// 页宽 fits the paper and the bands' names left of it, the paper's top just below the ruler,
// so that the name of every band can be read at that zoom.
TEST(DesignCanvas, PageWidthShowsTheWholePaperAndEveryBandsName) {
    Designer designer;
    designer.setTemplateText(QString::fromUtf8(DefaultTemplates::content(DefaultTemplates::westernName())));
    // The window gets its final size before zoomToPageWidth, which fits the paper to the viewport.
    designer.resize(1280, 800);
    designer.show();
    QCoreApplication::processEvents();
    DesignView* view = designer.view();
    view->zoomToPageWidth();
    const QRect visible = view->viewport()->rect();
    const QRectF paper = designer.scene()->pageRect();
    // Both top corners of the paper must be visible, and the top must lie in the upper quarter of
    // the viewport.
    EXPECT_TRUE(visible.contains(view->mapFromScene(paper.topLeft())));
    EXPECT_TRUE(visible.contains(view->mapFromScene(paper.topRight())));
    EXPECT_LT(view->mapFromScene(paper.topLeft()).y(), visible.height() / 4);
    const int bands = int(designer.document()->reportTemplate().bands.size());
    ASSERT_GT(bands, 2);
    for (int b = 0; b < bands; ++b) {
        const QPointF origin = designer.scene()->bandOrigin(b);
        // The tab with the name starts this far left of the paper.
        const QPointF name(-BandItem::kLabelGutter + 1, origin.y() + 1);
        // The name point is 1 mm inside the label gutter left of the paper and 1 mm below the
        // band's top. Bands below the viewport are reached by scrolling, and the loop stops at the
        // first such band.
        if (view->mapFromScene(name).y() > visible.bottom()) break;  // lower bands are scrolled to
        EXPECT_TRUE(visible.contains(view->mapFromScene(name))) << b;
        // The point must be visible and also inside the band item's bounding rectangle.
        EXPECT_TRUE(designer.scene()->bandItem(b)->sceneBoundingRect().contains(name)) << b;
    }
}
