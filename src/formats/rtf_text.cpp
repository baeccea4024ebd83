// The plain text of a rich text and the message of a text read only in
// part: what code without a window needs of the reader.
#include "formats/rtf_text.h"

#include <QString>

#include <string>

#include "formats/codec.h"
#include "formats/rtf_model.h"

namespace vp::rtf {

// Parses rich text bytes into plain text for programs, and words the messages shown when the
// reader hits one of its limits. Paragraph and line separators become newlines before the filter
// runs, so they stay as line breaks whatever keeps_char says of them. The filter works on single
// UTF-16 units, so the two halves of a surrogate pair are tested separately. The message functions
// share cut_reason for the limit and add what it means for an opened or a pasted text.
QString unicode_program_text(QString s) {
    s.replace(QChar(QChar::ParagraphSeparator), u'\n');
    s.replace(QChar(QChar::LineSeparator), u'\n');
    QString out;
    out.reserve(s.size());
    for (QChar ch : s)
        if (ch == u'\n' || keeps_char(ch.unicode())) out += ch;
    return out;
}

// Separators are replaced and characters filtered while the text is still UTF-16; from_qstring
// converts only the result.
std::string program_text(QString s) { return from_qstring(unicode_program_text(std::move(s))); }

}  // namespace vp::rtf

namespace vp {

std::string rtf_plain_text(std::string_view bytes) { return rtf::program_text(rtf::plain(rtf::parse(bytes))); }

// Same steps as rtf_plain_text, but without the conversion by from_qstring.
QString rtf_plain_unicode(std::string_view bytes) { return rtf::unicode_program_text(rtf::plain(rtf::parse(bytes))); }

namespace {

// Which limit of the reader cut a text short.
std::string cut_reason(RtfCut cut) {
    using namespace rtf;
    switch (cut) {
    case RtfCut::none: return {};
    case RtfCut::depth: return "Its groups are nested more than " + std::to_string(max_depth) + " deep.";
    // The number named is one below the constant: a max_paragraphs of 1000 would give "more than
    // 999 paragraphs".
    case RtfCut::paragraphs: return "It has more than " + std::to_string(max_paragraphs - 1) + " paragraphs.";
    case RtfCut::length: return "It has more than " + std::to_string(max_text) + " characters.";
    // One value stands for three limits and does not tell which was hit, so the sentence names
    // them all.
    case RtfCut::formats:
        return "It changes its format more than " + std::to_string(max_word_runs) + " times in one word, " +
               std::to_string(max_paragraph_runs) + " times in one paragraph, or " + std::to_string(max_runs) +
               " times in all.";
    }
    return {};
}

}  // namespace

std::string rtf_cut_message(RtfCut cut) {
    // Without this return, a text read whole would still get the fixed sentences, around an empty
    // reason.
    if (cut == RtfCut::none) return {};
    return "This text could not be read whole. " + cut_reason(cut) +
           " It is shown read-only, so that saving cannot cut it short.";
}

// Depth and formats cost only formatting, so their messages say how the text was pasted instead;
// paragraphs and length lose text and share the last return.
std::string rtf_paste_cut_message(RtfCut cut) {
    switch (cut) {
    case RtfCut::none: return {};
    case RtfCut::depth:
        return "The pasted text could not keep all its formats. " + cut_reason(cut) +
               " Its deeper groups were pasted in the formats around them.";
    case RtfCut::formats:
        return "The pasted text could not keep all its formats. " + cut_reason(cut) +
               " The text after that was pasted in the format before it.";
    case RtfCut::paragraphs: case RtfCut::length: break;
    }
    return "The pasted text could not be pasted whole. " + cut_reason(cut) + " The rest of it was left out.";
}

}  // namespace vp
