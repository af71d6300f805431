#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "report/Preview.h"
#include "report/ReportTemplate.h"
#include "report/RowSource.h"
#include "report/VariableCallback.h"

class QLabel;
class QPlainTextEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace report {

// The report designer: the template's XML in an editor, an outline of its page, bands and
// objects beside it, and a live preview filled with sample rows. A template that does not
// parse shows its error with the line, which is marked in the editor, and the preview
// keeps the last good state. Opens and saves template files; one that does not parse is
// saved only when the user, warned, chooses to save it anyway.
class Designer : public QDialog {
    Q_OBJECT
public:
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

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void buildToolBar(QVBoxLayout* layout);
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
