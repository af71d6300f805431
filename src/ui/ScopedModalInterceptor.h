#pragma once

#include <QStringList>
#include <QString>

#include "ui/Modal.h"

namespace ui {

// Sets a modal interceptor for its lifetime and puts the previous one back when it goes.
// It also records the class name and caption of every window that was opened modally.
class ScopedModalInterceptor {
public:
    explicit ScopedModalInterceptor(ModalInterceptor interceptor);
    ~ScopedModalInterceptor();
    ScopedModalInterceptor(const ScopedModalInterceptor&) = delete;
    ScopedModalInterceptor& operator=(const ScopedModalInterceptor&) = delete;

    int count() const { return int(m_opened.size()); }
    const QStringList& openedClasses() const { return m_opened; }
    const QStringList& openedCaptions() const { return m_captions; }

private:
    ModalInterceptor m_previous;
    QStringList m_opened;
    QStringList m_captions;
};

}  // namespace ui
