// The inter-process service ("DDE"): conversations between running
// programs of the same user about a service and a topic, carrying execute
// commands and requests as strings.
//
// Each serving program listens on a local socket in the user's private
// runtime folder ($XDG_RUNTIME_DIR/vornpad, or $VORNPAD_RUNTIME_DIR, made
// 0700 and refused when another user owns it), named after the service and
// the process: "Vorn.<pid>.<n>". A client that connects to a service tries
// the sockets of that service in turn, never the one it is told to skip
// (its own instance's), until one accepts the topic.
//
// On the socket every message is one frame: a 4-byte big-endian length
// (at most dde_max_frame), an operation byte and its fields, each a 4-byte
// big-endian length and that many bytes:
//     'C' service topic     connect          answer: 1 accepted, 0 refused
//     'X' command           execute          answer: 0x8000 done, 0 refused
//     'R' item              request          answer: 0 and no data (refused)
//     'P' item data         poke             answer: 0
//     'S' item              advise start     answer: 0
// and the server answers each with 'A', a 4-byte result and one data
// field. A frame that is too long or malformed ends the conversation.
//
// Executes change the program (they open documents, with questions of their
// own), so the server runs them one at a time, and only while its gate is
// open: while the program is not idle (a box, a dialog, a menu, a mouse
// gesture...) or while another execute runs (inside its questions), an
// execute waits in a queue, in the order of arrival, and its client waits
// for the answer. The other transactions change nothing and are answered at
// once. A conversation whose execute waits is read no further than one frame
// ahead, so a client cannot make the server hold more than that.
//
// Transactions are handled from the event loop, never inside a socket's own
// signals: a handler that shows a question runs a nested event loop, in
// which the client may hang up and its socket be freed, and nothing of that
// socket may then be on the stack. A conversation is owned by the server and
// kept alive by the transaction running on it; a client that hangs up ends
// its conversation at once (its waiting execute is dropped), and the answer
// of a transaction whose client is gone is thrown away.
#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLocalServer;
class QTimer;
class QLocalSocket;

namespace vp {

inline constexpr int64_t dde_accept = 1;
inline constexpr int64_t dde_fack = 0x8000;
inline constexpr uint32_t dde_max_frame = 16 * 1024;

enum class DdeTransactionType : int {
    connect = 1,
    connect_confirm,
    disconnect,
    execute,
    request,
    poke,
    advise_start,
};

// One transaction as the server hands it to its window's handler. The
// handler leaves its answer in `answer` (0 unless it sets it).
struct DdeTransaction {
    DdeTransactionType type = DdeTransactionType::connect;
    std::string service;
    std::string topic;
    std::string data;  // the command of an execute, the item of a request
    int64_t answer = 0;
};

// The user's private folder for the sockets; made when missing. Empty when
// no private folder can be had (another user's folder, wrong permissions).
std::string dde_runtime_folder();

class DdeServer : public QObject {
    Q_OBJECT
public:
    using Dispatch = std::function<void(DdeTransaction&)>;
    DdeServer(std::string folder, std::string service, Dispatch dispatch, QObject* parent = nullptr);
    ~DdeServer() override;
    // Registers the service: starts listening. False when it cannot.
    bool start();
    // Unregisters: closes every conversation and stops listening.
    void stop();
    // Executes run only while gate answers true (and no other execute runs).
    void set_gate(std::function<bool()> gate);
    // How many conversations have an execute waiting (for tests).
    size_t waiting() const { return waiting_.size(); }
    // How many conversations are open (for tests).
    size_t conversations() const { return conversations_.size(); }
    bool running() const;
    std::string socket_path() const;

private:
    struct Conversation;
    using ConversationPtr = std::shared_ptr<Conversation>;
    void on_new_connection();
    void schedule(const ConversationPtr& c);
    void hung_up(const ConversationPtr& c);
    void process(const ConversationPtr& c);
    bool open_conversation(const ConversationPtr& c, const std::string& service, const std::string& topic);
    bool transact(const ConversationPtr& c, char op, std::string data, bool& executed);
    void drop(const ConversationPtr& c);
    void answer(Conversation& c, int64_t result);
    void top_up(Conversation& c);
    bool may_execute() const;
    void wait_turn(const ConversationPtr& c);
    void run_waiting();

    std::string folder_, service_;
    Dispatch dispatch_;
    std::unique_ptr<QLocalServer> server_;
    std::vector<ConversationPtr> conversations_;
    std::function<bool()> gate_;
    bool executing_ = false;
    std::deque<ConversationPtr> waiting_;
    QTimer* retry_ = nullptr;  // looks again at the gate while executes wait
    // False once the server is gone: a transaction whose handler ended the
    // server (and its conversations) touches nothing of it afterwards.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A client conversation; blocking calls with a time limit.
class DdeClient {
public:
    explicit DdeClient(std::string folder = dde_runtime_folder());
    ~DdeClient();
    DdeClient(const DdeClient&) = delete;
    DdeClient& operator=(const DdeClient&) = delete;
    // Tries every server of service but the one listening on skip_socket.
    bool connect(const std::string& service, const std::string& topic, const std::string& skip_socket = {},
                 int timeout_ms = 2000);
    // The server's answer; nothing when the conversation failed: then
    // connected() tells a client that gave up waiting (still connected) from
    // a server that ended the conversation.
    std::optional<int64_t> execute(const std::string& command, int timeout_ms = 30000);
    std::optional<int64_t> request(const std::string& item, int timeout_ms = 5000);
    // Sends a raw frame payload (operation byte and fields) and reads the
    // answer: for tests of the server's validation.
    std::optional<int64_t> transact_raw(const std::string& payload, int timeout_ms = 5000);
    void disconnect();
    // Ends the client's part without hanging up on a server that is still
    // busy with its last transaction (a question to its user): the
    // connection is kept, in this thread's event loop, until the server
    // answers or ends it, and is then closed.
    void let_go();
    bool connected() const;

private:
    std::optional<int64_t> transact(char op, const std::string& a, int timeout_ms);
    std::string folder_;
    std::unique_ptr<QLocalSocket> socket_;
};

// Building frames (exposed for tests).
std::string dde_field(const std::string& bytes);
std::string dde_frame(const std::string& payload);

}  // namespace vp
