#pragma once

#include <QByteArray>

// The splitting engine's executable image, the program's resource "CUSTOM" 101. Throws Failure
// when the program was built without it.
QByteArray ReadEngineImage();
