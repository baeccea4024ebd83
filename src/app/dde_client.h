// The object actions that talk to other running copies of the program
// through the inter-process service: DDE Open File*, DDE Execute* and
// DDE Request*. Only programs of the same user, listening in the user's
// private folder, can be reached, and never this program itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vp {

struct Program;

inline constexpr std::string_view dde_connecting_service = "Connecting to %s";
inline constexpr std::string_view dde_connecting_topic = "Connecting %s";
inline constexpr std::string_view dde_executing = "Executing command %s";
inline constexpr std::string_view dde_requesting = "Requesting Item %s";
inline constexpr std::string_view dde_file_open_format = "[FileOpen .Name=\"%\"]";
inline constexpr std::string_view dde_file_open_topic = "System";
// The error numbers of the exchange (error.txt): no program answered, the
// command was not confirmed in time, the command or request was not carried
// out (refused), the other program ended during the exchange.
inline constexpr int dde_err_no_conversation = 6610;
inline constexpr int dde_err_exec_timeout = 6605;
inline constexpr int dde_err_not_processed = 6609;
inline constexpr int dde_err_partner_ended = 6614;

// The first token of a text, after blanks and control characters: a name
// (a letter or underscore, then letters, digits and underscores), a number
// or one other character; rest is what follows it. Nothing for a blank text.
struct DdeToken {
    std::string token;
    std::string rest;
    bool is_name = false;
    friend bool operator==(const DdeToken&, const DdeToken&) = default;
};
std::optional<DdeToken> dde_first_token(std::string_view text);

// The service, topic and bracketed command of a DDE Execute* or DDE
// Request* target; nothing when it cannot be split.
struct DdeAddress {
    std::string service;
    std::string topic;
    std::string command;
    bool plain_service = false;
    friend bool operator==(const DdeAddress&, const DdeAddress&) = default;
};
std::optional<DdeAddress> dde_split_target(std::string_view text);

// Runs action 29, 31 or 32 with its target. False only when a request's
// answer holds no text.
bool act_dde_action(Program& p, int32_t code, const std::string& target);

}  // namespace vp
