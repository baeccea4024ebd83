// Find Objects without its window: the filters and the query an object must
// pass, the rows of the result list and their reading back, the ".vrn"
// files of a folder, and the other documents of that folder, read into
// stores of their own so that the open document is never touched.
#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/document.h"
#include "util/strings.h"

namespace vp {

// The filters of a search. Each one that is on keeps only the objects that
// have the value given beside it.
struct FindObjectsFilter {
    bool cur_level = false;  // objects on level
    bool cur_shape = false;  // objects whose shape code is shape (an icon object keeps its icon there)
    bool cur_color = false;  // objects of palette index colour
    bool causes = false;     // objects at which a link ends
    bool effects = false;    // objects from which a link starts
    int32_t level = 0;
    int32_t shape = 0;
    int32_t colour = 0;
};




// A row: the ID text cut or padded with blanks to 20 characters, the id in
// decimal right after it, one blank and the document name. In UTF-8: the
// ID text is the document's 8-bit text, the document name is held as
// UTF-8, as names of files are (formats/codec.h).
std::string findobj_row_text(std::string_view id_text, uint16_t id, std::string_view doc_name);

// What a row says: its object id and its document name.
struct FindObjectsRowParts {
    uint16_t id = 0;
    std::string doc_name;
    friend bool operator==(const FindObjectsRowParts&, const FindObjectsRowParts&) = default;
};
// Reads a row back: the id is the first token after the ID column, the
// document name all that follows the blank after the id. Nothing for a row
// without an id there.
std::optional<FindObjectsRowParts> findobj_parse_row(std::string_view row);

// The name a document's rows show: its file name without folder and without
// ".vrn" (in any letter case), in lower case (every letter, in UTF-8).
std::string findobj_document_name(std::string_view path);

// An object as Find Objects filters, matches and lists it, taken from its
// document once.
struct FindObjectsEntry {
    QString row;        // its row (findobj_row_text), as the list shows it
    std::string match;  // its ID text, a blank and its text, in lower case
    uint16_t id = 0;
    int32_t level = 0, shape = 0, colour = 0;
    bool effects = false;  // a link starts at it
    bool causes = false;   // a link ends at it
};
// The entries of the objects of d, in list order; path is the file d was
// read from.
std::vector<FindObjectsEntry> findobj_entries(const Document& d, const std::string& path);
// Whether the object passes the filters.
bool findobj_passes(const FindObjectsEntry& e, const FindObjectsFilter& f);
// Whether the object's text to match satisfies the query (whose texts are
// in lower case).
bool findobj_matches(std::string_view match, const UtilQuery& q);

// One row of the result list: its text, the real name of its document's
// file (so that a row shown in lower case still opens the right file) and
// its object. Rows share their texts with the documents' entries: a long
// result list is made without copying them.
struct FoundObject {
    QString row;
    QString path;
    uint16_t id = 0;
};

// Appends a row for every object of d, in list order, that passes the
// filters and matches the query; path is the file d was read from.
void findobj_collect(const Document& d, const std::string& path, const UtilQuery& q, const FindObjectsFilter& f,
                     std::vector<FoundObject>& out);

// The rows in the order of the result list: alphabetical by row text in
// the user's locale (util_sort_strings), letter case ignored, rows of equal
// text in the order they came.
void findobj_sort(std::vector<FoundObject>& rows);
// Two lists of rows in that order made one: of rows that compare equal
// those of first come first.
std::vector<FoundObject> findobj_merge(std::vector<FoundObject> first, std::vector<FoundObject> second);

// The ".vrn" files of a folder (the ending in any letter case; files only,
// no folders), by name, with the folder in front.
std::vector<std::string> findobj_folder_documents(const std::string& dir);
// The same without the open document (a file of the folder that is it, under
// its own name or through a symbolic link), from one look at the folder.
std::vector<std::string> findobj_other_documents(const std::string& dir, const std::string& open_path);

// The contents file's entry of one object: "[", its ID text, "]", a line
// end, its content, a line end and an empty line (line feeds only).
std::string findobj_contents_entry(std::string_view id_text, std::string_view content);
// The contents file of a document: the name with its ".vrn" ending (any
// letter case) replaced by ".txt"; nothing for a name without that ending.
std::optional<std::string> findobj_contents_name(const std::string& doc_path);

// Other documents, each read into a store of its own (never into the open
// document). A document is read again when its file's size or time changes;
// until then the store read last serves, and a file that could not be read
// is not read, nor reported, again.
//
// The objects of every kept document stand in one list in the result
// list's order, laid out in memory in that order, so that a search over the
// kept documents reads them one after the other and sorts nothing. The list
// is brought up to date by the first search after documents were read: the
// objects read since are sorted and merged in.
class OtherDocuments {
public:
    // The document at path. The reader takes only document records; a file
    // that cannot be read, is cut short or holds any other line is reported
    // as "Loading %s" with the read error, and gives nothing.
    const Document* get(const std::string& path);
    // Whether get(path) would read the file (it is not kept, or it changed).
    bool needs_reading(const std::string& path) const;
    // Puts the objects read since into the list (collect does it too).
    void put_in_order();
    // Appends the rows of the objects of the documents at paths that are
    // kept, pass the filters and match the query, in the result list's
    // order.
    void collect(const std::vector<std::string>& paths, const UtilQuery& q, const FindObjectsFilter& f,
                 std::vector<FoundObject>& out);
    void clear();

private:
    struct Entry {
        QString path;
        qint64 size = -1;
        QDateTime modified;
        std::unique_ptr<Document> doc;  // null: the file could not be read
        uint32_t reading = 0;           // which reading of the file the store holds
        bool wanted = false;            // named in the paths of the search under way
    };
    // An object of a kept document, of one reading of it.
    struct Listed {
        Entry* entry = nullptr;
        uint32_t reading = 0;
        FindObjectsEntry object;
    };

    std::map<std::string, Entry> entries_;
    uint32_t readings_ = 0;
    std::vector<Listed> listed_;  // in the result list's order
    std::vector<Listed> fresh_;   // read since, in the order read
    bool dropped_ = false;        // a file was read again: the list holds objects of its old reading
};

}  // namespace vp
