#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace ui {
class ArtworkView;
}

// "关于": the product's pictures, a notice against unauthorised copying and the version.
// A click on "关闭" or anywhere on the window closes it.
class TForm_About : public QDialog {
    Q_OBJECT
public:
    explicit TForm_About(QWidget* parent = nullptr);

    ui::ArtworkView* Image1 = nullptr;
    ui::ArtworkView* Image2 = nullptr;
    QLabel* Label1 = nullptr;   // the notice
    QLabel* Label11 = nullptr;  // the version
    QPushButton* BitBtn1 = nullptr;

    void FormCreate();
    void FormClick();
    void BitBtn1Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

extern TForm_About* Form_About;
