// The floor: a plain Xlib window of our window's size and place that shows
// the same picture and answers the window manager, and nothing else.
// argv[1] is the picture's file (an uncompressed 24-bit BMP).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include "Bmp.h"

namespace {

// Sets what others know the window by. It runs before the window is mapped, so the process id is
// already there when XSession first sees the window viewable and looks it up.
void NameWindow(Display* dpy, Window w)
{
    const char title[] = "Работа с CLIPS";
    // The length leaves out the terminating zero, as a property carries its own size.
    XChangeProperty(dpy, w, XInternAtom(dpy, "_NET_WM_NAME", False), XInternAtom(dpy, "UTF8_STRING", False), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(title), int(sizeof title - 1));
    // Xlib takes format 32 data as an array of long, even where a long has 64 bits, so the id is
    // widened before its address is passed.
    const long pid = getpid();
    XChangeProperty(dpy, w, XInternAtom(dpy, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XSizeHints hints{};
    hints.flags = USPosition | PPosition;
    hints.x = 306;
    hints.y = 207;
    XSetWMNormalHints(dpy, w, &hints);
}

}  // namespace

int main(int argc, char** argv)
{
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return 1;
    BmpPicture picture = ReadBmp(argc > 1 ? argv[1] : "MEETING.bmp");
    const int screen = DefaultScreen(dpy);
    const Window w = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 306, 207, 351, 311, 0, 0, 0xc0c0c0);
    NameWindow(dpy, w);
    // The event loop tells the two messages apart by their index here: 0 ends the program, 1 is a
    // ping to answer.
    Atom protocols[] = {XInternAtom(dpy, "WM_DELETE_WINDOW", False), XInternAtom(dpy, "_NET_WM_PING", False)};
    XSetWMProtocols(dpy, w, protocols, 2);
    XSelectInput(dpy, w, ExposureMask);
    XImage* image = nullptr;
    // The image only wraps the vector's memory, so the picture must outlive it. The last 0 lets
    // Xlib work out the bytes per row from the width.
    if (!picture.Empty())
        image = XCreateImage(dpy, DefaultVisual(dpy, screen), DefaultDepth(dpy, screen), ZPixmap, 0,
                             reinterpret_cast<char*>(picture.pixels.data()), picture.width, picture.height, 32, 0);
    XMapWindow(dpy, w);
    for (;;) {
        XEvent e;
        XNextEvent(dpy, &e);
        if (e.type == Expose && image)
            XPutImage(dpy, w, DefaultGC(dpy, screen), image, e.xexpose.x, e.xexpose.y, e.xexpose.x, e.xexpose.y,
                      e.xexpose.width, e.xexpose.height);
        if (e.type != ClientMessage)
            continue;
        if (Atom(e.xclient.data.l[0]) == protocols[0])
            break;
        if (Atom(e.xclient.data.l[0]) == protocols[1]) {
            // The answer to a ping is the same event sent on to the root window. Its other fields
            // stay untouched, so the id in data.l[1] comes back to XSession::Handle, which files
            // the time under it.
            e.xclient.window = RootWindow(dpy, screen);
            XSendEvent(dpy, e.xclient.window, False, SubstructureNotifyMask | SubstructureRedirectMask, &e);
        }
    }
    if (image)
        image->data = nullptr;  // the vector owns the pixels
    XCloseDisplay(dpy);
    return 0;
}
