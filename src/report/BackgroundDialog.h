#pragma once

#include <QDialog>
#include <functional>

#include "report/BackgroundPicture.h"

class QDoubleSpinBox;
class QLabel;

namespace report {

// 背景图片: a scan of the pre-printed paper under the page, its offset from the paper's
// corner and its scale. Shown in the designer only.
class BackgroundDialog : public QDialog {
    Q_OBJECT
public:
    using FileChooser = std::function<QString()>;

    BackgroundDialog(const BackgroundPicture& picture, FileChooser chooseFile, QWidget* parent = nullptr);

    BackgroundPicture picture() const;
    // Takes the picture file at `path`; false (after saying so) when it is not a picture.
    bool loadFile(const QString& path);

private:
    void showName();

    BackgroundPicture m_picture;
    FileChooser m_chooseFile;
    QLabel* m_name = nullptr;
    QDoubleSpinBox* m_x = nullptr;
    QDoubleSpinBox* m_y = nullptr;
    QDoubleSpinBox* m_scale = nullptr;
};

}  // namespace report
