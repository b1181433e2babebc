#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <optional>

// The first image of a Windows cursor (.cur) file and the point of it that the pointer
// stands for.
struct CursorImage {
    QImage image;
    QPoint hotSpot;
};

// Reads the cursor container: its header, the first directory entry with its hot spot, and
// the embedded picture, a PNG or a device-independent bitmap with its AND mask. Nothing for
// bytes that hold no such cursor.
std::optional<CursorImage> ReadCursorFile(const QByteArray& bytes);
