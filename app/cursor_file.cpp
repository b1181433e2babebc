/*
 * Parses a Windows cursor file into an image and its hot spot. ReadCursorFile checks the container
 * header and the first directory entry through Bytes. It then decodes that entry's picture, either
 * as PNG through Qt or with readBitmap, which turns a bitmap with its AND mask into an ARGB image.
 * Every read rests on an earlier has() check of its range, and any failed check yields no result
 * rather than a partial image.
 */
#include "app/cursor_file.h"

#include <QtEndian>
#include <cstdint>

namespace {

constexpr int kHeaderSize = 6;
constexpr int kEntrySize = 16;
constexpr int kInfoHeaderSize = 40;
constexpr quint16 kCursorType = 2;

// Little-endian reads over a byte view; the readers assume their range was checked with has()
// first.
class Bytes {
public:
    explicit Bytes(QByteArrayView data) : data_(data) {}
    // True when the span lies wholly inside the data: with 22 bytes, has(6, 16) holds but has(6,
    // 17) does not.
    bool has(qint64 offset, qint64 length) const {
        return offset >= 0 && length >= 0 && offset + length <= data_.size();
    }
    quint8 u8(qint64 offset) const { return quint8(data_[offset]); }
    quint16 u16(qint64 offset) const { return qFromLittleEndian<quint16>(data_.data() + offset); }
    quint32 u32(qint64 offset) const { return qFromLittleEndian<quint32>(data_.data() + offset); }
    qint32 i32(qint64 offset) const { return qFromLittleEndian<qint32>(data_.data() + offset); }
    QByteArrayView mid(qint64 offset, qint64 length) const { return data_.sliced(offset, length); }

private:
    QByteArrayView data_;
};

// Bitmap rows are padded to whole 4-byte words: 5 pixels at 4 bits need 20 bits, giving 4 bytes;
// 33 pixels at 1 bit give 8 bytes.
qint64 rowStride(qint64 width, int bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * 4;
}

// A BITMAPINFOHEADER picture as icons and cursors store it: bottom-up rows of colour, twice
// as high as the picture because the 1-bit AND mask follows them.
std::optional<QImage> readBitmap(const Bytes& dib) {
    if (!dib.has(0, kInfoHeaderSize)) {
        return std::nullopt;
    }
    // BITMAPINFOHEADER offsets: size at 0, width 4, height 8, bit count 14, compression 16,
    // colours used 32.
    const quint32 headerSize = dib.u32(0);
    const qint32 width = dib.i32(4);
    const qint32 doubledHeight = dib.i32(8);
    const int bits = dib.u16(14);
    const quint32 compression = dib.u32(16);
    const quint32 coloursUsed = dib.u32(32);
    // The stored height counts colour rows and mask rows together: 64 means a 32-row picture.
    const qint32 height = doubledHeight / 2;
    // Only uncompressed pictures of 1 to 256 pixels each way are taken.
    if (headerSize < kInfoHeaderSize || width <= 0 || width > 256 || height <= 0 || height > 256 ||
        compression != 0) {
        return std::nullopt;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        return std::nullopt;
    }
    // Paletted pictures with no colour count use the full table, so 4 bits gives 16 entries of 4
    // bytes; 24 and 32 bits have no palette.
    const qint64 paletteSize = bits <= 8 ? (coloursUsed ? coloursUsed : 1u << bits) : 0;
    if (paletteSize > 256) {
        return std::nullopt;
    }
    // The palette follows the header at its stated size, which may exceed 40 bytes.
    const qint64 paletteOffset = headerSize;
    const qint64 pixelsOffset = paletteOffset + paletteSize * 4;
    const qint64 colourStride = rowStride(width, bits);
    const qint64 maskOffset = pixelsOffset + colourStride * height;
    const qint64 maskStride = rowStride(width, 1);
    // These three range checks are what keep the unchecked reads in the loops below inside the
    // picture.
    if (!dib.has(paletteOffset, paletteSize * 4) || !dib.has(pixelsOffset, colourStride * height) ||
        !dib.has(maskOffset, maskStride * height)) {
        return std::nullopt;
    }

    // Palette entries and 24-bit pixels are stored blue, green, red.
    const auto bgr = [&dib](qint64 offset) {
        return qRgb(dib.u8(offset + 2), dib.u8(offset + 1), dib.u8(offset));
    };
    QImage image(width, height, QImage::Format_ARGB32);
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom-up, so image row 0 comes from the last stored row.
        const qint64 row = pixelsOffset + colourStride * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            QRgb pixel;
            if (bits == 32) {
                pixel = qRgba(dib.u8(row + 4 * x + 2), dib.u8(row + 4 * x + 1), dib.u8(row + 4 * x),
                              dib.u8(row + 4 * x + 3));
                // A single non-zero alpha anywhere is enough to skip the mask.
                anyAlpha = anyAlpha || qAlpha(pixel) != 0;
            } else if (bits == 24) {
                pixel = bgr(row + 3 * x);
            } else {
                // Pixels are packed from the high bits: at 4 bits, x = 2 reads byte 1 shifted by
                // 4, and x = 3 reads the same byte shifted by 0.
                const int perByte = 8 / bits;
                const quint8 byte = dib.u8(row + x / perByte);
                const int shift = 8 - bits * (x % perByte + 1);
                const int index = (byte >> shift) & ((1 << bits) - 1);
                // An index past a short table is rejected, for example index 5 when only 2 colours
                // are used.
                if (index >= paletteSize) {
                    return std::nullopt;
                }
                pixel = bgr(paletteOffset + 4 * index);
            }
            image.setPixel(x, y, pixel);
        }
    }
    // A 32-bit picture with alpha carries its own transparency; the others take the mask's.
    if (!anyAlpha) {
        for (int y = 0; y < height; ++y) {
            const qint64 row = maskOffset + maskStride * (height - 1 - y);
            for (int x = 0; x < width; ++x) {
                // A set mask bit marks a transparent pixel; bit 7 of each byte is the leftmost of
                // its eight pixels.
                const bool transparent = (dib.u8(row + x / 8) >> (7 - x % 8)) & 1;
                const QRgb pixel = image.pixel(x, y);
                // Kept pixels are forced fully opaque, since the colour rows carried no alpha.
                image.setPixel(x, y, transparent ? qRgba(0, 0, 0, 0) : (pixel | 0xff000000u));
            }
        }
    }
    return image;
}

}  // namespace

std::optional<CursorImage> ReadCursorFile(const QByteArray& bytes) {
    const Bytes file(bytes);
    if (!file.has(0, kHeaderSize) || file.u16(0) != 0 || file.u16(2) != kCursorType ||
        file.u16(4) == 0 || !file.has(kHeaderSize, kEntrySize)) {
        return std::nullopt;
    }
    const QPoint hotSpot(file.u16(kHeaderSize + 4), file.u16(kHeaderSize + 6));
    const quint32 length = file.u32(kHeaderSize + 8);
    const quint32 offset = file.u32(kHeaderSize + 12);
    if (!file.has(offset, length)) {
        return std::nullopt;
    }
    const QByteArrayView picture = file.mid(offset, length);
    QImage image;
    // A picture that starts with the PNG signature is handed whole to Qt's PNG reader.
    if (picture.startsWith("\x89PNG\r\n\x1a\n")) {
        image = QImage::fromData(picture, "PNG");
        if (image.isNull()) {
            return std::nullopt;
        }
    } else if (auto bitmap = readBitmap(Bytes(picture))) {
        image = *bitmap;
    } else {
        return std::nullopt;
    }
    // The hot spot must lie on the image: on a 32×32 image, (32, 0) is rejected.
    if (!image.rect().contains(hotSpot)) {
        return std::nullopt;
    }
    return CursorImage{image, hotSpot};
}
