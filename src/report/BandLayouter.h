#pragma once

#include <QList>

#include "report/Band.h"
#include "report/BandImage.h"
#include "report/TextExpander.h"
#include "report/TextLayouter.h"

namespace report {

// Lays out one band for the current row: fills in the texts, grows the objects that may
// grow, moves the objects below a grown one down by as much as it grew, stretches the
// band and the objects that reach its bottom, and turns everything into drawing steps.
class BandLayouter {
public:
    explicit BandLayouter(TextExpander::Resolver resolve);

    BandImage layout(const Band& band) const;

private:
    struct Placed {
        const ReportObject* object = nullptr;
        QRectF rect;  // final place
        QString text;
        FontSpec font;
        TextLayouter::Block block;
        bool boxMarks = false;
    };

    Placed measure(const ReportObject& object) const;
    static void shiftDown(QList<Placed>& placed);
    static double grownHeight(const Band& band, const QList<Placed>& placed);
    void emitObject(const Placed& placed, QList<Primitive>* out) const;
    void emitText(const Placed& placed, QList<Primitive>* out) const;
    void emitBoxMarks(const Placed& placed, QList<Primitive>* out) const;
    void emitFrame(const Placed& placed, QList<Primitive>* out) const;
    static void clipToBand(double height, QList<Primitive>* primitives);

    TextExpander::Resolver m_resolve;
};

}  // namespace report
