/*
 * Records the class name and caption of each modal window, then hands the window to the given
 * interceptor; the destructor restores whichever interceptor was set before.
 */
#include "ui/ScopedModalInterceptor.h"

#include <QDialog>

namespace ui {

ScopedModalInterceptor::ScopedModalInterceptor(ModalInterceptor interceptor) : m_previous(modalInterceptor()) {
    setModalInterceptor([this, interceptor = std::move(interceptor)](QDialog* dialog) {
        m_opened.append(QString::fromLatin1(dialog->metaObject()->className()));
        m_captions.append(dialog->windowTitle());
        // With an empty interceptor the window counts as rejected.
        return interceptor ? interceptor(dialog) : int(QDialog::Rejected);
    });
}

ScopedModalInterceptor::~ScopedModalInterceptor() { setModalInterceptor(std::move(m_previous)); }

}  // namespace ui
