#pragma once

#include <QUndoCommand>

#include "report/ReportTemplate.h"

namespace report {

class DesignDocument;

// One change of the designed template: the template before and after it.
class EditCommand : public QUndoCommand {
public:
    EditCommand(DesignDocument* document, const QString& description, ReportTemplate before,
                ReportTemplate after);

    void undo() override;
    void redo() override;

private:
    DesignDocument* m_document;
    ReportTemplate m_before;
    ReportTemplate m_after;
};

}  // namespace report
