// Saving the document: the save or export by the name's extension, the
// write of the document file, the ".bk2" copy after each save, the timed
// ".bak" copy and the lock check.
//
// Every file is written whole or not at all: a failed write or copy leaves
// the earlier file as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vp {

struct FilesContext;

enum class SaveResult {
    written,  // the file has been written
    refused,  // nothing written: text windows are open
    failed,   // nothing written: a write error (reported) or the user declined
};

inline const std::vector<int32_t> backup_setting_default{4, 0, 0};

// Saves the document (a name containing ".vrn") or exports it as outline
// text (".txt") or rich text (".rtf"). Once the document is written, the
// current name, the caption, the recent files and the changed flag follow
// the file, whatever becomes of its ".bk2" copy. False when the write or
// the export fails, when the ".bk2" copy cannot be made (reported) and when
// "Backup" is not a list of three (no copy is made then).
bool doc_save_or_export(FilesContext& p, const std::string& name);

// Writes the document to name. A file the document was read from only in
// part is written over only when the user agrees, and only once its bytes
// are kept as its ".BAK" copy: a copy that cannot be made is reported, and
// nothing is written.
SaveResult doc_save(FilesContext& p, const std::string& name);

// With flag 1, copies the file name (ending in "vrn") to the same name
// ending in "bk2". A failed copy is reported and answers false.
bool doc_copy_to_bk2(FilesContext& p, int32_t flag, const std::string& name);

// Copies the document file from to its backup copy to (".bk2", ".bak"),
// replacing an earlier copy whole (formats/whole_file.h, copy_as_backup):
// what is no earlier copy of the user's at that name stays. Raises
// FactError 7000 + n when either cannot be used.
void doc_copy_file(const std::string& from, const std::string& to);

// Stops the backup timer and starts it again when timed copies are on, no
// slide show runs, the document is not locked and a view window exists.
void doc_restart_backup_timer(FilesContext& p);

// One tick of the backup timer: copies the current document's file to its
// ".bak" copy and restarts the timer. Answers 0, the handler's answer.
int32_t doc_backup_tick(FilesContext& p);

// True when the document may be changed. On a locked document asks whether
// to remove the lock, removes it on Yes, and answers false in any case.
bool doc_check_locked(FilesContext& p);

}  // namespace vp
