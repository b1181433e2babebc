/*
 * Lets a long command handle window events and unwinds it once the window closes.
 */
#include "app/event_pump.h"

#include <QCoreApplication>

#include "errors/failure.h"

void PumpEvents(const FormControls& form) {
    QCoreApplication::processEvents();
    if (form.closing()) {
        throw CommandAbandoned{};
    }
}
