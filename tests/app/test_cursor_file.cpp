/*
 * Tests ReadCursorFile against the shipped hand cursor and against cursor files built in memory.
 * cursorFile writes a one-entry cursor directory, and bitmap and png build the picture that
 * follows it. The valid cases check the hot spot, the size, the transparency and the colour of
 * each pixel. The rejection cases corrupt one part of an otherwise good file at a time.
 */
#include <QtTest>

#include <QBuffer>
#include <QtEndian>

#include "app/cursor_file.h"

namespace {

void put16(QByteArray& bytes, quint16 value) {
    char data[2];
    qToLittleEndian(value, data);
    bytes.append(data, 2);
}

void put32(QByteArray& bytes, quint32 value) {
    char data[4];
    qToLittleEndian(value, data);
    bytes.append(data, 4);
}

// Header layout: reserved 0, type (2 here; the icon row passes 1), count 1, then four zero bytes
// where width, height, colours and reserved would go. Next come the hot spot, the picture size and
// the picture offset. The 22 is the size of everything written before the picture: 6 + 4 + 4 + 8.
QByteArray cursorFile(QPoint hotSpot, const QByteArray& picture, quint16 type = 2) {
    QByteArray bytes;
    put16(bytes, 0);
    put16(bytes, type);
    put16(bytes, 1);
    bytes.append(char(0)).append(char(0)).append(char(0)).append(char(0));
    put16(bytes, quint16(hotSpot.x()));
    put16(bytes, quint16(hotSpot.y()));
    put32(bytes, quint32(picture.size()));
    put32(bytes, 22);
    return bytes + picture;
}

// A cursor bitmap: `rows` top-down, one character a pixel: 'k' black, 'w' white, ' ' masked.
// Stored bottom-up with `bits` per pixel (1 with a black/white palette, or 24) and the mask.
QByteArray bitmap(const QStringList& rows, int bits) {
    // All rows are taken to have the width of the first row.
    const int width = int(rows.first().size());
    const int height = int(rows.size());
    // Rows are padded to a multiple of four bytes. For width 5, 24 bits gives (120 + 31) / 32 * 4
    // = 16 bytes, and 1 bit gives 4 bytes.
    const auto stride = [](int w, int b) { return (w * b + 31) / 32 * 4; };
    QByteArray bytes;
    put32(bytes, 40);
    put32(bytes, quint32(width));
    // The height is doubled because the colour rows are followed by the same number of mask rows.
    put32(bytes, quint32(height * 2));
    put16(bytes, 1);
    put16(bytes, quint16(bits));
    // These zeros fill the rest of the 40-byte header after the 16 bytes written so far. They
    // include the compression field, which the "compressed bitmap" row sets.
    bytes.append(QByteArray(24, '\0'));
    if (bits == 1) {
        put32(bytes, 0x000000);
        put32(bytes, 0xffffff);
    }
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(stride(width, bits), '\0');
        for (int x = 0; x < width; ++x) {
            const bool white = rows[y][x] == 'w';
            if (bits == 1) {
                // In a 1-bit row the leftmost pixel is the high bit, so x = 1 sets 0x40 in byte 0.
                row[x / 8] = char(row[x / 8] | (white ? 0x80 >> (x % 8) : 0));
            } else {
                row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = char(white ? 0xff : 0);
            }
        }
        bytes += row;
    }
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(stride(width, 1), '\0');
        for (int x = 0; x < width; ++x) {
            // A set mask bit marks a see-through pixel, which is a ' ' in the rows.
            row[x / 8] = char(row[x / 8] | (rows[y][x] == ' ' ? 0x80 >> (x % 8) : 0));
        }
        bytes += row;
    }
    return bytes;
}

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Five wide and six high, with a fully masked bottom row.
const QStringList kArrow{"k    ", "kk   ", "kwk  ", "kwwk ", "kkkkk", "     "};

}  // namespace

class CursorFileTest : public QObject {
    Q_OBJECT

private slots:
    void theProgramsHandCursor() {
        QFile file(QStringLiteral(CORVANE_SOURCE_DIR "/resources/program/HAND-M.CUR"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const auto cursor = ReadCursorFile(file.readAll());
        QVERIFY(cursor);
        QCOMPARE(cursor->image.size(), QSize(32, 32));
        QCOMPARE(cursor->hotSpot, QPoint(6, 0));
        // The fingertip is drawn, the corner beside it is see-through.
        QCOMPARE(qAlpha(cursor->image.pixel(6, 0)), 255);
        // Pixel (0, 0) is a corner beside the fingertip, which is masked.
        QCOMPARE(qAlpha(cursor->image.pixel(0, 0)), 0);
    }

    void bitmapsWithTheirMask_data() {
        QTest::addColumn<int>("bits");
        QTest::newRow("two colours") << 1;
        QTest::newRow("true colour, padded rows") << 24;
    }

    void bitmapsWithTheirMask() {
        QFETCH(int, bits);
        const auto cursor = ReadCursorFile(cursorFile(QPoint(1, 2), bitmap(kArrow, bits)));
        QVERIFY(cursor);
        QCOMPARE(cursor->hotSpot, QPoint(1, 2));
        QCOMPARE(cursor->image.size(), QSize(5, 6));
        for (int y = 0; y < kArrow.size(); ++y) {
            for (int x = 0; x < 5; ++x) {
                const QRgb pixel = cursor->image.pixel(x, y);
                const QChar mark = kArrow[y][x];
                // Masked pixels must come out fully transparent; all other pixels must be opaque.
                QCOMPARE(qAlpha(pixel), mark == ' ' ? 0 : 255);
                if (mark != ' ') {
                    // Only red is checked, since each drawn pixel is either all black or all
                    // white.
                    QCOMPARE(qRed(pixel), mark == 'w' ? 255 : 0);
                }
            }
        }
    }

    void aPngPicture() {
        QImage image(20, 10, QImage::Format_ARGB32);
        image.fill(qRgba(10, 20, 30, 255));
        image.setPixel(19, 9, qRgba(0, 0, 0, 0));
        const auto cursor = ReadCursorFile(cursorFile(QPoint(19, 9), png(image)));
        QVERIFY(cursor);
        QCOMPARE(cursor->hotSpot, QPoint(19, 9));
        // Converting first makes the comparison independent of the format the reader returns.
        QCOMPARE(cursor->image.convertToFormat(QImage::Format_ARGB32), image);
    }

    void whatIsNoCursor_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = cursorFile(QPoint(0, 0), bitmap(kArrow, 1));
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("HAND-M.CUR is not here");
        QTest::newRow("an icon, not a cursor") << cursorFile(QPoint(0, 0), bitmap(kArrow, 1), 1);
        // Drops the last byte of the mask, so the picture ends before the size it declares.
        QTest::newRow("cut short") << good.left(good.size() - 1);
        // Keeps only the 22 header bytes, while the header still declares a picture after them.
        QTest::newRow("picture beyond the end") << good.left(22);
        QTest::newRow("hot spot outside the picture")
            << cursorFile(QPoint(5, 0), bitmap(kArrow, 1));
        QByteArray compressed = good;
        // Offset 22 is where the picture starts, and 16 bytes into the bitmap header is the
        // compression field.
        compressed[22 + 16] = 1;
        QTest::newRow("compressed bitmap") << compressed;
        QTest::newRow("broken png")
            << cursorFile(QPoint(0, 0), png(QImage(4, 4, QImage::Format_ARGB32)).left(30));
    }

    void whatIsNoCursor() {
        QFETCH(QByteArray, bytes);
        QVERIFY(!ReadCursorFile(bytes));
    }
};

QTEST_MAIN(CursorFileTest)
#include "test_cursor_file.moc"
