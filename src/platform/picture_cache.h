// Pictures read from files, kept decoded between paints: a bitmap or icon
// file (picture_read_file) or a metafile (WmfPicture::load_file) is decoded
// once per file name, size and modification time. A file that changes or
// goes is read again or refused at its next use; the cache holds at most a
// given number of bytes of decoded pictures and lets go of the ones used
// longest ago first.
#pragma once

#include <QImage>

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/wmf.h"

namespace vp {

class PictureCache {
public:
    static constexpr size_t default_capacity = size_t(256) << 20;

    explicit PictureCache(size_t capacity_bytes = default_capacity) : capacity_(capacity_bytes) {}
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The picture of a ".bmp" or ".ico" file, as picture_read_file reads it.
    std::optional<QImage> image(const std::string& path);
    // The metafile of a file, as WmfPicture::load_file reads it.
    std::shared_ptr<const WmfPicture> metafile(const std::string& path);

    // The bytes the decoded pictures take, and how many files were decoded
    // since the cache was made.
    size_t bytes() const { return bytes_; }
    size_t decodes() const { return decodes_; }
    void clear();

private:
    struct Stamp {
        int64_t size = -1;
        int64_t modified = 0;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    struct Entry {
        std::string key;
        Stamp stamp;
        std::optional<QImage> image;
        std::shared_ptr<const WmfPicture> wmf;
        size_t cost = 0;
    };
    using Lru = std::list<Entry>;

    // The entry of the file under that key when it is still current; else
    // nothing (a stale entry is dropped). stamp gets the file's stamp, and
    // is_file whether it is a regular file at all.
    Entry* current(const std::string& key, const std::string& path, Stamp& stamp, bool& is_file);
    void add(Entry entry);
    void drop(Lru::iterator it);

    size_t capacity_;
    size_t bytes_ = 0;
    size_t decodes_ = 0;
    Lru lru_;  // most recently used first
    std::unordered_map<std::string, Lru::iterator> index_;
};

}  // namespace vp
