#pragma once

#include <QFont>
#include <QString>

class QApplication;
class QCoreApplication;

namespace ui {

// The product title: window captions, the login artwork, the data-source description.
QString productTitle();

// Prepares the application's look: the Fusion style with a light office palette, the
// Chinese fonts registered from their files (WenQuanYi Micro Hei 9 pt as the application
// font; AR PL UMing CN standing for "宋体"), the Adwaita icon theme, and Qt's own texts in
// Simplified Chinese (installQtTranslations). May be called again.
void setUpApplication(QApplication& app);

// Qt's own texts (standard dialogs, message-box buttons, the edit boxes' context menus) in
// Simplified Chinese from Qt's translation file qtbase_zh_CN, and Chinese dates and numbers
// in Qt's own dialogs. Returns false when the file is missing or unreadable: the program runs
// on with Qt's English texts. Installed once per application object, however often called.
bool installQtTranslations(QCoreApplication& app);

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
