// Whether a PDF file a printer made is whole: a writer that could not write
// all of it (a full disk, a file size limit, too little memory) says nothing
// of it, so its output is checked before it takes the place of a file.
#pragma once

#include <string_view>

namespace vp {

// True when pdf is a whole PDF file: it begins as one, ends with its
// trailer's "startxref" and "%%EOF", and the cross-reference table found
// there lists every object where it stands. A file cut short anywhere, or
// missing a piece in its middle, shifts or loses what the table points at.
// A cross-reference stream (in place of a table) is taken as it is, once
// it stands where the trailer says.
bool pdf_is_whole(std::string_view pdf);

}  // namespace vp
