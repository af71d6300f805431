#pragma once

#include <QPixmap>
#include <QWidget>

#include "report/PreparedPage.h"

namespace report {

// The canvas of the preview: one page on a grey desk, drawn by the Renderer at the
// preview's scale and kept as a pixmap until the page or the scale changes.
class PageView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDeskMargin = 12;  // px around the page

    explicit PageView(QWidget* parent = nullptr);

    void setPage(const PreparedPage* page, double pxPerMm);
    QSize pagePixelSize() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const PreparedPage* m_page = nullptr;
    double m_pxPerMm = 1;
    QPixmap m_cache;
};

}  // namespace report
