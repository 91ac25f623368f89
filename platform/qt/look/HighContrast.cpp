/*
 * Works out from a theme name whether high contrast is wanted and turns the answer into a palette.
 * DesktopContrast takes the name from the environment or, failing that, from the raw X11 property
 * that XSettingsProperty fetches and XSettingsString parses. Each failure on the way yields an
 * empty name, which ContrastOfTheme reads as normal contrast, for which HighContrastPalette gives
 * no palette.
 */
#include "platform/qt/look/HighContrast.h"

#include <QGuiApplication>
#include <QtEndian>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// The XSETTINGS manager's settings, as the property it keeps on its window.
QByteArray XSettingsProperty()
{
    // Null when Qt isn't running on X11, as under Wayland.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return {};
    const auto atom = [c](const char* name) {
        // XCB replies are allocated with malloc, so free releases them.
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr), &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    };
    const xcb_atom_t selection = atom("_XSETTINGS_S0");
    const xcb_atom_t settings = atom("_XSETTINGS_SETTINGS");
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr), &std::free);
    if (!owner || owner->owner == XCB_WINDOW_NONE)
        return {};
    // The length counts 32-bit units, so up to 4 MiB is read. A property that doesn't exist comes
    // back with format 0 and fails the check below.
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
        xcb_get_property_reply(c, xcb_get_property(c, 0, owner->owner, settings, settings, 0, 1 << 20), nullptr),
        &std::free);
    if (!property || property->format != 8)
        return {};
    // Copies the bytes, as the reply is freed on return.
    return QByteArray(static_cast<const char*>(xcb_get_property_value(property.get())),
                      xcb_get_property_value_length(property.get()));
}

// The string setting `wanted` of an XSETTINGS property: a byte order, a
// serial and a count, then each setting's type, name, serial and value.
QString XSettingsString(const QByteArray& data, const QByteArray& wanted)
{
    const bool big = !data.isEmpty() && data[0] == 1;
    qsizetype at = 0;
    // Reads a 2- or 4-byte number in the data's byte order and steps past it; at the end of the
    // data it gives nothing and stays put.
    const auto card = [&](int bytes) -> std::optional<quint32> {
        if (at + bytes > data.size())
            return std::nullopt;
        const auto* p = reinterpret_cast<const uchar*>(data.constData() + at);
        at += bytes;
        if (bytes == 2)
            return big ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p);
        return big ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
    };
    // Names and strings are filled up to a multiple of four bytes: 13 takes 16, 16 stays 16.
    const auto padded = [](quint32 n) { return qsizetype((n + 3) & ~3u); };
    // Past the byte order, its three filler bytes and the serial.
    at = 8;
    const std::optional<quint32> count = card(4);
    for (quint32 i = 0; count && i < *count && at + 4 <= data.size(); ++i) {
        const char type = data[at];
        // The type byte and one filler byte.
        at += 2;
        const std::optional<quint32> nameLength = card(2);
        if (!nameLength || at + padded(*nameLength) > data.size())
            return {};
        const QByteArray name = data.mid(at, *nameLength);
        at += padded(*nameLength) + 4;  // the name, then the serial of its last change
        if (type == 0) {
            // An integer's value.
            at += 4;
        } else if (type == 2) {
            // A colour's value: four 16-bit channels.
            at += 8;
        } else if (type == 1) {
            const std::optional<quint32> length = card(4);
            if (!length || at + padded(*length) > data.size())
                return {};
            if (name == wanted)
                return QString::fromUtf8(data.mid(at, *length));
            at += padded(*length);
        } else {
            // The size of an unknown type's value can't be told, so the next setting can't be
            // found.
            return {};
        }
    }
    return {};
}

struct Scheme {
    Contrast contrast;
    QRgb window, text, button, highlight, highlightedText, disabledText, link;
};

// The classic platform's two high-contrast schemes.
const Scheme kSchemes[] = {
    {Contrast::High, 0xffffff, 0x000000, 0xffffff, 0x37006e, 0xffffff, 0x600000, 0x00009f},
    {Contrast::HighInverse, 0x000000, 0xffffff, 0x000000, 0x1aebff, 0x000000, 0x3ff23f, 0xffff00},
};

}  // namespace

// The inverse name contains the plain one, so the first test lets both through and the second
// tells them apart: "HighContrast:dark" gives High, "HighContrastInverse" gives HighInverse.
Contrast ContrastOfTheme(const QString& themeName)
{
    const QString name = themeName.section(u':', 0, 0);  // GTK_THEME may add ":dark"
    if (!name.contains(QLatin1String("HighContrast"), Qt::CaseInsensitive))
        return Contrast::Normal;
    return name.contains(QLatin1String("Inverse"), Qt::CaseInsensitive) ? Contrast::HighInverse : Contrast::High;
}

// A non-empty GTK_THEME decides alone, even when it names an ordinary theme; an empty one counts
// as unset.
Contrast DesktopContrast()
{
    if (const char* theme = std::getenv("GTK_THEME"); theme && *theme)
        return ContrastOfTheme(QString::fromLocal8Bit(theme));
    return ContrastOfTheme(XSettingsString(XSettingsProperty(), "Net/ThemeName"));
}

std::optional<QPalette> HighContrastPalette(Contrast contrast)
{
    for (const Scheme& s : kSchemes) {
        if (s.contrast != contrast)
            continue;
        const QColor window(s.window), text(s.text), button(s.button), disabled(s.disabledText);
        // The light, dark and mid shades all take the text colour, so bevels drawn with them stand
        // out against the window; the last two arguments are base and window.
        QPalette p(text, button, text, text, text, text, text, window, window);
        p.setColor(QPalette::ButtonText, text);
        p.setColor(QPalette::Highlight, QColor(s.highlight));
        p.setColor(QPalette::HighlightedText, QColor(s.highlightedText));
        p.setColor(QPalette::Link, QColor(s.link));
        p.setColor(QPalette::ToolTipBase, window);
        p.setColor(QPalette::ToolTipText, text);
        p.setColor(QPalette::PlaceholderText, disabled);
        // After the calls above, which set the colour for every group, disabled included, and
        // would overwrite these.
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(QPalette::Disabled, role, disabled);
        return p;
    }
    return std::nullopt;
}
