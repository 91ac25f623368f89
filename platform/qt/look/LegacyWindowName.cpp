/*
 * Writes the captions of top-level widgets into WM_NAME as compound text. A filter on the whole
 * application catches a title change or a show, CompoundText() encodes the title, and the property
 * is replaced over Qt's own X connection. The atom for the property's type is requested when the
 * filter is made, and its answer is collected at the first write. Where the title cannot be
 * encoded, the property stays untouched.
 */
#include "platform/qt/look/LegacyWindowName.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

// The byte of ISO 8859-5's right half for `c`, or 0.
unsigned char Cyrillic(char16_t c)
{
    // The 64 letters from А to я lie in the same order in both sets: я, U+044F, gives 0xB0 + 0x3F
    // = 0xEF.
    if (c >= 0x0410 && c <= 0x044F)
        return static_cast<unsigned char>(0xB0 + (c - 0x0410));
    // Ё, U+0401, gives 0xA1. U+040D is left out because ISO 8859-5 has the soft hyphen in its
    // place, 0xAD.
    if ((c >= 0x0401 && c <= 0x040C) || c == 0x040E || c == 0x040F)
        return static_cast<unsigned char>(0xA0 + (c - 0x0400));
    // ё, U+0451, gives 0xF1. U+045D is left out because the section sign has its place, 0xFD.
    if ((c >= 0x0451 && c <= 0x045C) || c == 0x045E || c == 0x045F)
        return static_cast<unsigned char>(0xF0 + (c - 0x0450));
    if (c == 0x2116)  // №
        return 0xF0;
    // 0 can mean "none" since the lowest byte given above is 0xA1.
    return 0;
}

// The right half a character comes from in compound text.
enum class Half { Latin1, Cyrillic };
// Indexed by the value of Half, so the two must keep the same order.
const char* const kDesignate[] = {"\x1b\x2d\x41", "\x1b\x2d\x4c"};  // ESC - A, ESC - L

// An atom asked for at once and waited for only when it is first needed:
// the server answers while the program goes on starting.
class LazyAtom {
public:
    LazyAtom(xcb_connection_t* connection, const char* name)
        : connection_(connection), cookie_(xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name))
    {
    }

    xcb_atom_t Get()
    {
        // An xcb reply can be collected once for a cookie, so the answer is kept, a failed one
        // too, as XCB_ATOM_NONE.
        if (!answered_) {
            xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection_, cookie_, nullptr);
            atom_ = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
            free(reply);
            answered_ = true;
        }
        return atom_;
    }

private:
    xcb_connection_t* connection_;
    xcb_intern_atom_cookie_t cookie_;
    bool answered_ = false;
    xcb_atom_t atom_ = XCB_ATOM_NONE;
};

class WindowNameWriter : public QObject {
public:
    // The application is the parent and deletes the filter; the connection is borrowed from Qt.
    explicit WindowNameWriter(xcb_connection_t* connection)
        : QObject(qApp), connection_(connection), compoundText_(connection, "COMPOUND_TEXT")
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A title set before the native window exists is passed over by Write(), so the show has
        // to be caught as well.
        const auto type = event->type();
        if (type == QEvent::WindowTitleChange || type == QEvent::Show)
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isWindow())
                Write(widget);
        // The filter only watches: each event goes on to its receiver.
        return false;
    }

private:
    void Write(QWidget* window)
    {
        // Menus and tooltips, which have no caption, are left as they are.
        if (window->windowTitle().isEmpty() || !window->windowHandle() || !window->windowHandle()->handle() ||
            compoundText_.Get() == XCB_ATOM_NONE)
            return;
        const std::optional<std::string> text = CompoundText(window->windowTitle());
        if (!text)
            return;  // left as Qt wrote it
        // Format 8 means the length is counted in bytes; the string's ending null is not part of
        // it.
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), XCB_ATOM_WM_NAME,
                            compoundText_.Get(), 8, uint32_t(text->size()), text->data());
        // xcb holds requests in a buffer, and without this the new name could wait there for some
        // later flush.
        xcb_flush(connection_);
    }

    xcb_connection_t* connection_;
    LazyAtom compoundText_;
};

}  // namespace

// For "éя" this gives 0xE9, then ESC - L and 0xEF: é needs no escape because the text starts in
// the Latin half.
std::optional<std::string> CompoundText(const QString& caption)
{
    std::string text;
    Half half = Half::Latin1;  // where compound text begins
    const auto use = [&](Half wanted) {
        if (half != wanted)
            text += kDesignate[int(wanted)];
        half = wanted;
    };
    // Goes by UTF-16 units, so a character beyond U+FFFF comes as two surrogates, which fit no
    // range and end in nullopt.
    for (const QChar qc : caption) {
        const char16_t c = qc.unicode();
        if ((c >= 0x20 && c < 0x7F) || c == '\n' || c == '\t') {
            // ASCII reads the same whichever right half is in force, so it causes no switch.
            text += char(c);
        } else if (c >= 0xA0 && c <= 0xFF) {
            use(Half::Latin1);
            text += char(c);
        } else if (const unsigned char b = Cyrillic(c)) {
            use(Half::Cyrillic);
            text += char(b);
        } else {
            return std::nullopt;
        }
    }
    return text;
}

void KeepLegacyWindowNamesRight()
{
    // The interface is null when Qt runs on another platform than X11.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    qApp->installEventFilter(new WindowNameWriter(x11->connection()));
}
