#!/usr/bin/python3
"""Stands in for the session's accessibility-bus launcher, answering slowly.

    late-a11y-address.py ADDRESS RELEASE

Owns org.a11y.Bus on the session bus it is given (a private one: the real
launcher keeps the user's), says that a screen reader is on, and answers
GetAddress with ADDRESS, the real accessibility bus, only once the file
RELEASE exists. A program started on that bus thus gets its bridge to the
screen reader late, as on a busy machine where the answer comes after the
window manager has activated the program's window. Prints "ready" once it
owns the name. Everything else (the accessibility bus, its registry, the
screen reader) is the real one.
"""
import os
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

INTERFACES = """
<node>
  <interface name="org.a11y.Bus">
    <method name="GetAddress"><arg type="s" direction="out"/></method>
  </interface>
  <interface name="org.a11y.Status">
    <property name="IsEnabled" type="b" access="readwrite"/>
    <property name="ScreenReaderEnabled" type="b" access="readwrite"/>
  </interface>
</node>
"""

address, release = sys.argv[1], sys.argv[2]
loop = GLib.MainLoop()
waiting = []


def answer_when_released():
    if os.path.exists(release):
        while waiting:
            waiting.pop().return_value(GLib.Variant("(s)", (address,)))
    return True


def on_call(_bus, _sender, _path, _interface, method, _args, invocation):
    if method == "GetAddress":
        waiting.append(invocation)
        answer_when_released()
    else:
        invocation.return_dbus_error("org.freedesktop.DBus.Error.UnknownMethod", method)


def on_get(*_):
    return GLib.Variant("b", True)


def on_bus(bus, _name):
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACES)
    for interface in node.interfaces:
        bus.register_object("/org/a11y/bus", interface, on_call, on_get, None)


def on_name(*_):
    print("ready", flush=True)


def on_lost(*_):
    print("could not own org.a11y.Bus", file=sys.stderr, flush=True)
    loop.quit()


GLib.timeout_add(50, answer_when_released)
Gio.bus_own_name(Gio.BusType.SESSION, "org.a11y.Bus", Gio.BusNameOwnerFlags.NONE, on_bus, on_name, on_lost)
loop.run()
sys.exit(1)
