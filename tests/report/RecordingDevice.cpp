/*
 * A paint device that records, instead of rendering, what a painter asks it to draw.
 * RecordingDevice reports a pixel size and resolution through metric so QPainter works in its
 * pixels, and hands out its one Engine, which keeps the current transform from updateState and
 * appends each text, line, rectangle or image as a Step in device pixels; steps() exposes that
 * list.
 */
#include "RecordingDevice.h"

#include <QTextItem>

namespace reporttest {

class RecordingDevice::Engine : public QPaintEngine {
public:
    // Declaring every feature keeps QPainter from emulating any of them through other calls.
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override {
        // Only transform changes are tracked; pen, brush and font are not recorded.
        if (state.state() & QPaintEngine::DirtyTransform) m_transform = state.transform();
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        // A text step keeps only its origin and string, not its extent.
        steps.append({Step::Kind::Text, m_transform.map(p), {}, item.text()});
    }
    void drawLines(const QLineF* lines, int count) override {
        for (int i = 0; i < count; ++i)
            steps.append(
                {Step::Kind::Line, m_transform.map(lines[i].p1()), m_transform.map(lines[i].p2()), {}});
    }
    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i) {
            // mapRect yields the bounding box, so under rotation the step is the axis-aligned box,
            // not the turned rectangle.
            const QRectF r = m_transform.mapRect(rects[i]);
            steps.append({Step::Kind::Rect, r.topLeft(), r.bottomRight(), {}});
        }
    }
    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override { image(r); }
    void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
        image(r);
    }
    // Polygons are accepted and dropped.
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}

    QList<Step> steps;

private:
    // Pixmaps and images both become an Image step over their mapped target box.
    void image(const QRectF& r) {
        const QRectF mapped = m_transform.mapRect(r);
        steps.append({Step::Kind::Image, mapped.topLeft(), mapped.bottomRight(), {}});
    }
    QTransform m_transform;
};

RecordingDevice::RecordingDevice(QSize pixels, int dpi)
    : m_pixels(pixels), m_dpi(dpi), m_engine(std::make_unique<Engine>()) {}

RecordingDevice::~RecordingDevice() = default;

const QList<RecordingDevice::Step>& RecordingDevice::steps() const {
    return m_engine->steps;
}

QPaintEngine* RecordingDevice::paintEngine() const {
    return m_engine.get();
}

int RecordingDevice::metric(PaintDeviceMetric metric) const {
    switch (metric) {
        case PdmWidth:
            return m_pixels.width();
        case PdmHeight:
            return m_pixels.height();
        case PdmWidthMM:
            // Millimetres from pixels at the chosen dpi, rounded to whole mm: e.g. 1000 px at 254
            // dpi gives 100 mm.
            return qRound(m_pixels.width() * 25.4 / m_dpi);
        case PdmHeightMM:
            return qRound(m_pixels.height() * 25.4 / m_dpi);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return m_dpi;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // With a ratio of 1, the scaled ratio equals the scale factor itself.
            return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
    }
    // Any metric not listed reads as 0.
    return 0;
}

}  // namespace reporttest
