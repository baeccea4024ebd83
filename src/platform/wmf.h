// A player of Windows metafiles (".wmf"): the records are read and checked
// as a whole before anything is drawn (formats/wmf_records.h), so a
// malformed file is refused instead of being half played.
//
// It plays the records pictures use: the placeable header; the mapping
// mode, window and viewport origins and extents with their offset and
// scale variants; saving and restoring the device context; clipping
// rectangles and regions; pens, brushes, fonts and regions created,
// selected and deleted; move-to and line-to, rectangles, ellipses,
// polygons, poly-polygons, polylines; text out, plain and extended (with
// its opaque and clipping rectangle and its spacing array), in the text
// alignment, colours and background mode of the context; stretched
// device-independent bitmaps. Other records are stepped over.
//
// The metafile's own mapping takes its logical units to its device units;
// the picture is placed so that the window in effect at its first drawing
// fills the rectangle it is played into, and nothing is drawn outside that
// rectangle. Text is drawn at the height its font gives in logical units,
// through the same mapping; a face the machine lacks is found a
// substitute by fontconfig.
#pragma once

#include <QByteArray>
#include <QPainter>
#include <QRect>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats/wmf_records.h"
#include "platform/mapping.h"

namespace vp {

class WmfPicture {
public:
    // The picture of a metafile's bytes; nothing, with the reason in why,
    // when they are no well-formed metafile.
    static std::optional<WmfPicture> parse(const QByteArray& data, std::string* why = nullptr);
    static std::optional<WmfPicture> load_file(const std::string& path, std::string* why = nullptr);

    // The frame of the placeable header (left, top, right, bottom), or
    // (0, 0, 100, 100) for a file without one.
    Rct frame() const { return Rct{read_.frame.left, read_.frame.top, read_.frame.right, read_.frame.bottom}; }
    bool has_placeable_header() const { return read_.placeable; }
    size_t record_count() const { return read_.records.size(); }

    // Plays the picture into a device rectangle of the painter, its window
    // (or frame) mapped onto the rectangle. The painter's state is left as
    // it was.
    void play(QPainter& painter, const QRect& device) const;

    using Record = WmfRecord;

private:
    explicit WmfPicture(WmfRecords read) : read_(std::move(read)) {}
    WmfRecords read_;
};

}  // namespace vp
