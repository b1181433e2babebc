/*
 * A trimmed value of "0" counts as off, just like an empty one.
 */
#include "app/development_run.h"

#include <QByteArray>
#include <QtGlobal>

bool InDevelopmentEnvironment() {
    const QByteArray value = qgetenv(kDevelopmentRunVariable).trimmed();
    return !value.isEmpty() && value != "0";
}
