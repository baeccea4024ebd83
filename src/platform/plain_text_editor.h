// The plain-text editor of the program's windows and dialogs, which takes
// pastes and drops of text alone.
//
// Qt's own insertion of pasted or dropped data (QPlainTextEdit's and
// QTextEdit's insertFromMimeData) reads the first of the data's formats
// without asking whether there is one. The X11 clipboard offers data of no
// formats at all when no program owns it (the program that copied has ended
// and no clipboard manager kept what it copied), and another program may put
// such data there too: a paste that reached Qt's insertion then ended the
// program. So no editor of the program hands pasted or dropped data to it:
// each takes what it can read of the data itself (the text windows their
// hypertext or rich text, this editor the text), and data that holds none of
// that leaves the editor, its selection included, as it was.
#pragma once

#include <QPlainTextEdit>

class QMimeData;

namespace vp {

class PlainTextEditor : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    // Puts pasted or dropped text in the place of the selection, the caret
    // behind it; an editor that holds its text in a form of its own
    // overrides this.
    virtual void insert_pasted_text(const QString& text);
};

}  // namespace vp
