// Fuzz target: any bytes sent to the program's local socket by another
// program of the user, as one stream of frames; the server answers what it
// accepts and ends the conversation at a broken frame.
#include <QCoreApplication>
#include <QLocalSocket>

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "app/ipc.h"

namespace {

vp::DdeServer& server() {
    static vp::DdeServer* s = [] {
        auto* server = new vp::DdeServer(vp::fuzz::home(), "Vorn", [](vp::DdeTransaction& t) {
            if (t.type == vp::DdeTransactionType::connect) t.answer = t.topic == "Open" ? vp::dde_accept : 0;
            if (t.type == vp::DdeTransactionType::execute) t.answer = t.data.empty() ? 0 : vp::dde_fack;
        });
        if (!server->start()) std::abort();
        return server;
    }();
    return *s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vp::fuzz::app();
    // The server runs for the whole run; each input opens the only
    // conversation it holds.
    vp::DdeServer& s = server();
    const vp::fuzz::InputScope input_scope("ipc_frames_fuzz", [&s] {
        return std::to_string(s.conversations()) + " conversations, " + std::to_string(s.waiting()) + " waiting";
    });
    QLocalSocket client;
    client.connectToServer(QString::fromStdString(s.socket_path()));
    if (!client.waitForConnected(1000)) std::abort();
    client.write(reinterpret_cast<const char*>(data), qint64(size));
    client.flush();
    // The server reads and answers in this thread: give it its turns, then
    // hang up, and let it see that too.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    client.readAll();
    client.abort();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    return 0;
}
