#include "app/dde_service.h"

#include <QApplication>

#include <algorithm>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

#include "app/program.h"
#include "files/file_names.h"
#include "files/open.h"
#include "platform/message_box.h"
#include "util/paths.h"
#include "util/strings.h"
#include "formats/codec.h"

namespace vp {

namespace {

// Whether a file bears the name as the system has it (bytes; a relative
// name in this program's current folder).
bool native_file_exists(const std::string& native) {
    std::string path = file_normalize_name(native);
    if (!file_is_absolute(path)) {
        char folder[PATH_MAX];
        if (!::getcwd(folder, sizeof folder)) return false;
        path = std::string(folder) + '/' + path;
    }
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool served_topic(const DdeTransaction& tx) {
    return tx.service == dde_service_name && (tx.topic == dde_topic_system || tx.topic == dde_topic_open);
}

}  // namespace

bool app_dde_transaction(Program& p, DdeTransaction& tx) {
    switch (tx.type) {
    case DdeTransactionType::connect:
        if (!served_topic(tx)) return false;
        tx.answer = dde_accept;
        return true;
    case DdeTransactionType::connect_confirm: return served_topic(tx);
    case DdeTransactionType::disconnect: return true;
    case DdeTransactionType::execute:
        if (!app_dde_execute(p, tx.data)) return false;
        tx.answer = dde_fack;
        return true;
    default: return false;  // requests, pokes and advise loops are refused
    }
}

bool app_dde_execute(Program& p, const std::string& command) {
    // The prefix is compared without regard to letter case; the name keeps
    // its case, because file names are case-sensitive here.
    if (ascii_lower(command).rfind(dde_open_prefix, 0) != 0) return false;
    std::string name = util_strip_suffix(command.substr(dde_open_prefix.size()), dde_open_terminator);
    if (name.empty()) return false;
    if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) return false;
    // Another program sends the name in UTF-8; another copy of this one
    // sends it as a document stores it: either is taken in as a name
    // (path_from_stored). A relative name means this program's current
    // folder.
    const std::string received = name;
    name = file_absolute_from_current(path_from_stored(name));
    // Bytes that are not UTF-8 may be the very name a file has on the disk
    // (Windows-1252 from another system): when no file bears the name read
    // from them but one bears the bytes themselves, that is the file meant,
    // which cannot be opened; the user is told so instead of being offered
    // a second file beside it.
    if (!native_name_is_utf8(received) && !file_exists(name) && native_file_exists(received)) {
        msgbox_note_utf8(path_not_utf8_note(received));
        return false;
    }
    // Paints and timers that wait run first; the user's keys and clicks wait
    // until the request has ended, so that none of them starts a gesture or
    // opens a menu on the document about to go.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    std::optional<CurrentDocument> cur = file_current_document(p);
    if (!cur || cur->name == name) return false;
    return file_open_document(p, name) != OpenResult::failed;
}

bool app_idle_for_requests(const Program& p) {
    if (msgbox_is_up() || !p.registry.modaldlg_inst.empty() || !p.registry.textbox_inst.empty()) return false;
    if (!p.view_state.drag.empty() || p.textwin.running_load) return false;
    return !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
}

void app_single_instance_probe(const std::string& folder, const std::string& own_socket) {
    DdeClient client(folder);
    if (!client.connect(std::string(dde_service_name), std::string(dde_topic_system), own_socket)) return;
    msgbox_note(dde_more_than_one);
    client.disconnect();
}

}  // namespace vp
