// Writing small Windows metafiles for the tests, record by record, and
// finding where a played picture put its ink.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QRect>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace vp::test {

// A logical font of a metafile.
struct MetafileFont {
    int height = -100;
    std::string face = "Arial";
    int width = 0;
    int escapement = 0;
    int weight = 400;
    int charset = 0;
    int pitch_family = 0;
};
// The options, rectangle and spacing array of an extended text record.
struct MetafileExtText {
    // Bit 0x0002 or 0x0004 makes ext_text_out write the rectangle; without either, the four sides
    // below are left out of the record.
    int options = 0;
    int left = 0, top = 0, right = 0, bottom = 0;  // written when the options name the rectangle
    std::vector<int> dx;
};
// Each call appends one finished record to body_, so the order of the calls is the order of
// playback. Calls that change state or draw return the writer for chaining, while calls that
// create an object return its index for select and remove. Headers and the end record are added
// only by bytes, which works on a copy, so more records may follow it.
class MetafileWriter {
public:
    // A colour as metafiles store it: red in the low byte.
    static uint32_t colour(int r, int g, int b) { return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16); }

    // Any record, from its parameter words.
    MetafileWriter& record(uint16_t function, const std::vector<uint16_t>& words) {
        // The size counts 16-bit words and includes itself (two words) and the function number
        // (one). A record with one parameter, such as map_mode, therefore has size 4.
        put32(uint32_t(3 + words.size()));
        put16(function);
        for (uint16_t w : words) put16(w);
        return *this;
    }
    // Each int is cut to its low 16 bits, so negative coordinates come out in two's complement: -1
    // is written as 0xFFFF.
    MetafileWriter& record(uint16_t function, std::initializer_list<int> words) {
        std::vector<uint16_t> w;
        for (int v : words) w.push_back(uint16_t(v));
        return record(function, w);
    }

    // ---- mapping and state
    MetafileWriter& map_mode(int mode) { return record(0x0103, {mode}); }
    // Metafile records hold their parameters in the reverse order of the call, y before x:
    // window_org(10, 20) writes 20, then 10. The same holds for the other coordinate records here,
    // and a rectangle goes out as bottom, right, top, left.
    MetafileWriter& window_org(int x, int y) { return record(0x020B, {y, x}); }
    MetafileWriter& window_ext(int x, int y) { return record(0x020C, {y, x}); }
    MetafileWriter& viewport_org(int x, int y) { return record(0x020D, {y, x}); }
    MetafileWriter& viewport_ext(int x, int y) { return record(0x020E, {y, x}); }
    MetafileWriter& offset_window_org(int dx, int dy) { return record(0x020F, {dy, dx}); }
    MetafileWriter& offset_viewport_org(int dx, int dy) { return record(0x0211, {dy, dx}); }
    MetafileWriter& scale_window_ext(int x_num, int x_den, int y_num, int y_den) {
        return record(0x0410, {y_den, y_num, x_den, x_num});
    }
    MetafileWriter& scale_viewport_ext(int x_num, int x_den, int y_num, int y_den) {
        return record(0x0412, {y_den, y_num, x_den, x_num});
    }
    MetafileWriter& save_dc() { return record(0x001E, std::vector<uint16_t>{}); }
    // A negative n counts back from the latest saved state, so -1 undoes the last save_dc.
    MetafileWriter& restore_dc(int n = -1) { return record(0x0127, {n}); }
    MetafileWriter& intersect_clip(int l, int t, int r, int b) { return record(0x0416, {b, r, t, l}); }
    MetafileWriter& exclude_clip(int l, int t, int r, int b) { return record(0x0415, {b, r, t, l}); }
    MetafileWriter& offset_clip(int dx, int dy) { return record(0x0220, {dy, dx}); }
    MetafileWriter& select_clip_region(int index) { return record(0x012C, {index}); }
    MetafileWriter& text_align(int align) { return record(0x012E, {align}); }
    MetafileWriter& text_colour(uint32_t c) { return record(0x0209, {int(c & 0xFFFF), int(c >> 16)}); }
    MetafileWriter& background(uint32_t c) { return record(0x0201, {int(c & 0xFFFF), int(c >> 16)}); }
    MetafileWriter& transparent() { return record(0x0102, {1}); }
    MetafileWriter& char_extra(int extra) { return record(0x0108, {extra}); }

    // ---- objects: each returns its index in the object table
    int brush(uint32_t c) { return object(0x02FC, {0, int(c & 0xFFFF), int(c >> 16), 0}); }
    int hollow_brush() { return object(0x02FC, {1, 0, 0, 0}); }
    int null_pen() { return object(0x02FA, {5, 0, 0, 0, 0}); }
    using Font = MetafileFont;
    int font(const Font& f) {
        // The escapement is written twice, the second time as the orientation. The character set
        // and the pitch and family are byte fields in the high half of their words, hence the
        // shifts by 8.
        std::vector<uint16_t> w = {uint16_t(f.height), uint16_t(f.width), uint16_t(f.escapement),
                                   uint16_t(f.escapement), uint16_t(f.weight), 0,
                                   uint16_t(f.charset << 8), 0, uint16_t(f.pitch_family << 8)};
        std::string face = f.face;
        // The face field has a fixed 32 bytes. A shorter name is filled up with zeros; one of 32
        // characters or more is cut and has no closing zero.
        face.resize(32, '\0');
        append_bytes(w, face);
        return object(0x02FB, w);
    }
    // A region of rectangles given as left, top, right, bottom; one scan
    // each.
    struct Box {
        int left, top, right, bottom;
    };
    int region(const std::vector<Box>& boxes) {
        std::vector<uint16_t> w = {0, 6, 0, 0, 0, uint16_t(boxes.size()), 2, 0, 0, 0, 0};
        for (const Box& b : boxes) {
            // A scan starts and ends with its count of x values, here 2, and names top and bottom
            // before left and right. The box {10, 20, 30, 40} becomes 2, 20, 40, 10, 30, 2.
            for (int v : {2, b.top, b.bottom, b.left, b.right, 2}) w.push_back(uint16_t(v));
        }
        return object(0x06FF, w);
    }
    MetafileWriter& select(int index) { return record(0x012D, {index}); }
    MetafileWriter& remove(int index) {
        // Frees the index for the next object created. The index must be one that a creating call
        // returned, as it is not checked against the table.
        slots_[size_t(index)] = false;
        return record(0x01F0, {index});
    }

    // ---- drawing
    MetafileWriter& rectangle(int l, int t, int r, int b) { return record(0x041B, {b, r, t, l}); }
    MetafileWriter& move_to(int x, int y) { return record(0x0214, {y, x}); }
    MetafileWriter& text_out(int x, int y, const std::string& text) {
        // The count is in bytes and keeps an odd length, although append_bytes fills the text up
        // to a whole word. Here the position follows the text; in ext_text_out it comes first.
        std::vector<uint16_t> w = {uint16_t(text.size())};
        append_bytes(w, text);
        w.push_back(uint16_t(y));
        w.push_back(uint16_t(x));
        return record(0x0521, w);
    }
    using ExtText = MetafileExtText;
    MetafileWriter& ext_text_out(int x, int y, const std::string& text, const ExtText& e = {}) {
        std::vector<uint16_t> w = {uint16_t(y), uint16_t(x), uint16_t(text.size()), uint16_t(e.options)};
        if (e.options & 0x0006) {
            for (int v : {e.left, e.top, e.right, e.bottom}) w.push_back(uint16_t(v));
        }
        append_bytes(w, text);
        for (int d : e.dx) w.push_back(uint16_t(d));
        return record(0x0A32, w);
    }

    // The file: with a placeable header of the frame (left, top, right,
    // bottom) unless placeable is false.
    QByteArray bytes(int left, int top, int right, int bottom, bool placeable = true) const {
        QByteArray out;
        if (placeable) {
            QByteArray h;
            const auto p16 = [&](uint16_t v) { h.append(char(v & 0xFF)).append(char(v >> 8)); };
            p16(0xCDD7), p16(0x9AC6), p16(0);
            for (int v : {left, top, right, bottom}) p16(uint16_t(v));
            p16(1440), p16(0), p16(0);
            uint16_t sum = 0;
            // The checksum is the exclusive or of the ten words before it, so it has to be taken
            // after the frame and the units per inch are in place.
            for (int i = 0; i < 20; i += 2) sum ^= uint16_t(uint8_t(h[i]) | (uint8_t(h[i + 1]) << 8));
            p16(sum);
            out += h;
        }
        QByteArray body = body_;
        // The length is given because the record contains zero bytes, at which a plain C string
        // would end.
        body.append("\x03\x00\x00\x00\x00\x00", 6);  // the end record
        // The size in words covers the nine-word header and the records, but not the placeable
        // header. With no records it is 9 + 3 = 12.
        const uint32_t words = uint32_t(9 + body.size() / 2);
        QByteArray header;
        const auto h16 = [&](uint16_t v) { header.append(char(v & 0xFF)).append(char(v >> 8)); };
        h16(1), h16(9), h16(0x0300), h16(uint16_t(words & 0xFFFF)), h16(uint16_t(words >> 16));
        // The table never shrinks, so its size is the largest number of objects that existed at
        // the same time.
        h16(uint16_t(std::max<size_t>(slots_.size(), 1))), h16(0), h16(0), h16(0);
        return out + header + body;
    }
    // Always writes the placeable header and replaces an existing file. False means that the file
    // could not be opened or written.
    bool write(const std::string& path, int left, int top, int right, int bottom) const {
        QFile f(QString::fromStdString(path));
        return f.open(QIODevice::WriteOnly) && f.write(bytes(left, top, right, bottom)) >= 0;
    }

    // Any record that creates an object, from its parameter words.
    int create(uint16_t function, const std::vector<uint16_t>& words) { return object(function, words); }

private:
    // Takes the lowest free index, as a player does when it meets a creating record, so both sides
    // agree on the numbers. After a brush (0) and a pen (1), remove(0) lets the next font become 0
    // again.
    int object(uint16_t function, const std::vector<uint16_t>& words) {
        size_t slot = 0;
        while (slot < slots_.size() && slots_[slot]) ++slot;
        if (slot == slots_.size()) slots_.push_back(true);
        slots_[slot] = true;
        record(function, words);
        return int(slot);
    }
    int object(uint16_t function, std::initializer_list<int> words) {
        std::vector<uint16_t> w;
        for (int v : words) w.push_back(uint16_t(v));
        return object(function, w);
    }
    // Packs two characters into a word, the first in the low byte, and fills an odd last one with
    // zero: "abc" gives 0x6261, 0x0063. The casts to uint8_t keep characters above 127 from
    // spreading their sign into the high byte.
    static void append_bytes(std::vector<uint16_t>& w, const std::string& s) {
        for (size_t i = 0; i < s.size(); i += 2)
            w.push_back(uint16_t(uint8_t(s[i]) | (i + 1 < s.size() ? uint8_t(s[i + 1]) << 8 : 0)));
    }
    void put16(uint16_t v) { body_.append(char(v & 0xFF)).append(char(v >> 8)); }
    void put32(uint32_t v) { put16(uint16_t(v & 0xFFFF)), put16(uint16_t(v >> 16)); }

    QByteArray body_;
    // One entry per index, true while that object exists.
    std::vector<bool> slots_;
};

// The smallest rectangle holding every pixel of the image (or of `within`)
// that is not of the background colour; an empty rectangle when there is
// none.
inline QRect ink_box(const QImage& image, QRect within = {}, QColor background = Qt::white) {
    if (within.isNull()) within = image.rect();
    // Keeps the pixel reads inside the image. An area wholly outside it leaves nothing to scan,
    // and the result is the empty rectangle.
    within &= image.rect();
    QRect box;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (image.pixelColor(x, y) != background) box |= QRect(x, y, 1, 1);
    return box;
}

}  // namespace vp::test
