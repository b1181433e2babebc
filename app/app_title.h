#pragma once

#include <QString>

// The main window's caption, also the title of every box that names none of its own.
inline QString applicationTitle() {
    return QStringLiteral("Corvane");
}
