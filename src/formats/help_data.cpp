/*
 * Appends the records of the help files to the tables of HelpData, one file after another; an
 * error ends the load and leaves what was already appended.
 */
#include "formats/data_limits.h"
#include "formats/help_data.h"

namespace vp {

void help_read_file(const std::string& path, HelpData& data) {
    // Overload resolution picks the table from the record's type, so a type added to HelpSection
    // needs an operator here too.
    struct Sink {
        HelpData& d;
        void operator()(HelpTopicRec&& r) { d.topics.append(std::move(r)); }
        void operator()(HelpContentsRec&& r) { d.contents.append(std::move(r)); }
        void operator()(HelpKeywordRec&& r) { d.keywords.append(std::move(r)); }
        void operator()(HelpDialogRec&& r) { d.dialogs.append(std::move(r)); }
        void operator()(HelpContextRangeRec&& r) { d.ranges.append(std::move(r)); }
        void operator()(HelpContextRec&& r) { d.contexts.append(std::move(r)); }
        void operator()(HelpPopupRec&& r) { d.popups.append(std::move(r)); }
    } sink{data};
    try {
        HelpSection::consult(path, sink, data_limit_help);
    } catch (const FactError& e) {
        // The new error has the path as its text, so the number and size limit are carried over
        // explicitly.
        FactError named(e.number(), path);
        throw named.beyond(e.size_limit());
    }
}

void help_read_data(const std::string& dir, HelpData& data) {
    for (std::string_view name : {help_topics_file, help_keywords_file, help_contexts_file})
        help_read_file(dir + "/" + std::string(name), data);
}

}  // namespace vp
