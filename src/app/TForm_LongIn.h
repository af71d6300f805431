#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QMouseEvent;
class QPushButton;

namespace ui {
class ArtworkView;
}

// The hospital name printed on prescriptions; the print window reloads it from
// MZ_Register each time it opens.
extern QString HospitalName;

// The login window: the application's main form for the whole run. It sets up the shared
// connection while it is created, lists the departments when it is shown, and after a
// successful login hides itself and shows the main window modally. Its department box and
// doctor box stay the record of who is logged in: other windows read ComboBox1 (the
// department) and ComboBox2 (the doctor's user name) straight from here.
class TForm_LongIn : public QWidget {
    Q_OBJECT
public:
    explicit TForm_LongIn(QWidget* parent = nullptr);
    ~TForm_LongIn() override;

    // "V1.0" and the build date, short enough for the version label.
    static QString versionText();

    ui::ArtworkView* Image2 = nullptr;  // the background; dragging it moves the window
    QComboBox* ComboBox1 = nullptr;     // department, a choice from the list only
    QComboBox* ComboBox2 = nullptr;     // doctor's user name, typed or chosen
    QLineEdit* Edit1 = nullptr;         // password
    QPushButton* RzBitBtn1 = nullptr;   // "确定"
    QPushButton* RzBitBtn2 = nullptr;   // "取消"
    QLabel* Label1 = nullptr;           // version text; double-click opens the connection settings
    ui::ArtworkView* Image1 = nullptr;  // the lower-right area that opens the user guide
    QPushButton* Button1 = nullptr;     // hidden; creates the data source

    void FormCreate();
    void FormShow();
    void ComboBox1Change();
    void ComboBox1Exit();
    // Key handlers: a key set to a null QChar has been consumed.
    void ComboBox1KeyPress(QChar& key);
    void ComboBox2KeyPress(QChar& key);
    void Edit1KeyPress(QChar& key);
    void RzBitBtn1Click();
    void RzBitBtn2Click();
    void Image2MouseDown(QMouseEvent* event);
    void Label1DblClick();
    void Image1Click();
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void placeControls();
    void connectHandlers();
    void centreOnScreen();
    bool filterKey(QObject* watched, QEvent* event);
    bool filterDrag(QEvent* event);
    void fillDepartments();
    void fillDoctors();
    // The login test; true when the department, user and password passed.
    bool checkLogin();
    void hashStoredPassword(int rid, const QString& stored, const QString& typed);
    void openMainWindow();

    bool m_listed = false;  // the department list is read once, when the window is first shown
    bool m_dragging = false;
    QPoint m_dragOffset;
};

extern TForm_LongIn* Form_LongIn;
