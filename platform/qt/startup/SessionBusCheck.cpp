#include "platform/qt/startup/SessionBusCheck.h"

#include "platform/workers/Workers.h"

#include <QDBusConnection>

#include <algorithm>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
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

// Waits until `fd` is readable or `deadline` passes; false when it passed.
bool Readable(int fd, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p = {fd, POLLIN, 0};
        const int ready = poll(&p, 1, int(std::max<long long>(left.count(), 0)));
        if (ready >= 0 || errno != EINTR)
            return ready > 0;
    }
}

}  // namespace

// Connects, authenticates and says hello, as Qt will. Only silence counts
// as no answer: a bus that refuses at once refuses Qt at once too.
bool SessionBusSilent(std::chrono::milliseconds patience)
{
    const std::string socket = SessionBusSocket();
    if (socket.empty())
        return false;
    const auto deadline = std::chrono::steady_clock::now() + patience;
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
            answered = send(fd, hello.data(), hello.size(), MSG_NOSIGNAL) > 0 && Readable(fd, deadline) &&
                       recv(fd, reply, sizeof reply, 0) >= 0;
            if (answered && std::strncmp(reply, "OK", 2) == 0) {
                const std::string call = "BEGIN\r\n" + HelloMessage();
                answered = send(fd, call.data(), call.size(), MSG_NOSIGNAL) > 0 && Readable(fd, deadline);
            }
        }
    }
    if (fd >= 0)
        close(fd);
    return !answered;
}

void ConnectToSessionBusAway()
{
    // With no thread to spare the bridge connects when it is made.
    (void)RunDetached([] { QDBusConnection::sessionBus(); });
}
