/*
 * Turns the bytes of a Windows metafile into a list of records in one pass, refusing the whole
 * input at the first thing that does not fit. wmf_read_file opens the file, checks its size and
 * hands the bytes to wmf_read, which steps over an optional placeable header, checks the standard
 * header and walks the records. Each record before the end record must pass needed_words and a
 * simulated object table before it is kept. A refusal returns no records, only the reason when why
 * is given.
 */
#include "formats/wmf_records.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "formats/codec.h"
#include "formats/whole_file.h"
#include "formats/wmf_format.h"

namespace vp {
namespace {

using namespace wmf;

constexpr qsizetype max_wmf_size = 32 * 1024 * 1024;

// Little-endian: the bytes D7 CD give 0xCDD7. The casts keep a byte of 0x80 or more from being
// sign-extended. Callers check beforehand that the bytes are there.
uint16_t rd16(const QByteArray& d, qsizetype at) { return uint16_t(uint8_t(d[at]) | (uint8_t(d[at + 1]) << 8)); }
uint32_t rd32(const QByteArray& d, qsizetype at) { return uint32_t(rd16(d, at)) | (uint32_t(rd16(d, at + 2)) << 16); }

// Palettes, pattern brushes and regions count too: leaving one out would shift the slots of the
// objects created after it.
bool creates_object(uint16_t f) {
    return f == fn_createpenindirect || f == fn_createfontindirect || f == fn_createbrushindirect ||
           f == fn_createpalette || f == fn_createpatternbrush || f == fn_dibcreatepatternbrush ||
           f == fn_createregion;
}

// The parameter words a record needs at least, given its first words.
int64_t needed_words(const WmfRecord& r) {
    // A count is read only once its word is known to be there; otherwise the answer exceeds the
    // record's size, so that wmf_read refuses it. The sums are 64-bit.
    const auto& p = r.params;
    switch (r.function) {
        case fn_setbkmode: case fn_selectobject: case fn_deleteobject: case fn_setmapmode:
        case fn_settextalign: case fn_settextcharextra: case fn_restoredc: case fn_selectclipregion:
            return 1;
        case fn_setbkcolor: case fn_settextcolor: return 2;
        case fn_setwindoworg: case fn_setwindowext: case fn_setviewportorg: case fn_setviewportext:
        case fn_offsetwindoworg: case fn_offsetviewportorg: case fn_offsetcliprgn:
        case fn_lineto: case fn_moveto: return 2;
        case fn_scalewindowext: case fn_scaleviewportext: case fn_excludecliprect: case fn_intersectcliprect:
            return 4;
        case fn_createpenindirect: return 5;
        case fn_createbrushindirect: return 4;
        case fn_createfontindirect: return 9;
        case fn_ellipse: case fn_rectangle: return 4;
        case fn_polygon: case fn_polyline:
            if (p.empty()) return 1;
            return 1 + 2 * int64_t(p[0]);
        case fn_polypolygon: {
            if (p.empty()) return 1;
            const int64_t n = p[0];
            if (int64_t(p.size()) < 1 + n) return 1 + n;
            int64_t points = 0;
            for (int64_t i = 0; i < n; ++i) points += p[size_t(1 + i)];
            // The count, one point count for each polygon, then two words a point: polygons of 3
            // and 4 points need 1 + 2 + 14 = 17 words.
            return 1 + n + 2 * points;
        }
        case fn_textout:
            if (p.empty()) return 1;
            // The string is padded to whole words and two coordinates follow: 5 characters need 1
            // + 3 + 2 = 6 words.
            return 1 + (int64_t(p[0]) + 1) / 2 + 2;
        case fn_exttextout:
            if (p.size() < 4) return 4;
            return int64_t(exttextout_string_word(p)) + (int64_t(p[2]) + 1) / 2;
        case fn_stretchdib: return 11 + 20;  // the bitmap header at least
        default: return 0;
    }
}

}  // namespace

std::optional<WmfRecords> wmf_read(const QByteArray& d, std::string* why) {
    const auto refuse = [&](const char* reason) -> std::optional<WmfRecords> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (d.size() > max_wmf_size) return refuse("file too large");
    WmfRecords pic;
    qsizetype at = 0;
    if (d.size() >= 22 && rd32(d, 0) == placeable_key) {
        pic.placeable = true;
        pic.frame = WmfFrame{signed16(rd16(d, 6)), signed16(rd16(d, 8)), signed16(rd16(d, 10)), signed16(rd16(d, 12))};
        at = 22;
    }
    if (d.size() < at + 18) return refuse("no metafile header");
    const uint16_t type = rd16(d, at);
    const uint16_t header_words = rd16(d, at + 2);
    if ((type != 1 && type != 2) || header_words != 9) return refuse("no metafile header");
    pic.object_count = rd16(d, at + 10);
    at += 18;
    bool ended = false;
    // Mirrors the object table while reading. A new object takes the lowest free slot: after two
    // creations and a deletion of 0, the next one goes to slot 0 again.
    std::vector<bool> in_use(pic.object_count, false);
    while (at + 6 <= d.size()) {
        const uint32_t size_words = rd32(d, at);
        const uint16_t function = rd16(d, at + 4);
        // The size counts its own two words and the function word; a smaller one would wrap
        // size_words - 3 below, and zero would never advance.
        if (size_words < 3) return refuse("record too short");
        // Widened first, as 0x80000000 words doubled in 32 bits would wrap to 0. This also bounds
        // the allocation of params by the bytes left.
        if (int64_t(size_words) * 2 > int64_t(d.size() - at)) return refuse("record beyond the end of the file");
        WmfRecord r;
        r.function = function;
        r.params.resize(size_t(size_words - 3));
        for (size_t i = 0; i < r.params.size(); ++i) r.params[i] = rd16(d, at + 6 + qsizetype(2 * i));
        at += qsizetype(size_words) * 2;
        if (function == fn_eof) {
            ended = true;
            break;
        }
        if (int64_t(r.params.size()) < needed_words(r)) return refuse("count beyond the record");
        if (creates_object(function)) {
            auto free_slot = std::find(in_use.begin(), in_use.end(), false);
            if (free_slot == in_use.end()) return refuse("object table overflow");
            *free_slot = true;
        } else if (function == fn_deleteobject) {
            if (r.params[0] >= in_use.size()) return refuse("object index beyond the table");
            in_use[r.params[0]] = false;
        } else if (function == fn_selectobject) {
            // Only the range is checked here; the slot may be empty.
            if (r.params[0] >= in_use.size()) return refuse("object index beyond the table");
        }
        pic.records.push_back(std::move(r));
    }
    if (!ended) return refuse("no end record");
    return pic;
}

std::optional<WmfRecords> wmf_read_file(const std::string& path, std::string* why) {
    // A document names its pictures: only a regular file is opened, never a
    // named pipe or a device that would keep the paint waiting.
    QFile f;
    if (!open_file_for_reading(f, path)) {
        if (why) *why = QFileInfo::exists(path_to_qstring(path)) ? "not a file" : "cannot open";
        return std::nullopt;
    }
    // Checked before readAll, so that an oversized file is not loaded into memory first.
    if (f.size() > max_wmf_size) {
        if (why) *why = "file too large";
        return std::nullopt;
    }
    return wmf_read(f.readAll(), why);
}

}  // namespace vp
