#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "report/Preview.h"
#include "report/ReportObject.h"
#include "report/ReportTemplate.h"
#include "report/RowSource.h"
#include "report/VariableCallback.h"

class QAction;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QToolBar;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace report {

class DesignDocument;
class DesignScene;
class DesignView;
class PropertyPanel;

// The report designer. "设计" shows the page at its true size with rulers and a grid: objects
// are inserted from the tool bar, moved, resized, aligned, copied and deleted with the mouse
// and keys, and their properties set in the panel beside it; every edit can be undone.
// "预览" shows the template prepared with sample rows. "高级（XML）" holds the template's text
// with an outline; the page and the text follow each other both ways. A text that does not
// parse shows its error with the line, which is marked in the editor, and the page and the
// preview keep the last good state. Opens and saves template files; one that does not parse
// is saved only when the user, warned, chooses to save it anyway. Opened on a stored template,
// 保存 hands the text to the store instead of a file.
class Designer : public QDialog {
    Q_OBJECT
public:
    enum class Alignment { Left, Right, Top, Bottom, SameWidth, SameHeight };

    explicit Designer(QWidget* parent = nullptr);
    ~Designer() override;

    // The text a new template starts from.
    static QString blankTemplate();

    void openFile(const QString& path);  // throws Error
    void saveFile(const QString& path);  // throws Error
    QString fileName() const { return m_path; }
    void setTemplateText(const QString& text);
    QString templateText() const;
    bool isModified() const;

    // Rows and variables the preview is filled with; by default sample prescriptions.
    void setSampleRows(std::shared_ptr<const RowSource> rows);
    void setVariables(VariableCallback variables);
    void setDialogRunner(Preview::DialogRunner runner);

    bool hasError() const { return m_errorLine > 0 || !m_errorText.isEmpty(); }
    int errorLine() const { return m_errorLine; }
    const QString& errorText() const { return m_errorText; }

    // Where 保存 puts the template when the designer edits a stored one: returns whether it
    // was stored. Without one, 保存 writes the file.
    using StoreHandler = std::function<bool(const QByteArray& bytes)>;
    void setStoreHandler(const QString& name, StoreHandler store);

    DesignDocument* document() const { return m_document; }
    DesignScene* scene() const { return m_scene; }
    DesignView* view() const { return m_view; }
    PropertyPanel* properties() const { return m_properties; }
    QTabWidget* tabs() const { return m_tabs; }
    Preview* preview() const { return m_preview; }
    QTreeWidget* outline() const { return m_outline; }
    QPlainTextEdit* editor() const { return m_editor; }

public slots:
    void refresh();
    bool newTemplate();
    bool openTemplate();
    bool save();
    bool saveAs();
    bool loadSampleRows();
    bool pageSetup();
    bool backgroundPicture();
    bool printTestPage();
    void insertObject(ObjectKind kind);
    void copySelection();
    void paste();
    void deleteSelection();
    void alignSelection(report::Designer::Alignment alignment);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void buildToolBar(QVBoxLayout* layout);
    QWidget* buildDesignTab();
    QWidget* buildPreviewTab();
    QWidget* buildXmlTab();
    QAction* addShortcutAction(QToolBar* bar, const QString& text, const QList<QKeySequence>& keys,
                               const std::function<void()>& handler);
    void documentChanged();
    void markSaved();
    QString chooseImageFile();
    void fillOutline(const ReportTemplate& reportTemplate);
    void showError(int line, const QString& text);
    void clearError();
    void goToLine(QTreeWidgetItem* item);
    void updateTitle();
    bool maybeSave();
    // True when the template parses, or when the user, told its error, saves it anyway.
    bool confirmSaveWithError();
    bool chooseFileAndSave();
    int runDialog(QDialog* dialog) const;
    // Runs a handler or an event override's work; a failure is shown in a warning box and
    // stops there, so that no exception reaches Qt's own code. Tells whether it finished.
    bool guarded(const std::function<void()>& handler);
    void warn(const QString& text);

    DesignDocument* m_document = nullptr;
    DesignScene* m_scene = nullptr;
    DesignView* m_view = nullptr;
    PropertyPanel* m_properties = nullptr;
    QTabWidget* m_tabs = nullptr;
    QWidget* m_designTab = nullptr;
    bool m_editingText = false;    // the document follows the XML text
    bool m_writingText = false;    // the XML text follows the document
    QList<ReportObject> m_clipboard;
    QString m_cleanText;  // the text as last opened or saved
    QString m_storeName;
    StoreHandler m_store;
    QPlainTextEdit* m_editor = nullptr;
    QTreeWidget* m_outline = nullptr;
    Preview* m_preview = nullptr;
    QLabel* m_status = nullptr;
    QTimer* m_refreshTimer = nullptr;
    QString m_path;
    int m_errorLine = 0;
    QString m_errorText;
    std::shared_ptr<const RowSource> m_sampleRows;
    VariableCallback m_variables;
    Preview::DialogRunner m_runner;
};

}  // namespace report
