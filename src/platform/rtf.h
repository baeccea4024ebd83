// Rich text between RTF bytes and Qt's text document: the program's own RTF
// reader and writer, the plain text of a rich text, and the paragraph
// format of a rich text window in the terms the window's commands use
// (twips, start indent and offset).
//
// What the reader understands: the font and colour tables, fonts (\f), sizes
// (\fs), bold, italic, underline, strike-out, text and background colours
// (\cf, \cb, \highlight), super- and subscript, paragraph indents (\li \ri
// \fi), alignment (\ql \qc \qr \qj), tab stops and the default tab width
// (\deftab, 720 twips when absent), bulleted and numbered
// paragraphs as word processors write them ({\*\pn ...}, \pntext, \listtext),
// tabs, line, paragraph and page breaks (a page break ends its paragraph),
// capitals (\caps, \scaps), the first number of a numbered list (\pnstart,
// or the number its first paragraph's marker shows), list numbering that
// goes on across levels, interruptions and tables as the paragraphs'
// markers say (rtf::ListLevels), so that each numbered paragraph shows the
// number its marker gives, paragraphs that continue a list item without a
// number of their own (\pnlvlcont),
// 8-bit characters raw or as \'xx in the code page of their font (\fcharset,
// \cpg) or else of the document (\ansicpg, \mac, \pc, \pca; Windows-1252
// when none is named), the two bytes of a Shift-JIS, GBK, Big5 or Korean
// character as one character, the Symbol font's characters as the Unicode
// characters they show, and \uN with its \ucN fallback. Pictures, objects, field
// instructions, headers, footnotes, style sheets, hidden text (\v) and
// every {\* ...} group it does not know are skipped; the text around them
// (and a field's result) is kept. Table cells become tabs and rows
// paragraphs. Input that does not begin as RTF is read as plain
// Windows-1252 text.
//
// A damaged or hostile file is read as far as it can be: unbalanced braces,
// truncation, huge numbers, deep nesting and binary junk never stop the
// reader, and nesting depth, numbers, table sizes, the changes of format of
// a word and of a paragraph (rtf_model.h says why) and the text length are
// limited. A limit that leaves text unread is reported (RtfCut).
//
// In the document: bold is font weight 700 (anything above 500 is written as
// bold), a colour is the foreground or background brush, an absent brush is
// the automatic colour. Indents are kept in layout units of 1/96 inch, so a
// twip is 1/15 unit; bulleted and numbered paragraphs are QTextList items,
// a numbered list's first number kept with it (Qt 6.6 and later show it;
// before, the document's view draws the numbers, rtf_draw_list_numbers).
// Formats the writer does not know (letter spacing, other underline styles)
// are not written.
//
// The writer writes 7-bit RTF in the code page Windows-1252: its characters
// above 127 as \'xx, every other character as \uN with '?' as the fallback
// for readers without Unicode. What it writes, the reader reads back
// to the same document, and writing that again gives the same bytes.
#pragma once

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <string>
#include <string_view>
#include <vector>

#include "formats/rtf_text.h"

namespace vp {

// Replaces the whole content of doc by the text of bytes (RTF, or plain
// text) and sets the document's default tab width. The document's undo
// history is cleared; its modified flag is left to the caller. Answers what
// cut the text short, if anything: such a text must not replace its file.
RtfCut rtf_read(std::string_view bytes, QTextDocument& doc);

// Inserts the text of bytes at the cursor, as a paste does (the cursor's
// selection is replaced first), and leaves the cursor after it. Complete
// paragraphs bring their paragraph formats; the last, unfinished paragraph
// of the bytes joins the text after the cursor. Answers what cut the text
// short, if anything, for the paste to say so.
RtfCut rtf_insert(QTextCursor& cursor, std::string_view bytes);

// The whole document as RTF.
std::string rtf_write(const QTextDocument& doc);
// The characters from position from to position to as RTF (the selection of
// a copy or a stream-out of the selection). A range that reaches into the
// next paragraph carries the paragraph break, so inserting it again makes
// the break.
std::string rtf_write_range(const QTextDocument& doc, int from, int to);
// The cursor's selection as RTF.
std::string rtf_write_selection(const QTextCursor& cursor);

// The cursor's selected text in the form of rtf_plain_text (rtf_text.h),
// and with every character it holds (the plain text a copy puts beside
// the RTF).
std::string rtf_selected_text(const QTextCursor& cursor);
QString rtf_selected_unicode(const QTextCursor& cursor);

// ---- the numbers of numbered lists
// What a paragraph of a numbered list shows before its text: the number of
// its place in its list, counted from the list's first number, with the
// texts around it ("7.", "(c)", "IV."). Empty for a paragraph in no list or
// in a bulleted one.
QString rtf_list_marker(const QTextBlock& block);
// Draws the numbers the document leaves to its view (painter in document
// coordinates): Qt before 6.6 counts every list from 1, so the paragraphs of
// numbered lists ask not to have their numbers drawn by Qt, and a view of
// the document draws them here after Qt has drawn the text. Draws those of
// the paragraphs that meet the context's clip, in the selection's colours
// where a selection reaches into a paragraph from before it.
void rtf_draw_list_numbers(QPainter& painter, const QTextDocument& doc,
                           const QAbstractTextDocumentLayout::PaintContext& context);

// ---- paragraph format in the terms of a rich text window's commands
// Alignments of the paragraph format.
inline constexpr int rtf_align_left = 1;
inline constexpr int rtf_align_right = 2;
inline constexpr int rtf_align_centre = 3;
inline constexpr int rtf_align_justify = 4;

// Mask bits: which fields a paragraph-format change sets.
inline constexpr unsigned rtf_para_start_indent = 1;
inline constexpr unsigned rtf_para_right_indent = 2;
inline constexpr unsigned rtf_para_offset = 4;
inline constexpr unsigned rtf_para_alignment = 8;
inline constexpr unsigned rtf_para_tabs = 16;
inline constexpr unsigned rtf_para_numbering = 32;
inline constexpr unsigned rtf_para_all = 63;

// One paragraph's format, in twips: the first line starts at start_indent,
// the later lines at start_indent + offset (RTF's \li is start_indent +
// offset, its \fi is -offset); numbering is 1 for a bulleted (or numbered)
// paragraph, else 0; tabs are the positions of the tab stops.
struct RtfParagraphFormat {
    int start_indent = 0;
    int right_indent = 0;
    int offset = 0;
    int alignment = rtf_align_left;
    int numbering = 0;
    std::vector<int> tabs;
    bool operator==(const RtfParagraphFormat&) const = default;
};

// The format of the first paragraph of the cursor's selection.
RtfParagraphFormat rtf_paragraph_format(const QTextCursor& cursor);
// Sets the fields named by mask in every paragraph the cursor's selection
// touches (the caret's paragraph without a selection), as one edit.
// Numbering 1 makes the paragraphs bulleted (paragraphs already in a list
// stay in it), 0 takes them out of their lists; tab stops set through here
// are left-aligned.
void rtf_set_paragraph_format(QTextCursor& cursor, const RtfParagraphFormat& format, unsigned mask);

}  // namespace vp
