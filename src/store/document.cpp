#include "store/document.h"
#include "formats/whole_file.h"

#include <type_traits>

namespace vp {

std::string Document::to_text(const FactTable<PRec>& params) const {
    FactWriter w;
    // About 60 bytes a record is a generous first guess for typical files.
    w.reserve((j.size() + b.size() + s.size() + params.size() + xy.size()) * 64 + 256);
    for_each_table([&](const auto& t) {
        if constexpr (std::is_same_v<std::decay_t<decltype(t)>, FactTable<PRec>>) w.add_table(params);
        else w.add_table(t);
    });
    return std::move(w.text());
}

void Document::save(const std::string& path, const FactTable<PRec>& params) const {
    std::string text = to_text(params);
    write_whole_file(path, text);
}

}  // namespace vp
