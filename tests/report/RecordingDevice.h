#pragma once

#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QString>
#include <memory>

namespace reporttest {

// A paint device that records where things are drawn, in its own pixels, at a chosen
// resolution: what any real device (screen, printer, PDF) would be asked to draw.
class RecordingDevice : public QPaintDevice {
public:
    struct Step {
        enum class Kind { Text, Line, Rect, Image } kind;
        QPointF at;  // text origin, line start, rectangle corner
        QPointF to;  // line end, rectangle's opposite corner
        QString text;
    };

    RecordingDevice(QSize pixels, int dpi);
    ~RecordingDevice() override;

    const QList<Step>& steps() const;
    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    QSize m_pixels;
    int m_dpi;
    std::unique_ptr<Engine> m_engine;
};

}  // namespace reporttest
