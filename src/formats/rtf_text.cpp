// The plain text of a rich text and the message of a text read only in
// part: what code without a window needs of the reader.
#include "formats/rtf_text.h"

#include <QString>

#include <string>

#include "formats/codec.h"
#include "formats/rtf_model.h"

namespace vp::rtf {

QString unicode_program_text(QString s) {
    s.replace(QChar(QChar::ParagraphSeparator), u'\n');
    s.replace(QChar(QChar::LineSeparator), u'\n');
    QString out;
    out.reserve(s.size());
    for (QChar ch : s)
        if (ch == u'\n' || keeps_char(ch.unicode())) out += ch;
    return out;
}

std::string program_text(QString s) { return from_qstring(unicode_program_text(std::move(s))); }

}  // namespace vp::rtf

namespace vp {

std::string rtf_plain_text(std::string_view bytes) { return rtf::program_text(rtf::plain(rtf::parse(bytes))); }

QString rtf_plain_unicode(std::string_view bytes) { return rtf::unicode_program_text(rtf::plain(rtf::parse(bytes))); }

std::string rtf_cut_message(RtfCut cut) {
    using namespace rtf;
    std::string why;
    switch (cut) {
    case RtfCut::none: return {};
    case RtfCut::depth: why = "Its groups are nested more than " + std::to_string(max_depth) + " deep."; break;
    case RtfCut::paragraphs: why = "It has more than " + std::to_string(max_paragraphs - 1) + " paragraphs."; break;
    case RtfCut::length: why = "It has more than " + std::to_string(max_text) + " characters."; break;
    case RtfCut::formats:
        why = "It changes its format more than " + std::to_string(max_paragraph_runs) + " times in one paragraph, or " +
              std::to_string(max_runs) + " times in all.";
        break;
    }
    return std::string("This text could not be read whole. ") + why +
           " It is shown read-only, so that saving cannot cut it short.";
}

}  // namespace vp
