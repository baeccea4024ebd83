/*
 * Both lookups stat the file through current(), which returns a matching entry, and otherwise
 * decode the file and store the result with add(). The list owns the entries and index_ holds
 * iterators into it, so the two must change together. bytes_ stays the sum of the costs of the
 * listed entries.
 */
#include "platform/picture_cache.h"

#include <QDateTime>
#include <QFileInfo>

#include "formats/codec.h"
#include "platform/dib_files.h"

namespace vp {

PictureCache::Entry* PictureCache::current(const std::string& key, const std::string& path, Stamp& stamp,
                                           bool& is_file) {
    const QFileInfo info(path_to_qstring(path));
    is_file = info.isFile();
    stamp = is_file ? Stamp{info.size(), info.lastModified().toMSecsSinceEpoch()} : Stamp{};
    const auto found = index_.find(key);
    if (found == index_.end()) return nullptr;
    if (!is_file || found->second->stamp != stamp) {
        drop(found->second);
        return nullptr;
    }
    // Splicing relinks the node without copying it, so the iterator kept in index_ stays valid.
    lru_.splice(lru_.begin(), lru_, found->second);
    return &*found->second;
}

void PictureCache::drop(Lru::iterator it) {
    // The cost and key are read from the node, so it is erased last.
    bytes_ -= it->cost;
    index_.erase(it->key);
    lru_.erase(it);
}

void PictureCache::add(Entry entry) {
    if (auto old = index_.find(entry.key); old != index_.end()) drop(old->second);
    bytes_ += entry.cost;
    lru_.push_front(std::move(entry));
    index_[lru_.front().key] = lru_.begin();
    // The newest entry stays even when it alone is over the limit: it is
    // the one being drawn.
    while (bytes_ > capacity_ && lru_.size() > 1) drop(std::prev(lru_.end()));
}

std::optional<QImage> PictureCache::image(const std::string& path) {
    // The prefix keeps the two kinds of one path apart: "x" is stored as "bx" here and "wx" in
    // metafile().
    const std::string key = "b" + path;
    Stamp stamp;
    bool is_file = false;
    if (Entry* e = current(key, path, stamp, is_file)) return e->image;
    if (!is_file) return std::nullopt;
    Entry entry;
    entry.key = key;
    entry.stamp = stamp;
    entry.image = picture_read_file(path);
    ++decodes_;
    // A failed decode is stored too, costing only its key, so the file is not decoded again until
    // its stamp changes.
    entry.cost = key.size() + (entry.image ? size_t(entry.image->sizeInBytes()) : 0);
    std::optional<QImage> answer = entry.image;
    add(std::move(entry));
    return answer;
}

std::shared_ptr<const WmfPicture> PictureCache::metafile(const std::string& path) {
    const std::string key = "w" + path;
    Stamp stamp;
    bool is_file = false;
    if (Entry* e = current(key, path, stamp, is_file)) return e->wmf;
    if (!is_file) return nullptr;
    Entry entry;
    entry.key = key;
    entry.stamp = stamp;
    if (std::optional<WmfPicture> w = WmfPicture::load_file(path)) {
        // A record holds a handful of parameter words on average.
        entry.cost = key.size() + w->record_count() * (sizeof(WmfPicture::Record) + 16);
        entry.wmf = std::make_shared<const WmfPicture>(std::move(*w));
    } else {
        entry.cost = key.size();
    }
    ++decodes_;
    // Shared ownership keeps the picture alive for the caller after its entry is dropped.
    std::shared_ptr<const WmfPicture> answer = entry.wmf;
    add(std::move(entry));
    return answer;
}

void PictureCache::clear() {
    lru_.clear();
    index_.clear();
    bytes_ = 0;
}

}  // namespace vp
