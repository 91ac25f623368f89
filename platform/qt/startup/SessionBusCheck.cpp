#include "platform/qt/startup/SessionBusCheck.h"

#include "platform/workers/Workers.h"

#include <QAccessible>
#include <QDBusConnection>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The session bus's socket, as libdbus under Qt finds it: the first unix
// address of the environment's, else the runtime folder's "bus"; an
// abstract one begins with a NUL. Empty when there is none to ask (no bus,
// or one over another transport: Qt is left to it as before).
std::string SessionBusSocket()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address || !*address) {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        struct stat st {};
        const std::string bus = runtime && *runtime ? std::string(runtime) + "/bus" : std::string();
        return !bus.empty() && stat(bus.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) ? bus : std::string();
    }
    const std::string first = std::string(address).substr(0, std::string(address).find(';'));
    if (first.rfind("unix:", 0) != 0)
        return {};
    for (const auto& [key, abstract] : {std::pair{"path=", false}, std::pair{"abstract=", true}}) {
        const size_t at = first.find(key);
        if (at == std::string::npos)
            continue;
        const size_t begin = at + std::strlen(key);
        const std::string value = first.substr(begin, first.find(',', begin) - begin);
        return abstract ? std::string(1, '\0') + value : value;
    }
    return {};
}

void Put32(std::string& to, std::uint32_t value) { to.append(reinterpret_cast<const char*>(&value), 4); }

// The bus's Hello, the first call every client makes, as a little-endian
// D-Bus message with no body.
std::string HelloMessage()
{
    std::string fields;
    const auto field = [&fields](char code, char type, const std::string& value) {
        fields.resize((fields.size() + 7) / 8 * 8, '\0');
        fields += {code, '\1', type, '\0'};
        Put32(fields, std::uint32_t(value.size()));
        fields += value;
        fields += '\0';
    };
    field(1, 'o', "/org/freedesktop/DBus");
    field(6, 's', "org.freedesktop.DBus");
    field(2, 's', "org.freedesktop.DBus");
    field(3, 's', "Hello");
    std::string message = {'l', 1, 0, 1};
    Put32(message, 0);  // the body's length
    Put32(message, 1);  // the serial
    Put32(message, std::uint32_t(fields.size()));
    message += fields;
    message.resize((message.size() + 7) / 8 * 8, '\0');
    return message;
}

// Waits until `fd` is readable, or `stop` is written to; false when stopped.
bool Readable(int fd, int stop)
{
    pollfd fds[2] = {{fd, POLLIN, 0}, {stop, POLLIN, 0}};
    while (poll(fds, 2, -1) < 0)
        if (errno != EINTR)
            return false;
    return !(fds[1].revents & POLLIN);
}

// While it lives, the session bus is one that refuses at once.
class NoSessionBus {
public:
    NoSessionBus()
    {
        if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"))
            saved_ = address;
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/proc/no-session-bus", 1);
    }
    ~NoSessionBus()
    {
        if (saved_)
            setenv("DBUS_SESSION_BUS_ADDRESS", saved_->c_str(), 1);
        else
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    NoSessionBus(const NoSessionBus&) = delete;
    NoSessionBus& operator=(const NoSessionBus&) = delete;

private:
    std::optional<std::string> saved_;
};

}  // namespace

SessionBusCheck::SessionBusCheck() : stop_(eventfd(0, EFD_CLOEXEC))
{
    const std::string socket = SessionBusSocket();
    if (socket.empty() || stop_ < 0) {
        finished_ = true;
        return;
    }
    asker_ = std::thread([this, socket] { Ask(socket); });
}

SessionBusCheck::~SessionBusCheck()
{
    const std::uint64_t one = 1;
    if (stop_ >= 0)
        (void)!write(stop_, &one, sizeof one);
    if (asker_.joinable())
        asker_.join();
    if (stop_ >= 0)
        close(stop_);
}

// Connects, authenticates and says hello, as Qt will. Only silence counts
// as no answer: a bus that refuses at once refuses Qt at once too.
void SessionBusCheck::Ask(const std::string& socket)
{
    pthread_setname_np(pthread_self(), "bus-check");
    bool answered = true;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd >= 0 && socket.size() < sizeof address.sun_path) {
        std::memcpy(address.sun_path, socket.data(), socket.size());
        const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + socket.size() + (socket[0] ? 1 : 0));
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0) {
            std::string uid;
            for (const char c : std::to_string(getuid()))
                uid += "3" + std::string(1, c);  // the digits in hexadecimal
            const std::string hello = std::string(1, '\0') + "AUTH EXTERNAL " + uid + "\r\n";
            char reply[256] = {};
            answered = send(fd, hello.data(), hello.size(), MSG_NOSIGNAL) > 0 && Readable(fd, stop_) &&
                       recv(fd, reply, sizeof reply, 0) >= 0;
            if (answered && std::strncmp(reply, "OK", 2) == 0) {
                const std::string call = "BEGIN\r\n" + HelloMessage();
                answered = send(fd, call.data(), call.size(), MSG_NOSIGNAL) > 0 && Readable(fd, stop_);
            }
        }
    }
    if (fd >= 0)
        close(fd);
    const std::lock_guard lock(mutex_);
    answered_ = answered;
    finished_ = true;
    done_.notify_all();
}

void SessionBusCheck::MakeBridge(std::chrono::milliseconds patience)
{
    {
        std::unique_lock lock(mutex_);
        done_.wait_for(lock, patience, [this] { return finished_; });
    }
    // Done asking before the environment may change under the asker.
    const std::uint64_t one = 1;
    if (stop_ >= 0)
        (void)!write(stop_, &one, sizeof one);
    if (asker_.joinable())
        asker_.join();
    if (!answered_) {
        const NoSessionBus none;
        QAccessible::isActive();
        return;
    }
    // The bus has just answered: Qt's own connection to it is made on a
    // thread while the window is being built, and the bridge, made when the
    // window is shown, finds it there. Should the bus stop answering in
    // between, nothing waits for that thread, and the program still ends
    // at once. With no thread to spare the bridge connects when it is made.
    (void)RunDetached([] { QDBusConnection::sessionBus(); });
}
