#include "app/dde_client.h"

#include <QCoreApplication>

#include "app/main_window.h"
#include "app/program.h"
#include "objects/object_tables.h"
#include "app/ipc.h"
#include "util/errors.h"
#include "util/format.h"
#include "view/window_readers.h"

namespace vp {

namespace {

bool is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == 26; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A conversation with another copy of the program: never with this one.
struct Conversation {
    explicit Conversation(Program& p) : client(folder(p)), own(own_socket(p)) {}
    static std::string folder(Program& p) {
        auto* w = dynamic_cast<MainWindow*>(app_main_window(p));
        if (w && !w->options().dde_folder.empty()) return w->options().dde_folder;
        return dde_runtime_folder();
    }
    static std::string own_socket(Program& p) {
        auto* w = dynamic_cast<MainWindow*>(app_main_window(p));
        return w && w->dde_server() ? w->dde_server()->socket_path() : std::string();
    }
    bool connect(const DdeAddress& a) { return a.plain_service && client.connect(a.service, a.topic, own); }
    ~Conversation() { client.disconnect(); }

    DdeClient client;
    std::string own;
};

// The paint and timer events that waited meanwhile; the user's keys and
// clicks wait on.
void drain() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

// Executes command and reports every outcome but its being carried out:
// refused by the other program, not confirmed in time, or the other program
// gone. A program that is still busy with the command (asking its user) is
// not hung up on when the wait ends: the connection stays until it answers.
bool execute_reported(Conversation& c, const std::string& command) {
    const std::optional<int64_t> answer = c.client.execute(command);
    if (answer && *answer == dde_fack) return true;
    int number = dde_err_not_processed;
    if (!answer && c.client.connected()) {
        number = dde_err_exec_timeout;
        c.client.let_go();
    } else if (!answer) {
        number = dde_err_partner_ended;
    }
    dlgs_error(dde_executing, command, number);
    return false;
}

bool open_file_through_dde(Program& p, const std::string& target) {
    const std::optional<DdeToken> t = dde_first_token(target);
    if (!t) return true;
    Conversation c(p);
    if (!c.connect(DdeAddress{t->token, std::string(dde_file_open_topic), "", t->is_name})) {
        dlgs_error(dde_connecting_service, t->token, dde_err_no_conversation);
        return true;
    }
    execute_reported(c, util_format(dde_file_open_format, {t->rest}));
    return true;
}

// Connects to the service and topic of a target; a failure is reported
// with the topic.
bool connect_topic(Conversation& c, const DdeAddress& a) {
    if (c.connect(a)) return true;
    dlgs_error(dde_connecting_topic, a.topic, dde_err_no_conversation);
    return false;
}

bool execute(Program& p, const std::string& target) {
    const std::optional<DdeAddress> a = dde_split_target(target);
    if (!a) return true;
    Conversation c(p);
    if (!connect_topic(c, *a)) return true;
    if (!execute_reported(c, a->command)) return true;
    drain();
    return true;
}

bool request(Program& p, const std::string& target) {
    const std::optional<DdeAddress> a = dde_split_target(target);
    if (!a) return true;
    Conversation c(p);
    if (!connect_topic(c, *a)) return true;
    const std::optional<int64_t> answer = c.client.request(a->command);
    if (!answer || *answer == 0) {
        dlgs_error(dde_requesting, a->command, dde_err_not_processed);
        return true;
    }
    drain();
    // The service answers requests without data: there is no text to show.
    return false;
}

}  // namespace

std::optional<DdeToken> dde_first_token(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && is_blank(text[i])) ++i;
    if (i == text.size()) return std::nullopt;
    size_t end = i + 1;
    bool name = false;
    if (is_letter(text[i])) {
        name = true;
        while (end < text.size() && (is_letter(text[end]) || is_digit(text[end]))) ++end;
    } else if (is_digit(text[i])) {
        while (end < text.size() && is_digit(text[end])) ++end;
    }
    return DdeToken{std::string(text.substr(i, end - i)), std::string(text.substr(end)), name};
}

std::optional<DdeAddress> dde_split_target(std::string_view text) {
    const std::optional<DdeToken> t = dde_first_token(text);
    if (!t || t->rest.empty()) return std::nullopt;
    const std::string_view rest = std::string_view(t->rest).substr(1);
    const size_t at = rest.find(" [");
    if (at == std::string_view::npos) return std::nullopt;
    return DdeAddress{t->token, std::string(rest.substr(0, at)), std::string(rest.substr(at + 1)), t->is_name};
}

bool act_dde_action(Program& p, int32_t code, const std::string& target) {
    switch (code) {
    case action_dde_open_file: return open_file_through_dde(p, target);
    case action_dde_execute: return execute(p, target);
    case action_dde_request: return request(p, target);
    default: return true;
    }
}

}  // namespace vp
