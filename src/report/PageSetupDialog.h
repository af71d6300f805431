#pragma once

#include <QDialog>

#include "report/PageSetup.h"

class QComboBox;
class QDoubleSpinBox;

namespace report {

// 页面设置: paper (A4, A5, B5, 16开 or a size of one's own), orientation and margins.
class PageSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit PageSetupDialog(const PageSetup& page, QWidget* parent = nullptr);

    PageSetup pageSetup() const;
    QComboBox* paper() const { return m_paper; }
    QComboBox* orientation() const { return m_orientation; }

    void accept() override;

private:
    void paperChosen(int index);

    QComboBox* m_paper = nullptr;
    QComboBox* m_orientation = nullptr;
    QDoubleSpinBox* m_width = nullptr;   // portrait width
    QDoubleSpinBox* m_height = nullptr;  // portrait height
    QDoubleSpinBox* m_margins[4] = {};
};

}  // namespace report
