#include "app/ipc.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "formats/codec.h"

namespace vp {
namespace {

std::atomic<int> server_counter{0};

bool valid_service_name(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    return std::all_of(s.begin(), s.end(), [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

void put_u32(std::string& out, uint32_t v) {
    out += char((v >> 24) & 0xff);
    out += char((v >> 16) & 0xff);
    out += char((v >> 8) & 0xff);
    out += char(v & 0xff);
}

uint32_t get_u32(const char* p) {
    auto b = [&](int i) { return uint32_t(static_cast<unsigned char>(p[i])); };
    return (b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3);
}

// Splits a payload after its operation byte into exactly `count` fields;
// nothing when the payload does not hold exactly that.
std::optional<std::vector<std::string>> split_fields(const std::string& payload, size_t count) {
    std::vector<std::string> out;
    size_t pos = 1;
    while (pos < payload.size()) {
        if (payload.size() - pos < 4) return std::nullopt;
        uint32_t len = get_u32(payload.data() + pos);
        pos += 4;
        if (len > payload.size() - pos) return std::nullopt;
        out.emplace_back(payload.substr(pos, len));
        pos += len;
    }
    if (out.size() != count) return std::nullopt;
    return out;
}

// A socket descriptor's peer is a process of this user.
bool peer_is_same_user(qintptr fd) {
#ifdef SO_PEERCRED
    struct ucred cred {};
    socklen_t len = sizeof cred;
    if (getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
    return cred.uid == getuid();
#else
    (void)fd;
    return true;
#endif
}

}  // namespace

std::string dde_field(const std::string& bytes) {
    std::string out;
    put_u32(out, uint32_t(bytes.size()));
    return out + bytes;
}

std::string dde_frame(const std::string& payload) {
    std::string out;
    put_u32(out, uint32_t(payload.size()));
    return out + payload;
}

std::string dde_runtime_folder() {
    QString dir = qEnvironmentVariable("VORNPAD_RUNTIME_DIR");
    if (dir.isEmpty()) {
        QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (base.isEmpty()) return {};
        dir = base + "/vornpad";
    }
    QByteArray native = QFile::encodeName(dir);
    if (!QDir().mkpath(dir)) return {};
    struct stat st {};
    if (lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return {};
    if ((st.st_mode & 077) != 0 && chmod(native.constData(), 0700) != 0) return {};
    return path_from_qstring(dir);
}

// ---- server

struct DdeServer::Conversation {
    QPointer<QLocalSocket> socket;
    QByteArray buffer;
    bool connected = false;  // a connect was accepted
    std::string topic;
    bool busy = false;       // a transaction is being handled
    bool scheduled = false;  // a turn of process() is queued
    bool dead = false;       // the client hung up or the conversation was ended
    bool waiting = false;    // its next frame is an execute waiting for its turn
};

DdeServer::DdeServer(std::string folder, std::string service, Dispatch dispatch, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), service_(std::move(service)), dispatch_(std::move(dispatch)) {}

DdeServer::~DdeServer() {
    *alive_ = false;
    stop();
}

std::string DdeServer::socket_path() const {
    return server_ ? path_from_qstring(server_->fullServerName()) : std::string();
}

bool DdeServer::running() const { return server_ && server_->isListening(); }

bool DdeServer::start() {
    if (running()) return true;
    if (folder_.empty() || !valid_service_name(service_)) return false;
    QString name = path_to_qstring(folder_) + "/" + to_qstring(service_) +
                   QString(".%1.%2").arg(QCoreApplication::applicationPid()).arg(++server_counter);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(name);  // a stale socket of an earlier process with this number
    if (!server_->listen(name)) {
        server_.reset();
        return false;
    }
    connect(server_.get(), &QLocalServer::newConnection, this, &DdeServer::on_new_connection);
    return true;
}

namespace {

// Closes a conversation's socket. It is freed from the event loop, never
// here: this may run inside one of the socket's own signals.
void close_socket(QPointer<QLocalSocket>& socket, QObject* receiver) {
    if (!socket) return;
    socket->disconnect(receiver);
    socket->abort();
    socket->deleteLater();
    socket.clear();
}

}  // namespace

void DdeServer::stop() {
    for (const ConversationPtr& c : conversations_) {
        c->dead = true;
        close_socket(c->socket, this);
    }
    // A conversation in the middle of a transaction is kept by that
    // transaction until it ends.
    conversations_.clear();
    waiting_.clear();
    if (retry_) retry_->stop();
    if (server_) {
        server_->close();
        server_.reset();
    }
}

void DdeServer::on_new_connection() {
    while (QLocalSocket* s = server_ ? server_->nextPendingConnection() : nullptr) {
        if (!peer_is_same_user(s->socketDescriptor())) {
            s->abort();
            s->deleteLater();
            continue;
        }
        auto c = std::make_shared<Conversation>();
        c->socket = s;
        // Qt reads no further ahead than one frame; the rest stays with the
        // system until the conversation's frames before it are handled.
        s->setReadBufferSize(qint64(dde_max_frame) + 4);
        conversations_.push_back(c);
        const std::weak_ptr<Conversation> weak = c;
        connect(s, &QLocalSocket::readyRead, this, [this, weak] {
            if (ConversationPtr c = weak.lock()) schedule(c);
        });
        connect(s, &QLocalSocket::disconnected, this, [this, weak] {
            if (ConversationPtr c = weak.lock()) hung_up(c);
        });
    }
}

void DdeServer::schedule(const ConversationPtr& c) {
    if (c->dead || c->waiting || c->scheduled) return;
    c->scheduled = true;
    const std::weak_ptr<Conversation> weak = c;
    QMetaObject::invokeMethod(this, [this, weak] {
        if (ConversationPtr c = weak.lock()) {
            c->scheduled = false;
            if (!c->dead && !c->waiting) process(c);
        }
    }, Qt::QueuedConnection);
}

void DdeServer::hung_up(const ConversationPtr& c) {
    if (c->dead) return;
    // Frames the client sent that have not been taken up yet are not carried
    // out (an execute waiting for its turn among them): nobody waits for
    // their answers. A transaction already running goes on to its end.
    const bool was_connected = c->connected;
    const std::string topic = c->topic;
    c->connected = false;
    drop(c);
    if (!was_connected) return;
    // The handler hears of the end from the event loop, not from inside the
    // socket's signal.
    QMetaObject::invokeMethod(this, [this, topic] {
        DdeTransaction tx;
        tx.type = DdeTransactionType::disconnect;
        tx.service = service_;
        tx.topic = topic;
        dispatch_(tx);
    }, Qt::QueuedConnection);
}

void DdeServer::drop(const ConversationPtr& c) {
    c->dead = true;
    close_socket(c->socket, this);
    c->waiting = false;
    std::erase(waiting_, c);
    std::erase(conversations_, c);
}

void DdeServer::set_gate(std::function<bool()> gate) { gate_ = std::move(gate); }

bool DdeServer::may_execute() const { return !executing_ && (!gate_ || gate_()); }

void DdeServer::top_up(Conversation& c) {
    const qsizetype room = qsizetype(dde_max_frame) + 4 - c.buffer.size();
    if (room > 0 && c.socket) c.buffer += c.socket->read(room);
}

void DdeServer::wait_turn(const ConversationPtr& c) {
    if (!c->waiting) {
        c->waiting = true;
        waiting_.push_back(c);
    }
    if (!retry_) {
        retry_ = new QTimer(this);
        retry_->setInterval(50);
        connect(retry_, &QTimer::timeout, this, &DdeServer::run_waiting);
    }
    if (!retry_->isActive()) retry_->start();
}

void DdeServer::run_waiting() {
    // One execute per turn, the longest waiting first; the next turn comes
    // from the timer or from the end of this execute.
    if (waiting_.empty()) {
        if (retry_) retry_->stop();
        return;
    }
    if (!may_execute()) return;
    const ConversationPtr c = waiting_.front();
    waiting_.pop_front();
    c->waiting = false;
    process(c);
    if (waiting_.empty() && retry_) retry_->stop();
}

void DdeServer::answer(Conversation& c, int64_t result) {
    if (c.dead || !c.socket) return;  // the client is gone: nobody to tell
    std::string payload = "A";
    put_u32(payload, uint32_t(result));
    payload += dde_field({});
    std::string frame = dde_frame(payload);
    c.socket->write(frame.data(), qint64(frame.size()));
    c.socket->flush();
}

// A connect: asks the program whether it takes the service and topic, and
// confirms a conversation it took. False when the server is gone.
bool DdeServer::open_conversation(const ConversationPtr& c, const std::string& service, const std::string& topic) {
    if (c->connected) {
        answer(*c, 0);
        return true;
    }
    const std::shared_ptr<bool> alive = alive_;
    DdeTransaction tx;
    tx.type = DdeTransactionType::connect;
    tx.service = service;
    tx.topic = topic;
    dispatch_(tx);
    if (!*alive) return false;
    bool accepted = tx.answer == dde_accept;
    if (accepted && !c->dead) {
        c->connected = true;
        c->topic = tx.topic;
    }
    answer(*c, accepted ? dde_accept : 0);
    if (accepted && !c->dead) {
        DdeTransaction confirm;
        confirm.type = DdeTransactionType::connect_confirm;
        confirm.service = tx.service;
        confirm.topic = tx.topic;
        dispatch_(confirm);
        if (!*alive) return false;
    }
    return true;
}

// An execute, request, poke or advise of a connected conversation, and its
// answer. False when the server is gone.
bool DdeServer::transact(const ConversationPtr& c, char op, std::string data, bool& executed) {
    const std::shared_ptr<bool> alive = alive_;
    DdeTransaction tx;
    tx.service = service_;
    tx.topic = c->topic;
    tx.type = op == 'X' ? DdeTransactionType::execute
            : op == 'R' ? DdeTransactionType::request
            : op == 'P' ? DdeTransactionType::poke
                        : DdeTransactionType::advise_start;
    tx.data = std::move(data);
    // A command ends at its first zero byte.
    if (size_t z = tx.data.find('\0'); z != std::string::npos) tx.data.resize(z);
    const bool execute = tx.type == DdeTransactionType::execute;
    if (execute) executing_ = true;
    dispatch_(tx);
    if (!*alive) return false;
    if (execute) {
        executing_ = false;
        executed = true;
        // The executes that waited meanwhile take their turns next.
        if (!waiting_.empty()) QTimer::singleShot(0, this, &DdeServer::run_waiting);
    }
    int64_t result = 0;
    if (tx.type == DdeTransactionType::execute && tx.answer == dde_fack) result = dde_fack;
    answer(*c, result);
    return true;
}

void DdeServer::process(const ConversationPtr& c) {
    // c (a copy of the owner) keeps the conversation for the whole turn, also
    // when the client hangs up inside a transaction's questions.
    if (c->busy || c->dead) return;  // the running transaction takes the rest afterwards
    c->busy = true;
    bool executed = false;
    for (;;) {
        top_up(*c);
        if (c->dead || c->buffer.size() < 4) break;
        uint32_t len = get_u32(c->buffer.constData());
        if (len == 0 || len > dde_max_frame) {
            c->busy = false;
            drop(c);
            return;
        }
        if (uint32_t(c->buffer.size()) - 4 < len) break;
        // An execute of a connected conversation waits for its turn: one
        // per turn, none while the gate is shut or another one runs.
        if (c->buffer[4] == 'X' && c->connected && (executed || !may_execute())) {
            wait_turn(c);
            break;
        }
        std::string payload(c->buffer.constData() + 4, len);
        c->buffer.remove(0, qsizetype(4 + len));
        char op = payload[0];
        size_t count = op == 'C' || op == 'P' ? 2 : 1;
        auto fields = split_fields(payload, count);
        if (!fields || !(op == 'C' || op == 'X' || op == 'R' || op == 'P' || op == 'S')) {
            // Not a message of this protocol: the conversation ends.
            c->busy = false;
            drop(c);
            return;
        }
        if (op == 'C') {
            if (!open_conversation(c, (*fields)[0], (*fields)[1])) return;
            continue;
        }
        if (!c->connected) {
            answer(*c, 0);
            continue;
        }
        if (!transact(c, op, std::move((*fields)[0]), executed)) return;
    }
    c->busy = false;
    // Frames that arrived while this turn ran inside a question were
    // announced then and skipped; look at them now.
    if (!c->dead && !c->waiting && c->socket && c->socket->bytesAvailable() > 0) schedule(c);
}

// ---- client

DdeClient::DdeClient(std::string folder) : folder_(std::move(folder)) {}

DdeClient::~DdeClient() { disconnect(); }

bool DdeClient::connected() const { return socket_ && socket_->state() == QLocalSocket::ConnectedState; }

void DdeClient::disconnect() {
    if (!socket_) return;
    socket_->abort();
    socket_.reset();
}

void DdeClient::let_go() {
    if (!socket_) return;
    if (socket_->state() != QLocalSocket::ConnectedState || !QCoreApplication::instance()) {
        disconnect();
        return;
    }
    // The answer (or the end) of the last transaction closes the socket; it
    // is freed from the event loop.
    QLocalSocket* s = socket_.release();
    auto close = [s] {
        s->disconnect();
        s->abort();
        s->deleteLater();
    };
    QObject::connect(s, &QLocalSocket::readyRead, s, close);
    QObject::connect(s, &QLocalSocket::disconnected, s, close);
    if (s->bytesAvailable() > 0) close();
}

bool DdeClient::connect(const std::string& service, const std::string& topic, const std::string& skip_socket,
                        int timeout_ms) {
    disconnect();
    if (folder_.empty() || !valid_service_name(service)) return false;
    QDir dir(path_to_qstring(folder_));
    QStringList names = dir.entryList({to_qstring(service) + ".*"}, QDir::System | QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& n : names) {
        QStringList parts = n.split('.');
        if (parts.size() != 3 || parts[0] != to_qstring(service)) continue;
        const QString path = dir.filePath(n);
        if (!skip_socket.empty() && QFileInfo(path).absoluteFilePath() == QFileInfo(path_to_qstring(skip_socket)).absoluteFilePath())
            continue;  // never a conversation with itself
        socket_ = std::make_unique<QLocalSocket>();
        socket_->connectToServer(path);
        if (!socket_->waitForConnected(timeout_ms)) {
            // Nobody listens: the socket of an instance that ended without
            // closing it. It lies in the user's private folder; remove it.
            if (socket_->error() == QLocalSocket::ConnectionRefusedError) QLocalServer::removeServer(path);
            socket_.reset();
            continue;
        }
        std::optional<int64_t> r = transact('C', dde_field(service) + dde_field(topic), timeout_ms);
        if (r && *r == dde_accept) return true;
        disconnect();
    }
    return false;
}

std::optional<int64_t> DdeClient::execute(const std::string& command, int timeout_ms) {
    return transact('X', dde_field(command), timeout_ms);
}

std::optional<int64_t> DdeClient::request(const std::string& item, int timeout_ms) {
    return transact('R', dde_field(item), timeout_ms);
}

std::optional<int64_t> DdeClient::transact(char op, const std::string& fields, int timeout_ms) {
    return transact_raw(std::string(1, op) + fields, timeout_ms);
}

std::optional<int64_t> DdeClient::transact_raw(const std::string& payload, int timeout_ms) {
    if (!connected()) return std::nullopt;
    std::string frame = dde_frame(payload);
    socket_->write(frame.data(), qint64(frame.size()));
    QDeadlineTimer deadline(timeout_ms);
    while (socket_->bytesToWrite() > 0) {
        if (!socket_->waitForBytesWritten(int(std::max<qint64>(1, deadline.remainingTime())))) return std::nullopt;
    }
    QByteArray in;
    for (;;) {
        in += socket_->readAll();
        if (in.size() >= 4) {
            uint32_t len = get_u32(in.constData());
            if (len < 5 || len > dde_max_frame) return std::nullopt;
            if (uint32_t(in.size()) - 4 >= len) {
                if (in[4] != 'A') return std::nullopt;
                return int64_t(get_u32(in.constData() + 5));
            }
        }
        if (deadline.hasExpired() || socket_->state() != QLocalSocket::ConnectedState) return std::nullopt;
        socket_->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    }
}

}  // namespace vp
