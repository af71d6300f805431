#pragma once

#include <QFont>
#include <QString>

class QApplication;

namespace ui {

// The product title: window captions, the login artwork, the data-source description.
QString productTitle();

// Prepares the application's look: the Fusion style with a light office palette, the
// Chinese fonts registered from their files (WenQuanYi Micro Hei 9 pt as the application
// font; AR PL UMing CN standing for "宋体"), and the Adwaita icon theme. May be called again.
void setUpApplication(QApplication& app);

// Registers the two Chinese font files and the family substitutions ("宋体" and the other
// Windows family names); done once, also by setUpApplication.
void registerFonts();

// The family that stands for "宋体": AR PL UMing CN, else another Song/Ming face, else the
// application font's family. Never a Noto CJK face.
QString songFamily();
// "宋体" at the given pixel size.
QFont songFont(int pixelSize);
// The application font's family (WenQuanYi Micro Hei when its file is present).
QString uiFamily();

}  // namespace ui
