#include "app/pointer_feedback.h"

#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>

#include "app/form1.h"
#include "input/input_list_view.h"

namespace {

// Applies the pointer rule for mouse moves over the widgets it watches: the buttons ask for the
// custom pointer, the window, its frames and the list for the default one; a command's
// hourglass stays.
class PointerFeedback : public QObject {
public:
    explicit PointerFeedback(Form1& form) : QObject(&form), form_(form) {}

    void watch(QWidget* widget, Pointer pointer) {
        widget->setMouseTracking(true);
        widget->installEventFilter(this);
        pointers_.insert(widget, pointer);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseMove && form_.pointer() != Pointer::Hourglass) {
            const Pointer wanted = pointers_.value(watched, Pointer::Default);
            if (form_.pointer() != wanted) {
                form_.setPointer(wanted);
            }
        }
        return false;
    }

private:
    Form1& form_;
    QHash<QObject*, Pointer> pointers_;
};

}  // namespace

void installPointerFeedback(Form1& form) {
    auto* feedback = new PointerFeedback(form);
    for (QPushButton* button : {form.PushButton1, form.PushButton2, form.PushButton3,
                                form.PushButton4, form.PushButton5, form.PushButton6}) {
        feedback->watch(button, Pointer::Custom);
    }
    for (QWidget* area :
         {static_cast<QWidget*>(&form), static_cast<QWidget*>(form.Frame1),
          static_cast<QWidget*>(form.Frame2), static_cast<QWidget*>(form.ListView1)}) {
        feedback->watch(area, Pointer::Default);
    }
    // The list is one control to the user: its rows, header and scroll bars count as the list.
    for (QWidget* part : form.ListView1->findChildren<QWidget*>()) {
        feedback->watch(part, Pointer::Default);
    }
    // A move over a control is that control's alone: without this, a move over the text box
    // or the drop-down would reach the frame's rule and reset the pointer.
    for (QWidget* container : {static_cast<QWidget*>(&form), static_cast<QWidget*>(form.Frame1),
                               static_cast<QWidget*>(form.Frame2)}) {
        for (QWidget* control : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!control->isWindow()) {
                control->setAttribute(Qt::WA_NoMousePropagation);
            }
        }
    }
}
