/*
 * Holds the edited template and routes every change through the undo stack: edit() and replace()
 * push an EditCommand holding the before and after templates, and QUndoStack runs a pushed
 * command's redo at once, so even the first application goes through the command. apply() sets the
 * template and emits changed().
 */
#include "report/DesignDocument.h"

#include <QUndoStack>

#include "report/EditCommand.h"
#include "report/TemplateWriter.h"

namespace report {

DesignDocument::DesignDocument(QObject* parent) : QObject(parent), m_undo(new QUndoStack(this)) {}

const ReportObject& DesignDocument::object(const ObjectRef& ref) const {
    return m_template.bands.at(ref.band).objects.at(ref.object);
}

bool DesignDocument::contains(const ObjectRef& ref) const {
    return ref.band >= 0 && ref.band < m_template.bands.size() && ref.object >= 0 &&
           ref.object < m_template.bands.at(ref.band).objects.size();
}

void DesignDocument::reset(const ReportTemplate& reportTemplate) {
    // The history is cleared first so no undo step can bring back a template from before the
    // reset.
    m_undo->clear();
    apply(reportTemplate);
}

void DesignDocument::edit(const QString& description, const Edit& edit) {
    // The edit works on a copy, so the current template is untouched until the command applies it.
    ReportTemplate after = m_template;
    edit(after);
    replace(description, after);
}

void DesignDocument::replace(const QString& description, const ReportTemplate& reportTemplate) {
    // The written form tells whether anything a template keeps has changed.
    if (TemplateWriter::write(reportTemplate) == TemplateWriter::write(m_template)) return;
    // The stack takes ownership of the command.
    m_undo->push(new EditCommand(this, description, m_template, reportTemplate));
}

void DesignDocument::apply(const ReportTemplate& reportTemplate) {
    m_template = reportTemplate;
    emit changed();
}

}  // namespace report
