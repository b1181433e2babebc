#include "split/engine_image.h"

#include <QFile>

#include "errors/failure.h"

// The resource lives in a static library: naming its initializer keeps the linker from
// dropping it. Q_INIT_RESOURCE must stand outside any namespace.
static void registerEngineImage() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(engine_image);
        return true;
    }();
    Q_UNUSED(registered);
}

QByteArray ReadEngineImage() {
    registerEngineImage();
    QFile resource(QStringLiteral(":/CUSTOM/101"));
    if (!resource.open(QIODevice::ReadOnly)) {
        throw Failure(QStringLiteral("The splitting engine is missing from this program."));
    }
    QByteArray image = resource.readAll();
    if (image.isEmpty()) {
        throw Failure(QStringLiteral("The splitting engine in this program is empty."));
    }
    return image;
}
