#!/usr/bin/python3
"""A GlobalShortcuts portal of the tests on the bus at --address: it answers as its options say and
records every call it gets. Its own interface on the portal's object, org.vornick.MockPortal, returns
that record as JSON (Calls) and raises Activated for a session and shortcut (Activate). Prints "ready"
once it owns the portal's name."""
import argparse
import json

import dbus
import dbus.lowlevel
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

SERVICE = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
SHORTCUTS = "org.freedesktop.portal.GlobalShortcuts"
SESSION = "org.freedesktop.portal.Session"

parser = argparse.ArgumentParser()
parser.add_argument("--address", required=True)
# "answer": as a portal does; "no-response": returns the request but never its Response; "no-reply":
# does not even return from the call.
parser.add_argument("--create", choices=["answer", "no-response", "no-reply"], default="answer")
parser.add_argument("--create-response", type=int, default=0)
parser.add_argument("--session-handle-type", choices=["o", "s"], default="o")
parser.add_argument("--bind-response", type=int, default=0)
# The trigger_description given to each shortcut; "none" answers with no shortcuts at all.
parser.add_argument("--trigger", default="Alt+A")
options = parser.parse_args()

DBusGMainLoop(set_as_default=True)
bus = dbus.bus.BusConnection(options.address)
calls = []


def object_path(folder, sender, token):
    return "%s/%s/%s/%s" % (PATH, folder, sender[1:].replace(".", "_"), token)


def respond(request, code, results):
    # Sent before the call's reply, as real portals may: clients must listen before they call.
    message = dbus.lowlevel.SignalMessage(request, "org.freedesktop.portal.Request", "Response")
    message.append(dbus.UInt32(code), dbus.Dictionary(results, signature="sv"), signature="ua{sv}")
    bus.send_message(message)


class Portal(dbus.service.Object):
    @dbus.service.method(SHORTCUTS, in_signature="a{sv}", out_signature="o", sender_keyword="sender",
                         async_callbacks=("reply", "error"))
    def CreateSession(self, create_options, sender, reply, error):
        calls.append({"method": "CreateSession", "options": create_options})
        request = object_path("request", sender, create_options["handle_token"])
        if options.create == "no-reply":
            return
        if options.create == "answer":
            session = object_path("session", sender, create_options["session_handle_token"])
            handle = dbus.ObjectPath(session) if options.session_handle_type == "o" else dbus.String(session)
            respond(request, options.create_response,
                    {"session_handle": handle} if options.create_response == 0 else {})
        reply(dbus.ObjectPath(request))

    @dbus.service.method(SHORTCUTS, in_signature="oa(sa{sv})sa{sv}", out_signature="o", sender_keyword="sender")
    def BindShortcuts(self, session, shortcuts, parent_window, bind_options, sender):
        calls.append({"method": "BindShortcuts", "session": session, "shortcuts": shortcuts,
                      "parent_window": parent_window, "options": bind_options})
        request = object_path("request", sender, bind_options["handle_token"])
        bound = []
        if options.trigger != "none":
            bound = [dbus.Struct((id, dbus.Dictionary({"description": properties["description"],
                                                       "trigger_description": options.trigger}, signature="sv")))
                     for id, properties in shortcuts]
        respond(request, options.bind_response,
                {"shortcuts": dbus.Array(bound, signature="(sa{sv})")} if options.bind_response == 0 else {})
        return dbus.ObjectPath(request)

    @dbus.service.method("org.vornick.MockPortal", in_signature="", out_signature="s")
    def Calls(self):
        return json.dumps(calls)

    @dbus.service.method("org.vornick.MockPortal", in_signature="os", out_signature="")
    def Activate(self, session, shortcut_id):
        message = dbus.lowlevel.SignalMessage(PATH, SHORTCUTS, "Activated")
        message.append(dbus.ObjectPath(session), shortcut_id, dbus.UInt64(0), dbus.Dictionary({}, signature="sv"),
                       signature="osta{sv}")
        bus.send_message(message)


class Sessions(dbus.service.FallbackObject):
    @dbus.service.method(SESSION, in_signature="", out_signature="", rel_path_keyword="path")
    def Close(self, path):
        calls.append({"method": "Close", "session": PATH + "/session" + path})


portal = Portal(bus, PATH)
sessions = Sessions(bus, PATH + "/session")
name = dbus.service.BusName(SERVICE, bus)
print("ready", flush=True)
GLib.MainLoop().run()
