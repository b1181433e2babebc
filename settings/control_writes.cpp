/*
 * Runs a store write and shows its Failure in a warning box only for the first failure after a
 * success.
 */
#include "settings/control_writes.h"

#include "app/app_title.h"
#include "app/dialogs.h"
#include "errors/failure.h"

void ControlWrites::run(const std::function<void()>& write) {
    try {
        write();
        failureTold_ = false;
    } catch (const Failure& failure) {
        if (!failureTold_) {
            failureTold_ = true;
            dialogs_.warningBox(failure.description(), applicationTitle());
        }
    }
}
