// The program's inter-process service "Vorn": what the main window answers
// to the conversations of other programs, and the check at start-up for
// another running instance.
#pragma once

#include <string>
#include <string_view>

#include "app/ipc.h"

namespace vp {

struct Program;

inline constexpr std::string_view dde_service_name = "Vorn";
inline constexpr std::string_view dde_topic_system = "System";
inline constexpr std::string_view dde_topic_open = "Open";
inline constexpr std::string_view dde_open_prefix = "[open(\"";
inline constexpr std::string_view dde_open_terminator = "\")]";
inline constexpr std::string_view dde_more_than_one = "Running more than 1 Vornpad";

// Answers one transaction: accepts conversations on the two topics, carries
// out the open command, refuses everything else (answer 0). True when the
// transaction was handled.
bool app_dde_transaction(Program& p, DdeTransaction& tx);

// The execute command [open("NAME")]: the prefix is found whatever its
// letter case, the name keeps its own; NAME is UTF-8, or Windows-1252 where
// it is no valid UTF-8 (formats/codec.h, path_from_stored). Opens NAME as File > Open does unless
// it is the current document. True (answer 0x8000) when the open road
// completed; false for a malformed command, an empty name or one with
// control characters, the current document, no current document, or a
// missing file the user declined to create.
bool app_dde_execute(Program& p, const std::string& command);

// Whether the program is idle, so that a request of another program may
// change the document: no message box, modal dialog or other modal window,
// no popup or context menu open, no mouse gesture in progress, no label
// box open and no text going into its window. A request waits until all of
// these have ended, so that nothing the user is doing acts on a document
// that changed under it.
bool app_idle_for_requests(const Program& p);

// Whether another running instance serves "Vorn" (any server in folder but
// the one on own_socket); when one does, shows the note "Running more than
// 1 Vorn". Swallows every failure.
void app_single_instance_probe(const std::string& folder, const std::string& own_socket);

}  // namespace vp
