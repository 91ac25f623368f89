// The benchmark's own connection to the X server. It watches every top-level
// window as it is created, mapped, drawn into and destroyed, answers the
// questions the scenarios ask about them, and drives the pointer through
// XTest. Times are those at which the events reached us.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct TopLevel {
    Window window = 0;
    bool overrideRedirect = false;
    pid_t pid = 0;  // from _NET_WM_PID (else the X server's word), once it is viewable
    std::string wmClass;  // WM_CLASS's class, read then too: a client's, never a frame's
    bool viewable = false;
    double viewableAt = 0;
    double drawnAt = 0;  // when the last change drawn into it was reported
    Damage damage = 0;
};

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

class XSession {
public:
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Handles events until done() holds, or until the deadline (a NowMs()
    // time) passes; false then. tick() runs between events, every few ms.
    bool PumpUntil(double deadline, const std::function<bool()>& done, const std::function<void()>& tick = {});

    // The viewable top-level windows of a process, oldest first.
    std::vector<const TopLevel*> ViewableOf(pid_t pid, bool overrideRedirect) const;
    bool HasWindowsOf(pid_t pid) const;
    // Every viewable client window (one with a class), oldest first.
    std::vector<const TopLevel*> ViewableClients() const;
    // Runs after every change drawn into a window.
    std::function<void(const TopLevel&)> onDrawn;

    Rect RootGeometry(Window w);
    // The window's pixel as 0xRRGGBB; nullopt when it cannot be read.
    std::optional<uint32_t> Pixel(Window w, int x, int y);
    // The window's pixels, row by row, over the rectangle given.
    std::vector<uint32_t> Pixels(Window w, const Rect& area);
    // While one lives, the server serves the driver alone: what is read
    // meanwhile is one moment of the screen, which no program draws into.
    class Still {
    public:
        explicit Still(XSession& x);
        ~Still();
        Still(const Still&) = delete;
        Still& operator=(const Still&) = delete;

    private:
        Display* dpy_;
    };

    // Moves the pointer to the window's point, then presses and releases
    // the first button. Returns when the release was sent.
    double Click(Window w, int x, int y);
    void MovePointer(Window w, int x, int y);
    // To the screen's bottom right corner, away from every window.
    void ParkPointer();
    // Asks the window to close, as its close box does.
    void Close(Window w);
    // Sends _NET_WM_PING; the reply's time lands in pongs under the id.
    void Ping(Window w, long id);
    long NewPingId() { return nextPing_++; }
    std::map<long, double> pongs;
    // A full round trip to the window's program: its events are handled.
    bool WaitIdle(Window w, double timeoutMs = 5000);
    // Waits until the window has had nothing drawn into it for `quietMs`;
    // false when the deadline (a NowMs() time) comes first.
    bool WaitQuiet(Window w, double quietMs, double deadline);
    // Presses and releases the key of a character (with Shift where the
    // keyboard needs it) or of a key such as XK_Return, through XTest, to
    // the window that has the focus. Returns when the release was sent.
    double Key(KeySym key);

private:
    void SendProtocol(Window w, Atom protocol, long argument);
    void Handle(XEvent& e, double at);
    void Track(Window w, bool overrideRedirect);
    void RefreshViewable(double at);
    pid_t PidOf(Window w);
    std::string ClassOf(Window w);

    Display* dpy_ = nullptr;
    Window root_ = 0;
    int damageEvent_ = 0;
    Atom protocols_ = 0, ping_ = 0, deleteWindow_ = 0, pidAtom_ = 0;
    long nextPing_ = 1;
    std::map<Window, TopLevel> windows_;
};
