#include "sequence/outline_export.h"

#include <algorithm>

#include "files/file_io.h"
#include "files/text_file_window_service.h"
#include "platform/facts.h"
#include "sequence/context.h"
#include "store/current_document.h"
#include "store/export.h"
#include "store/params.h"
#include "util/errors.h"

namespace vp {

namespace {

constexpr int32_t tw_kind_text_file = 3;
const std::string separator = "\n" + std::string(43, '=') + "\n\n";

}  // namespace

std::string export_outline_line(int32_t mode, const std::string& indent, const std::string& number,
                                const std::string& label, const std::string& text) {
    switch (mode) {
    case 1: {
        std::string body = text;
        while (!body.empty() && body.back() == '\n') body.pop_back();
        body = body.empty() ? "\n" : body + "\n\n";
        return indent + number + " [" + label + "]\n" + body;
    }
    case 2: return indent + number + " " + label + "\n";
    case 3: return label + "\n";
    default: return "";
    }
}

OutlineDocument export_outline_document(SequenceContext& p, const std::string& stamp) {
    OutlineDocument out;
    out.text = "TITLE: " + doc_get_value(p.doc, value_title) + "\nCONTENTS:\n";
    const std::optional<std::string> contents = export_write_outline(p, 2);
    if (!contents) return out;
    out.text += *contents + separator;
    const std::optional<std::string> outline = export_write_outline(p, 1);
    if (!outline) return out;
    out.text += *outline;
    const std::optional<CurrentDocument> cur = file_current_document(p);
    if (!cur) return out;
    out.text += separator + "Vorn File: " + cur->name + "\n" + stamp + "\n";
    out.complete = true;
    return out;
}

bool export_outline_file(SequenceContext& p, const std::string& name) {
    OutlineDocument made = export_outline_document(p, export_last_modified_text());
    // Every line end becomes CR LF once, whatever the texts held.
    std::erase(made.text, '\r');
    try {
        file_write_whole_text(name, made.text);
    } catch (const FactError& e) {
        dlgs_error("Saving %s", name, e.number());
        return false;
    }
    if (!made.complete) return false;
    if (TextFileWindowService* tw = p.services.text_file_windows) tw->tw_open(0, name, tw_kind_text_file);
    return true;
}

}  // namespace vp
