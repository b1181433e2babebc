#include "app/hand_cursor.h"

std::optional<QCursor> LoadHandCursor(const QString&) {
    return std::nullopt;
}
