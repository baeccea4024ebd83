#include "store/document.h"
#include "formats/whole_file.h"

namespace vp {

std::string Document::to_text() const {
    FactWriter w;
    // About 60 bytes a record is a generous first guess for typical files.
    w.reserve((j.size() + b.size() + s.size() + p.size() + xy.size()) * 64 + 256);
    for_each_table([&](const auto& t) { w.add_table(t); });
    return std::move(w.text());
}

void Document::save(const std::string& path) const {
    std::string text = to_text();
    write_whole_file(path, text);
}

}  // namespace vp
