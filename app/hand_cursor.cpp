/*
 * Loads HAND-M.CUR from beside the program as a QCursor with the file's hot spot. A missing,
 * unreadable or malformed file yields none.
 */
#include "app/hand_cursor.h"

#include <QFile>
#include <QPixmap>

#include "app/cursor_file.h"
#include "app/program_files.h"

std::optional<QCursor> LoadHandCursor(const QString& programDirectory) {
    const QString path = programFile(programDirectory, QStringLiteral("HAND-M.CUR"));
    if (!FileExists(path)) {
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const std::optional<CursorImage> cursor = ReadCursorFile(file.readAll());
    if (!cursor) {
        return std::nullopt;
    }
    // The hot spot tells Qt which pixel of the image is the point of the pointer.
    return QCursor(QPixmap::fromImage(cursor->image), cursor->hotSpot.x(), cursor->hotSpot.y());
}
