#pragma once

#include <QWidget>

namespace report {

class DesignView;

// A millimetre ruler along one edge of the design view: a tick every millimetre when
// there is room, longer ones at 5 and numbered ones at 10.
class DesignRuler : public QWidget {
public:
    static constexpr int kThickness = 22;

    DesignRuler(Qt::Orientation orientation, DesignView* view);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation m_orientation;
    DesignView* m_view;
};

}  // namespace report
