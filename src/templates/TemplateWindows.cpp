#include "templates/TemplateWindows.h"

#include "templates/TForm_CFMB.h"
#include "templates/TForm_CFMBSAVE.h"
#include "ui/Modal.h"

namespace templates {

namespace {

template <class Window>
void openModal(Window*& instance, QWidget* parent) {
    Window window(parent);
    Window* const previous = instance;
    instance = &window;
    // The global never outlives the window, whatever happens while it is shown.
    struct Reset {
        Window*& instance;
        Window* previous;
        ~Reset() { instance = previous; }
    } reset{instance, previous};
    ui::execModal(&window);
}

}  // namespace

void openTemplateWindow(QWidget* parent) {
    openModal(Form_CFMB, parent);
}

void openSaveTemplateWindow(QWidget* parent) {
    openModal(Form_CFMBSAVE, parent);
}

}  // namespace templates
