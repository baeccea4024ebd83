// Fuzz target: the client side of the program's inter-process exchange,
// facing a hostile peer. The input's first line is the target of a DDE
// action as an object holds it (service, topic and bracketed command),
// split as the actions split it; the rest is what the peer answers, byte
// for byte, to everything the client sends, after which the peer hangs up.
// The two actions that talk to a topic run on the target, each in a
// conversation of its own as the program holds it: DDE Execute connects
// and executes the command, DDE Request connects and requests it (the
// peer stands for the target's service; a target that does not split
// talks about a command of its own). The client never reads beyond what it
// was sent, and every exchange ends.
#include <QDir>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

#include "app/dde_client.h"
#include "fuzz_support.h"
#include "app/ipc.h"

namespace {

// A peer listening where a server of the service "Peer" would: it takes
// one connection, reads what arrives, answers the given bytes and hangs up.
class Peer {
public:
    explicit Peer(const std::string& folder) {
        path_ = folder + "/Peer.1.1";
        ::unlink(path_.c_str());
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        if (fd_ < 0 || path_.size() >= sizeof a.sun_path) std::abort();
        std::memcpy(a.sun_path, path_.c_str(), path_.size() + 1);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 4) != 0) std::abort();
    }
    // Whether a client waits to be taken: none may wait before an input.
    bool someone_waits() const {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }
    void serve(std::string answer) {
        const int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        char buf[512];
        // What the client sent first, as far as it came at once.
        (void)::recv(c, buf, sizeof buf, MSG_DONTWAIT);
        size_t at = 0;
        while (at < answer.size()) {
            const ssize_t n = ::send(c, answer.data() + at, answer.size() - at, MSG_NOSIGNAL);
            if (n <= 0) break;
            at += size_t(n);
        }
        ::shutdown(c, SHUT_RDWR);
        ::close(c);
    }

private:
    std::string path_;
    int fd_ = -1;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The peer listens for the whole run; no client of an earlier input
    // may still wait for it.
    const std::string folder = vp::fuzz::home() + "/dde";
    static Peer* peer = [&folder] {
        QDir().mkpath(QString::fromStdString(folder));
        return new Peer(folder);
    }();
    const vp::fuzz::InputScope input_scope("dde_client_fuzz",
                                     [] { return peer->someone_waits() ? "a client waits" : "nobody waits"; });
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t line_end = std::min(input.find('\n'), input.size());
    const std::string_view target = input.substr(0, line_end);
    const std::string answer(line_end < input.size() ? input.substr(line_end + 1) : std::string_view());

    // The grammar of an action's target.
    if (const std::optional<vp::DdeToken> t = vp::dde_first_token(target)) {
        if (t->token.empty() || !target.ends_with(t->token + t->rest)) std::abort();
    }
    const std::optional<vp::DdeAddress> address = vp::dde_split_target(target);
    if (address && (address->service.empty() || address->command.empty())) std::abort();

    // The exchanges with the peer.
    const std::string topic = address ? address->topic : "System";
    const std::string command = address ? address->command : "[open(\"x.vrn\")]";
    for (const bool requesting : {false, true}) {
        std::thread serving([&] { peer->serve(answer); });
        {
            vp::DdeClient client(folder);
            if (client.connect("Peer", topic, {}, 2000))
                (void)(requesting ? client.request(command, 2000) : client.execute(command, 2000));
        }
        serving.join();
    }
    return 0;
}
