// Reading the bitmap pictures that Picture objects, user icons and metafiles use:
// ".bmp" files and the first image of ".ico" files. Every size, offset and
// count a header gives is checked against the file's length before the
// picture is decoded, so a truncated or lying file is refused instead of
// being read past its end.
#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>
#include <string>

namespace vp {

// Largest width or height accepted, in pixels.
inline constexpr int picture_max_side = 16384;

// The bitmap of a ".bmp" file's bytes; nothing when the header does not
// agree with the data.
std::optional<QImage> picture_read_bmp(const QByteArray& data);
// The first image of an ".ico" file's bytes, as a bitmap of the icon's
// height; nothing when the directory or the image does not agree with the
// data.
std::optional<QImage> picture_read_ico(const QByteArray& data);
// A ".bmp" or ".ico" file, told apart by its first bytes; nothing when it
// cannot be opened or holds neither.
std::optional<QImage> picture_read_file(const std::string& path);

}  // namespace vp
