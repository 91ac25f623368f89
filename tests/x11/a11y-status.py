#!/usr/bin/python3
"""Stands in for the session's accessibility-bus launcher, which comes and goes.

    a11y-status.py ENABLED

Owns org.a11y.Bus on the session bus it is given (a private one: the real
launcher keeps the user's) and answers that ScreenReaderEnabled is ENABLED
("true" or "false"). Prints "ready" once it owns the name; the name goes
when this ends.
"""
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

INTERFACES = """
<node>
  <interface name="org.a11y.Status">
    <property name="IsEnabled" type="b" access="read"/>
    <property name="ScreenReaderEnabled" type="b" access="read"/>
  </interface>
</node>
"""

enabled = sys.argv[1] == "true"
loop = GLib.MainLoop()


def on_get(*_):
    return GLib.Variant("b", enabled)


def on_bus(bus, _name):
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACES)
    bus.register_object("/org/a11y/bus", node.interfaces[0], None, on_get, None)


def on_name(*_):
    print("ready", flush=True)


def on_lost(*_):
    print("could not own org.a11y.Bus", file=sys.stderr, flush=True)
    loop.quit()


Gio.bus_own_name(Gio.BusType.SESSION, "org.a11y.Bus", Gio.BusNameOwnerFlags.NONE, on_bus, on_name, on_lost)
loop.run()
sys.exit(1)
