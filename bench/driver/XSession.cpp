/*
 * Keeps a map of the windows created under the root up to date from X events, answers questions
 * from it, reads pixels, and sends input and protocol messages. Events are taken in only while
 * PumpUntil runs: it hands each to Handle, which updates the map, the drawing times and the pongs,
 * so what the queries tell is as old as the last pump. The TopLevel pointers they return lead into
 * the map and hold until that window's DestroyNotify is handled.
 */
#include "XSession.h"

#include "Clock.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

// Windows come and go under our feet: a request about one that has just
// gone fails, and the caller sees an empty answer instead.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// What the X server knows of the process behind a window, for a program
// that does not name itself in _NET_WM_PID (MuPDF, say): 0 when it cannot
// tell (a client on another machine).
pid_t ClientPidOf(Display* dpy, Window w)
{
    XResClientIdSpec spec{w, XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue* ids = nullptr;
    if (XResQueryClientIds(dpy, 1, &spec, &count, &ids) != Success)
        return 0;
    pid_t pid = 0;
    for (long i = 0; i < count && !pid; ++i)
        if (XResGetClientIdType(&ids[i]) == XRES_CLIENT_ID_PID)
            pid = XResGetClientPid(&ids[i]);
    XResClientIdsDestroy(count, ids);
    return pid > 0 ? pid : 0;
}

}  // namespace

XSession::XSession()
{
    dpy_ = XOpenDisplay(nullptr);
    if (!dpy_)
        throw std::runtime_error("cannot open the display");
    // The programs we start must not inherit our connection.
    fcntl(ConnectionNumber(dpy_), F_SETFD, FD_CLOEXEC);
    // Xlib's handler serves the whole process; its default would end the driver at the first
    // request about a window already gone.
    XSetErrorHandler(IgnoreErrors);
    root_ = DefaultRootWindow(dpy_);
    int error = 0, major = 0, minor = 0, ignored = 0;
    if (!XDamageQueryExtension(dpy_, &damageEvent_, &error) ||
        !XTestQueryExtension(dpy_, &ignored, &ignored, &major, &minor))
        throw std::runtime_error("the X server lacks DAMAGE or XTEST");
    protocols_ = XInternAtom(dpy_, "WM_PROTOCOLS", False);
    ping_ = XInternAtom(dpy_, "_NET_WM_PING", False);
    deleteWindow_ = XInternAtom(dpy_, "WM_DELETE_WINDOW", False);
    pidAtom_ = XInternAtom(dpy_, "_NET_WM_PID", False);
    // Programs send their answers to a ping to the root window, some with
    // one mask and some with the other.
    XSelectInput(dpy_, root_, SubstructureNotifyMask | StructureNotifyMask);
    ParkPointer();
    XSync(dpy_, False);
}

XSession::~XSession() { XCloseDisplay(dpy_); }

// Each turn empties the event queue before done() is asked, so done() sees what has arrived, and
// is asked once even when the deadline has already passed.
bool XSession::PumpUntil(double deadline, const std::function<bool()>& done, const std::function<void()>& tick)
{
    pollfd fd{ConnectionNumber(dpy_), POLLIN, 0};
    for (;;) {
        while (XPending(dpy_)) {
            XEvent e;
            XNextEvent(dpy_, &e);
            Handle(e, NowMs());
        }
        if (done())
            return true;
        if (tick)
            tick();
        XFlush(dpy_);
        const double left = deadline - NowMs();
        if (left <= 0)
            return false;
        // At most 2 ms, so that tick() and conditions resting on time alone, such as WaitQuiet's,
        // are looked at again when no event comes.
        poll(&fd, 1, left < 2 ? 1 : 2);
    }
}

void XSession::Handle(XEvent& e, double at)
{
    // A client window keeps its entry when a window manager reparents it into a frame, as only
    // DestroyNotify removes one; a frame created under the root gets its own.
    if (e.type == CreateNotify && e.xcreatewindow.parent == root_) {
        Track(e.xcreatewindow.window, e.xcreatewindow.override_redirect);
    } else if (e.type == DestroyNotify) {
        windows_.erase(e.xdestroywindow.window);
    } else if (e.type == MapNotify || e.type == UnmapNotify || e.type == ReparentNotify) {
        // A window is viewable only while its ancestors are mapped as well, so an event about a
        // frame can change the client inside it: every tracked window is asked again.
        RefreshViewable(at);
    } else if (e.type == damageEvent_ + XDamageNotify) {
        const auto& damage = reinterpret_cast<XDamageNotifyEvent&>(e);
        // XDamageReportNonEmpty reports only the step from empty to damaged, so without emptying
        // it here a window would be reported once and drawnAt would stand still.
        XDamageSubtract(dpy_, damage.damage, None, None);
        const auto it = windows_.find(damage.drawable);
        if (it != windows_.end())
            it->second.drawnAt = at;
        if (it != windows_.end() && it->second.viewable && onDrawn)
            onDrawn(it->second);
    } else if (e.type == ClientMessage && e.xclient.message_type == protocols_ && Atom(e.xclient.data.l[0]) == ping_) {
        pongs[e.xclient.data.l[1]] = at;
    }
}

void XSession::Track(Window w, bool overrideRedirect)
{
    TopLevel& top = windows_[w];
    top.window = w;
    top.overrideRedirect = overrideRedirect;
    XSelectInput(dpy_, w, StructureNotifyMask);
    top.damage = XDamageCreate(dpy_, w, XDamageReportNonEmpty);
    // It may have been mapped before it was watched.
    RefreshViewable(NowMs());
}

void XSession::RefreshViewable(double at)
{
    for (auto& [w, top] : windows_) {
        XWindowAttributes a;
        const bool viewable = XGetWindowAttributes(dpy_, w, &a) && a.map_state == IsViewable;
        // Only the turn to viewable sets the time, so a window hidden and shown again counts as
        // newer in the oldest-first lists. A pid or class not found now is looked for again at the
        // next such turn.
        if (viewable && !top.viewable) {
            top.viewableAt = at;
            if (!top.pid)
                top.pid = PidOf(w);
            if (top.wmClass.empty())
                top.wmClass = ClassOf(w);
        }
        top.viewable = viewable;
    }
}

pid_t XSession::PidOf(Window w)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    pid_t pid = 0;
    // Xlib returns format 32 data as an array of long, 8 bytes each on 64-bit Linux, hence the
    // cast. A property missing or of another shape leaves 0, and the X server is asked instead.
    if (XGetWindowProperty(dpy_, w, pidAtom_, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data && count == 1 && format == 32)
        pid = pid_t(*reinterpret_cast<long*>(data));
    if (data)
        XFree(data);
    return pid ? pid : ClientPidOf(dpy_, w);
}

std::string XSession::ClassOf(Window w)
{
    XClassHint hint{};
    if (!XGetClassHint(dpy_, w, &hint))
        return {};
    const std::string name = hint.res_class ? hint.res_class : "";
    XFree(hint.res_name);
    XFree(hint.res_class);
    return name;
}

std::vector<const TopLevel*> XSession::ViewableOf(pid_t pid, bool overrideRedirect) const
{
    std::vector<const TopLevel*> found;
    for (const auto& [w, top] : windows_)
        if (top.viewable && top.pid == pid && top.overrideRedirect == overrideRedirect)
            found.push_back(&top);
    std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->viewableAt < b->viewableAt; });
    return found;
}

std::vector<const TopLevel*> XSession::ViewableClients() const
{
    std::vector<const TopLevel*> found;
    for (const auto& [w, top] : windows_)
        if (top.viewable && !top.overrideRedirect && !top.wmClass.empty())
            found.push_back(&top);
    std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->viewableAt < b->viewableAt; });
    return found;
}

bool XSession::HasWindowsOf(pid_t pid) const
{
    for (const auto& [w, top] : windows_)
        if (top.pid == pid)
            return true;
    return false;
}

Rect XSession::RootGeometry(Window w)
{
    XWindowAttributes a;
    Window child = 0;
    Rect r;
    // a.x and a.y would be relative to the parent, which may be a frame; translating the window's
    // own (0, 0) gives its place on the root.
    if (!XGetWindowAttributes(dpy_, w, &a) || !XTranslateCoordinates(dpy_, w, root_, 0, 0, &r.x, &r.y, &child))
        return {};
    r.width = a.width;
    r.height = a.height;
    return r;
}

std::vector<uint32_t> XSession::Pixels(Window w, const Rect& area)
{
    std::vector<uint32_t> out;
    // XGetImage fails as a whole when the window is not viewable or the rectangle reaches outside
    // it or off the screen, so the caller gets every pixel or none.
    XImage* image = XGetImage(dpy_, w, area.x, area.y, area.width, area.height, AllPlanes, ZPixmap);
    if (!image)
        return out;
    out.reserve(size_t(area.width) * area.height);
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x)
            out.push_back(uint32_t(XGetPixel(image, x, y)) & 0xffffff);
    XDestroyImage(image);
    return out;
}

XSession::Still::Still(XSession& x) : dpy_(x.dpy_) { XGrabServer(dpy_); }

XSession::Still::~Still()
{
    XUngrabServer(dpy_);
    // Unflushed, the ungrab could wait in the output buffer with all other programs held up.
    XFlush(dpy_);
}

std::optional<uint32_t> XSession::Pixel(Window w, int x, int y)
{
    const std::vector<uint32_t> one = Pixels(w, {x, y, 1, 1});
    if (one.empty())
        return std::nullopt;
    return one.front();
}

void XSession::MovePointer(Window w, int x, int y)
{
    const Rect at = RootGeometry(w);
    // XTest takes root coordinates: for a window at (100, 50), its point (10, 20) becomes (110,
    // 70).
    XTestFakeMotionEvent(dpy_, -1, at.x + x, at.y + y, 0);
    XFlush(dpy_);
}

void XSession::ParkPointer()
{
    XTestFakeMotionEvent(dpy_, -1, DisplayWidth(dpy_, DefaultScreen(dpy_)) - 1,
                         DisplayHeight(dpy_, DefaultScreen(dpy_)) - 1, 0);
    XFlush(dpy_);
}

double XSession::Click(Window w, int x, int y)
{
    MovePointer(w, x, y);
    XTestFakeButtonEvent(dpy_, 1, True, 0);
    XTestFakeButtonEvent(dpy_, 1, False, 0);
    XFlush(dpy_);
    return NowMs();
}

void XSession::SendProtocol(Window w, Atom protocol, long argument)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = protocols_;
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(protocol);
    e.xclient.data.l[1] = argument;
    e.xclient.data.l[2] = long(w);
    // With no event mask the server delivers the message to the client that created the window,
    // whatever events that client has selected.
    XSendEvent(dpy_, w, False, NoEventMask, &e);
    XFlush(dpy_);
}

void XSession::Close(Window w) { SendProtocol(w, deleteWindow_, CurrentTime); }

// The id travels as the ping's timestamp, which the answer carries back.
void XSession::Ping(Window w, long id) { SendProtocol(w, ping_, id); }

bool XSession::WaitIdle(Window w, double timeoutMs)
{
    const long id = NewPingId();
    Ping(w, id);
    const bool answered = PumpUntil(NowMs() + timeoutMs, [&] { return pongs.count(id) > 0; });
    pongs.erase(id);
    return answered;
}

bool XSession::WaitQuiet(Window w, double quietMs, double deadline)
{
    return PumpUntil(deadline, [&] {
        const auto it = windows_.find(w);
        // A window no longer tracked counts as quiet, so one destroyed meanwhile ends the wait
        // with true.
        return it == windows_.end() || NowMs() - it->second.drawnAt >= quietMs;
    });
}

double XSession::Key(KeySym key)
{
    const KeyCode code = XKeysymToKeycode(dpy_, key);
    if (!code)
        throw std::runtime_error("the keyboard has no key for a character typed");
    // Level 0 is what the key gives without Shift: on a usual layout 'a' matches it and is typed
    // plainly, while 'A' does not and gets Shift held around the key.
    const KeyCode shift = XkbKeycodeToKeysym(dpy_, code, 0, 0) == key ? 0 : XKeysymToKeycode(dpy_, XK_Shift_L);
    if (shift)
        XTestFakeKeyEvent(dpy_, shift, True, 0);
    XTestFakeKeyEvent(dpy_, code, True, 0);
    XTestFakeKeyEvent(dpy_, code, False, 0);
    if (shift)
        XTestFakeKeyEvent(dpy_, shift, False, 0);
    XFlush(dpy_);
    return NowMs();
}
