// The keyword colouring of program-file windows: the keywords of common
// program sources in bold blue, comments in green, quoted strings in dark
// red.
#pragma once

class QTextDocument;

namespace vp {

// Colours the document's text from now on (the colouring belongs to it).
void tw_colour_keywords(QTextDocument* document);

}  // namespace vp
