/*
 * Undo and redo each pass a whole stored template to the document's apply, so a command restores a
 * full state instead of reversing a single change.
 */
#include "report/EditCommand.h"

#include "report/DesignDocument.h"

namespace report {

EditCommand::EditCommand(DesignDocument* document, const QString& description, ReportTemplate before,
                         ReportTemplate after)
    : QUndoCommand(description), m_document(document), m_before(std::move(before)), m_after(std::move(after)) {}

void EditCommand::undo() {
    m_document->apply(m_before);
}

void EditCommand::redo() {
    m_document->apply(m_after);
}

}  // namespace report
