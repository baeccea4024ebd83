/*
 * Moves text, pictures, private blocks and metafiles between the program and the desktop
 * clipboard, and checks, measures and wraps metafile bytes. Writers build a QMimeData and pass it
 * to replace, so each write drops whatever the clipboard held before. Readers start from contents
 * and answer false or nothing when there is no GUI application or no matching format. The shared
 * state is the cached paste answer, which clip_offers_paste fills and every write or clear
 * forgets.
 */
#include "platform/clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

#include <memory>

#include "formats/codec.h"
#include "platform/cp1252_input.h"
#include "platform/screen.h"
#include "formats/wmf_format.h"

namespace vp {
namespace {

// QGuiApplication::clipboard needs a GUI application, so a run with none, or with a plain
// QCoreApplication, gets null here, and the callers turn that into false or nothing.
QClipboard* board() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
    return QGuiApplication::clipboard();
}

const QMimeData* contents() {
    QClipboard* cb = board();
    return cb ? cb->mimeData() : nullptr;
}

// The answer of clip_offers_paste while it holds: until the contents change
// (here, or in another program as the clipboard announces) or the event
// loop turns.
struct PasteOffer {
    // While known is false, offers means nothing. watching records that the change signal is
    // connected, and it outlives each forgotten answer.
    bool known = false;
    bool offers = false;
    bool watching = false;
};
PasteOffer& paste_offer() {
    static PasteOffer offer;
    return offer;
}
void forget_paste_offer() { paste_offer().known = false; }

// Takes ownership of data. With no clipboard it returns false and the unique_ptr frees the data;
// otherwise release hands it over, since Qt deletes it later.
bool replace(std::unique_ptr<QMimeData> data) {
    QClipboard* cb = board();
    if (!cb) return false;
    forget_paste_offer();
    cb->setMimeData(data.release());  // the clipboard takes the data and drops all it held
    return true;
}

// Whether the contents offer a metafile under one of the metafile MIME types.
bool offers_metafile(const QMimeData& d) {
    for (const char* mime : clip_wmf_mimes)
        if (d.hasFormat(QString::fromLatin1(mime))) return true;
    return false;
}

// Reads a little-endian word: bytes 0C 02 give 0x020C. The cast to uint8_t keeps a byte above 0x7F
// from being sign-extended where char is signed. There is no bounds check, so the caller must know
// that at + 2 is within the data.
uint16_t u16_at(std::string_view b, size_t at) {
    return uint16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8));
}
uint32_t u32_at(std::string_view b, size_t at) { return uint32_t(u16_at(b, at)) | (uint32_t(u16_at(b, at + 2)) << 16); }

void put16(std::string& s, uint16_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char(v >> 8));
}

using wmf::placeable_key;
constexpr size_t placeable_size = 22;
constexpr size_t header_size = 18;

// The header's own length is given in 16-bit words: 9 words are the 18 bytes of header_size. The
// size test comes first because the reads after it are unchecked.
bool plain_header_ok(std::string_view b) {
    if (b.size() < header_size) return false;
    uint16_t type = u16_at(b, 0), words = u16_at(b, 2), version = u16_at(b, 4);
    return (type == 1 || type == 2) && words == 9 && (version == 0x0100 || version == 0x0300);
}

}  // namespace

bool clip_available() { return board() != nullptr; }

bool clip_has_text() {
    const QMimeData* d = contents();
    return d && d->hasText();
}

std::optional<QString> clip_get_unicode_text() {
    const QMimeData* d = contents();
    if (!d || !d->hasText()) return std::nullopt;
    return d->text();
}

// Answers nothing if the text does not pass cp1252_accepts, so the caller gets no partly converted
// text. clip_get_unicode_text hands out the same text without that test.
std::optional<std::string> clip_get_text() {
    const std::optional<QString> text = clip_get_unicode_text();
    if (!text || !cp1252_accepts(*text)) return std::nullopt;
    return from_qstring(*text);
}

bool clip_set_text(std::string_view text) {
    auto d = std::make_unique<QMimeData>();
    d->setText(to_qstring(text));
    return replace(std::move(d));
}

bool clip_has_private_data() {
    const QMimeData* d = contents();
    return d && d->hasFormat(QString::fromLatin1(clip_private_mime));
}

std::optional<std::string> clip_get_private_data() {
    const QMimeData* d = contents();
    if (!d || !d->hasFormat(QString::fromLatin1(clip_private_mime))) return std::nullopt;
    QByteArray bytes = d->data(QString::fromLatin1(clip_private_mime));
    return std::string(bytes.constData(), size_t(bytes.size()));
}

bool clip_set_private_data(const std::string& block) {
    return clip_set_mime_data(clip_private_mime, block);
}

bool clip_set_private_data(const QByteArray& block) {
    auto d = std::make_unique<QMimeData>();
    d->setData(QString::fromLatin1(clip_private_mime), block);
    return replace(std::move(d));
}

bool clip_has_metafile() {
    const QMimeData* d = contents();
    return d && offers_metafile(*d);
}

bool clip_has_bitmap() {
    const QMimeData* d = contents();
    return d && d->hasImage();
}

std::optional<QImage> clip_get_bitmap() {
    const QMimeData* d = contents();
    if (!d || !d->hasImage()) return std::nullopt;
    QImage image = qvariant_cast<QImage>(d->imageData());
    // An image format can be announced and still yield no picture, so the result is tested as well
    // as the format.
    if (image.isNull()) return std::nullopt;
    return image;
}

bool clip_set_bitmap(const QImage& image) {
    auto d = std::make_unique<QMimeData>();
    d->setImageData(image);
    return replace(std::move(d));
}

std::optional<std::string> clip_get_wmf() {
    const QMimeData* d = contents();
    if (!d) return std::nullopt;
    for (const char* mime : clip_wmf_mimes) {
        QString m = QString::fromLatin1(mime);
        if (!d->hasFormat(m)) continue;
        QByteArray bytes = d->data(m);
        std::string s(bytes.constData(), size_t(bytes.size()));
        // The MIME type alone is not trusted: bytes without a valid header are passed over and the
        // next type in clip_wmf_mimes is tried.
        if (wmf_is_metafile(s)) return s;
    }
    return std::nullopt;
}

// Encodes the picture as a complete BMP file in memory. The buffer writes into data, which is read
// once save has succeeded.
std::optional<std::string> clip_get_bitmap_file() {
    std::optional<QImage> image = clip_get_bitmap();
    if (!image) return std::nullopt;
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image->save(&buffer, "BMP")) return std::nullopt;
    return std::string(data.constData(), size_t(data.size()));
}

// A metafile that already has the placeable header is returned unchanged. A plain one needs a
// window extent for the new header, so without one there is no result.
std::optional<std::string> clip_get_placeable_wmf() {
    std::optional<std::string> wmf = clip_get_wmf();
    if (!wmf) return std::nullopt;
    if (wmf_is_placeable(*wmf)) return wmf;
    std::optional<std::pair<int16_t, int16_t>> ext = wmf_window_extent(*wmf);
    if (!ext) return std::nullopt;
    return wmf_make_placeable(*wmf, ext->first, ext->second, uint16_t(screen_dpi_x()));
}

bool clip_offers_paste() {
    QClipboard* cb = board();
    if (!cb) return false;
    PasteOffer& offer = paste_offer();
    if (!offer.watching) {
        // Connected once, on the first call that finds a clipboard; a connection on each call
        // would pile up handlers.
        QObject::connect(cb, &QClipboard::changed, cb, [] { forget_paste_offer(); });
        offer.watching = true;
    }
    if (offer.known) return offer.offers;
    const QMimeData* d = cb->mimeData();
    // Each question to another program's clipboard is a round trip to the
    // display server (an image question asks once per picture format): an
    // empty clipboard is answered by its one list of formats.
    const bool offers = d && !d->formats().isEmpty() &&
                        (d->hasText() || d->hasImage() || offers_metafile(*d) ||
                         d->hasFormat(QString::fromLatin1(clip_private_mime)));
    offer = {true, offers, true};
    // A zero timer fires when control is back in the event loop, so several questions within one
    // event share an answer and the next event asks afresh.
    QTimer::singleShot(0, cb, [] { forget_paste_offer(); });
    return offers;
}

bool clip_set_mime_data(const char* mime, const std::string& data) {
    auto d = std::make_unique<QMimeData>();
    d->setData(QString::fromLatin1(mime), QByteArray(data.data(), qsizetype(data.size())));
    return replace(std::move(d));
}

bool clip_clear() {
    QClipboard* cb = board();
    if (!cb) return false;
    forget_paste_offer();
    cb->clear();
    return true;
}

bool wmf_is_placeable(std::string_view b) { return b.size() >= placeable_size && u32_at(b, 0) == placeable_key; }

// A placeable file is the 22-byte header followed by a plain metafile, so the plain check then
// runs on what follows those bytes.
bool wmf_is_metafile(std::string_view b) {
    if (wmf_is_placeable(b)) return plain_header_ok(b.substr(placeable_size));
    return plain_header_ok(b);
}

// Puts the 22-byte header before plain, with the picture's box running from 0, 0 to x_ext, y_ext.
// plain is not checked here.
std::string wmf_make_placeable(std::string_view plain, int16_t x_ext, int16_t y_ext, uint16_t units_per_inch) {
    std::string h;
    put16(h, uint16_t(placeable_key & 0xFFFF));
    put16(h, uint16_t(placeable_key >> 16));
    put16(h, 0);  // handle
    put16(h, 0);  // left
    put16(h, 0);  // top
    put16(h, uint16_t(x_ext));
    put16(h, uint16_t(y_ext));
    put16(h, units_per_inch);
    put16(h, 0);  // reserved
    put16(h, 0);
    // The checksum is the XOR of the ten words written so far (20 bytes); with it the header
    // reaches placeable_size.
    uint16_t sum = 0;
    for (size_t i = 0; i < h.size(); i += 2) sum ^= u16_at(h, i);
    put16(h, sum);
    h.append(plain);
    return h;
}

// Walks the records of a plain metafile to its first window extent and returns it as x, y. Data
// that begins with a placeable header fails the check and gives nothing.
std::optional<std::pair<int16_t, int16_t>> wmf_window_extent(std::string_view b) {
    if (!plain_header_ok(b)) return std::nullopt;
    constexpr uint16_t set_window_ext = 0x020C;
    size_t at = header_size;
    // A record starts with a 4-byte length in words and a 2-byte function number, so six bytes
    // must remain. A length below 3 words could not cover even these, and a length of 0 would keep
    // the loop in place.
    while (at + 6 <= b.size()) {
        uint32_t words = u32_at(b, at);
        uint16_t function = u16_at(b, at + 4);
        if (words < 3 || function == 0) break;  // end of file or a broken record
        // The record stores y before x, so x is read at offset 8 and y at offset 6. Its five words
        // are the 10 bytes tested for.
        if (function == set_window_ext && words >= 5 && at + 10 <= b.size())
            return std::pair{int16_t(u16_at(b, at + 8)), int16_t(u16_at(b, at + 6))};
        // Comparing in words before the step keeps at within the data, however large the stated
        // length. A 5-word record at 18 leads to 28.
        if (words > (b.size() - at) / 2) break;
        at += size_t(words) * 2;
    }
    return std::nullopt;
}

}  // namespace vp
