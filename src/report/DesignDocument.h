#pragma once

#include <QObject>
#include <functional>

#include "report/ObjectRef.h"
#include "report/ReportTemplate.h"

class QUndoStack;

namespace report {

// The template the designer edits. Every change goes through edit(), which records it on
// the undo stack, so that each can be undone and redone; changed() follows every change,
// undo and redo included.
class DesignDocument : public QObject {
    Q_OBJECT
public:
    using Edit = std::function<void(ReportTemplate&)>;

    explicit DesignDocument(QObject* parent = nullptr);

    const ReportTemplate& reportTemplate() const { return m_template; }
    const Band& band(int index) const { return m_template.bands.at(index); }
    const ReportObject& object(const ObjectRef& ref) const;
    bool contains(const ObjectRef& ref) const;

    // A fresh template (a file opened): the undo history starts again.
    void reset(const ReportTemplate& reportTemplate);
    // Applies `edit` to a copy and records the change under `description` (shown in the
    // undo menu); nothing is recorded when the edit changes nothing.
    void edit(const QString& description, const Edit& edit);
    // Replaces the whole template as one undoable change (the XML text was edited).
    void replace(const QString& description, const ReportTemplate& reportTemplate);
    // Used by the undo commands only.
    void apply(const ReportTemplate& reportTemplate);

    QUndoStack* undoStack() const { return m_undo; }

signals:
    void changed();

private:
    ReportTemplate m_template;
    QUndoStack* m_undo = nullptr;
};

}  // namespace report
