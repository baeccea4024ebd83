#include "platform/dib_files.h"

#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstring>

#include "formats/codec.h"
#include "formats/whole_file.h"

namespace vp {
namespace {

constexpr qsizetype file_header_size = 14;
constexpr qsizetype max_file_size = 64 * 1024 * 1024;

uint16_t u16(const QByteArray& d, qsizetype at) {
    return uint16_t(uint8_t(d[at]) | (uint8_t(d[at + 1]) << 8));
}
uint32_t u32(const QByteArray& d, qsizetype at) {
    return uint32_t(uint8_t(d[at])) | (uint32_t(uint8_t(d[at + 1])) << 8) | (uint32_t(uint8_t(d[at + 2])) << 16) |
           (uint32_t(uint8_t(d[at + 3])) << 24);
}
int32_t s32(const QByteArray& d, qsizetype at) { return int32_t(u32(d, at)); }

void put32(QByteArray& d, qsizetype at, uint32_t v) {
    for (int i = 0; i < 4; ++i) d[at + i] = char((v >> (8 * i)) & 0xFF);
}

// What a checked device-independent bitmap header says.
struct DibInfo {
    uint32_t header_size = 0;
    int64_t width = 0;
    int64_t height = 0;  // magnitude
    uint32_t bit_count = 0;
    uint32_t compression = 0;
    int64_t palette_bytes = 0;
    int64_t pixel_bytes = 0;  // of an uncompressed bitmap; 0 for compressed ones
};

// Checks the DIB header at `at` (header, colour table and pixel bits all
// within `limit` bytes from the start of data; pixels at pixel_offset when
// it is not negative, else right after the colour table). height_divisor is
// 2 for an icon image, whose height counts the mask too.
std::optional<DibInfo> check_dib(const QByteArray& d, qsizetype at, qsizetype limit, int64_t pixel_offset,
                                 int height_divisor) {
    if (at < 0 || limit > d.size() || at + 16 > limit) return std::nullopt;
    DibInfo info;
    info.header_size = u32(d, at);
    if (info.header_size == 12) {
        info.width = u16(d, at + 4);
        info.height = u16(d, at + 6);
        if (u16(d, at + 8) != 1) return std::nullopt;
        info.bit_count = u16(d, at + 10);
    } else if (info.header_size == 40 || info.header_size == 52 || info.header_size == 56 ||
               info.header_size == 108 || info.header_size == 124) {
        if (at + info.header_size > limit) return std::nullopt;
        info.width = s32(d, at + 4);
        const int32_t h = s32(d, at + 8);
        if (h == INT32_MIN) return std::nullopt;
        info.height = h < 0 ? -int64_t(h) : h;
        if (u16(d, at + 12) != 1) return std::nullopt;
        info.bit_count = u16(d, at + 14);
        info.compression = u32(d, at + 16);
        const uint32_t used = u32(d, at + 32);
        if (info.bit_count <= 8 && used > (1u << info.bit_count)) return std::nullopt;
        if (used > 256) return std::nullopt;
        int64_t entries = used != 0 ? used : (info.bit_count <= 8 ? (int64_t(1) << info.bit_count) : 0);
        // Bit-field masks follow a 40-byte header.
        if (info.header_size == 40 && info.compression == 3) entries += 3;
        info.palette_bytes = entries * 4;
    } else {
        return std::nullopt;
    }
    if (info.header_size == 12 && info.bit_count <= 8) info.palette_bytes = (int64_t(1) << info.bit_count) * 3;
    switch (info.bit_count) {
        case 1: case 4: case 8: case 16: case 24: case 32: break;
        default: return std::nullopt;
    }
    if (info.compression != 0 && info.compression != 3 && info.compression != 1 && info.compression != 2)
        return std::nullopt;
    info.height /= height_divisor;
    if (info.width <= 0 || info.height <= 0 || info.width > picture_max_side || info.height > picture_max_side)
        return std::nullopt;
    const int64_t table_end = at + int64_t(info.header_size) + info.palette_bytes;
    if (table_end > limit) return std::nullopt;
    const int64_t pixels_at = pixel_offset >= 0 ? pixel_offset : table_end;
    if (pixels_at < table_end || pixels_at > limit) return std::nullopt;
    if (info.compression == 0 || info.compression == 3) {
        const int64_t stride = ((info.width * info.bit_count + 31) / 32) * 4;
        info.pixel_bytes = stride * info.height;
        if (pixels_at + info.pixel_bytes > limit) return std::nullopt;
    } else if (pixels_at >= limit) {
        return std::nullopt;  // run-length data must have at least one byte
    }
    return info;
}

std::optional<QImage> decode_bmp(const QByteArray& bmp) {
    QImage image;
    if (!image.loadFromData(bmp, "BMP") || image.isNull() || image.width() <= 0) return std::nullopt;
    return image;
}

}  // namespace

std::optional<QImage> picture_read_bmp(const QByteArray& d) {
    if (d.size() < file_header_size + 16 || d.size() > max_file_size) return std::nullopt;
    if (d[0] != 'B' || d[1] != 'M') return std::nullopt;
    const uint32_t off_bits = u32(d, 10);
    if (!check_dib(d, file_header_size, d.size(), off_bits, 1)) return std::nullopt;
    return decode_bmp(d);
}

std::optional<QImage> picture_read_ico(const QByteArray& d) {
    if (d.size() < 6 + 16 || d.size() > max_file_size) return std::nullopt;
    if (u16(d, 0) != 0 || u16(d, 2) != 1) return std::nullopt;
    const uint16_t count = u16(d, 4);
    if (count == 0 || 6 + int64_t(count) * 16 > d.size()) return std::nullopt;
    const uint32_t bytes = u32(d, 6 + 8);
    const uint32_t offset = u32(d, 6 + 12);
    if (offset < 6 + uint32_t(count) * 16 || int64_t(offset) + bytes > d.size() || bytes < 16) return std::nullopt;
    const QByteArray image = d.mid(offset, bytes);
    static const char png_signature[] = "\x89PNG\r\n\x1a\n";
    if (image.startsWith(QByteArray(png_signature, 8))) {
        QImage png;
        if (!png.loadFromData(image, "PNG") || png.isNull() || png.width() > picture_max_side ||
            png.height() > picture_max_side)
            return std::nullopt;
        return png;
    }
    const auto info = check_dib(image, 0, image.size(), -1, 2);
    if (!info || info->header_size != 40 || (info->compression != 0 && info->compression != 3)) return std::nullopt;
    // The colour image of the icon as a bitmap file: a file header, the
    // header with the icon's own height, the colour table and the colour
    // bits. The transparency mask that follows is not used.
    const int64_t dib_bytes = info->header_size + info->palette_bytes + info->pixel_bytes;
    QByteArray bmp(file_header_size, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(bmp, 2, uint32_t(file_header_size + dib_bytes));
    put32(bmp, 10, uint32_t(file_header_size + info->header_size + info->palette_bytes));
    bmp.append(image.left(dib_bytes));
    put32(bmp, file_header_size + 8, uint32_t(info->height));
    put32(bmp, file_header_size + 20, 0);  // image size: computed by the reader
    return decode_bmp(bmp);
}

std::optional<QImage> picture_read_file(const std::string& path) {
    // Only a regular file is opened, never a named pipe or a device that
    // would keep the caller (a paint) waiting.
    QFile f;
    if (!open_file_for_reading(f, path)) return std::nullopt;
    if (f.size() > max_file_size) return std::nullopt;
    const QByteArray data = f.readAll();
    if (data.startsWith("BM")) return picture_read_bmp(data);
    return picture_read_ico(data);
}

}  // namespace vp
