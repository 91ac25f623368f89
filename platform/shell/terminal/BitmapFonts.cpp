#include "platform/shell/terminal/BitmapFonts.h"

#include "platform/workers/Workers.h"

#include <atomic>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

// xterm's default font under a UTF-8 locale: the ISO 10646 face of the
// "fixed" alias (6x13), which xfonts-base has and the server's built-in
// fonts lack.
constexpr char kUnicodeFixed[] = "-misc-fixed-medium-r-semicondensed--13-120-75-75-c-60-iso10646-1";

enum Known : int { NotAsked, Has, HasNot };
std::atomic<int> known{NotAsked};

bool AskServer()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    bool has = false;
    if (!xcb_connection_has_error(connection)) {
        const auto cookie = xcb_list_fonts(connection, 1, sizeof kUnicodeFixed - 1, kUnicodeFixed);
        if (xcb_list_fonts_reply_t* reply = xcb_list_fonts_reply(connection, cookie, nullptr)) {
            has = reply->names_len > 0;
            free(reply);
        }
    }
    xcb_disconnect(connection);
    return has;
}

bool Learn()
{
    const bool has = AskServer();
    known = has ? Has : HasNot;
    return has;
}

}  // namespace

bool ServerHasUnicodeBitmapFont()
{
    const int now = known;
    return now == NotAsked ? Learn() : now == Has;
}

void LearnUnicodeBitmapFont()
{
    if (known == NotAsked)
        (void)RunDetached([] { Learn(); });
}
