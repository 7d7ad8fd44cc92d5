#!/usr/bin/python3
"""A GlobalShortcuts, RemoteDesktop and ScreenCast portal of the tests on the bus at --address: it
answers as its options say and records every call it gets. Its own interface on the portal's object,
org.vornick.MockPortal, returns that record as JSON (Calls), raises Activated for a session and shortcut
(Activate), ends a session as the desktop would (CloseSession) and answers a held Start (ReleaseStart).
Prints "ready" once it owns the portal's name."""
import argparse
import json

import dbus
import dbus.exceptions
import dbus.lowlevel
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

SERVICE = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
SHORTCUTS = "org.freedesktop.portal.GlobalShortcuts"
REMOTE_DESKTOP = "org.freedesktop.portal.RemoteDesktop"
SCREEN_CAST = "org.freedesktop.portal.ScreenCast"
SESSION = "org.freedesktop.portal.Session"
# The monitors Start shares: (node, position, size), the second left of the first.
STREAMS = [(41, (0, 0), (1280, 800)), (42, (-640, 0), (640, 400))]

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
# RemoteDesktop's version property (2 and up: restore tokens); 0 leaves the interface out.
parser.add_argument("--remote-desktop-version", type=int, default=2)
parser.add_argument("--device-types", type=int, default=3)  # keyboard and pointer
parser.add_argument("--start-response", type=int, default=0)
# "held": Start's Response waits for ReleaseStart, as a dialog waits for the user.
parser.add_argument("--start", choices=["answer", "held"], default="answer")
# A method of RemoteDesktop or ScreenCast that fails as a call.
parser.add_argument("--fail", default="")
options = parser.parse_args()

DBusGMainLoop(set_as_default=True)
bus = dbus.bus.BusConnection(options.address)
calls = []
# Remote desktop sessions by path: whether started, whether ended.
remote_sessions = {}
held_start = []  # the request of a Start waiting for ReleaseStart
start_released = False
restore_tokens = 0


def object_path(folder, sender, token):
    return "%s/%s/%s/%s" % (PATH, folder, sender[1:].replace(".", "_"), token)


def plain(value):
    """`value` with D-Bus booleans as JSON's (they are ints in Python)."""
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, dict):
        return {key: plain(item) for key, item in value.items()}
    if isinstance(value, (list, tuple)):
        return [plain(item) for item in value]
    return value


def respond(request, code, results):
    # Sent before the call's reply, as real portals may: clients must listen before they call.
    message = dbus.lowlevel.SignalMessage(request, "org.freedesktop.portal.Request", "Response")
    message.append(dbus.UInt32(code), dbus.Dictionary(results, signature="sv"), signature="ua{sv}")
    bus.send_message(message)


class Shortcuts(dbus.service.Object):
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
        return json.dumps(plain(calls))

    @dbus.service.method("org.vornick.MockPortal", in_signature="os", out_signature="")
    def Activate(self, session, shortcut_id):
        message = dbus.lowlevel.SignalMessage(PATH, SHORTCUTS, "Activated")
        message.append(dbus.ObjectPath(session), shortcut_id, dbus.UInt64(0), dbus.Dictionary({}, signature="sv"),
                       signature="osta{sv}")
        bus.send_message(message)


def check_call(method):
    if options.fail == method:
        raise dbus.exceptions.DBusException("failing as asked", name="org.freedesktop.DBus.Error.Failed")


def live_session(session):
    state = remote_sessions.get(str(session))
    if state is None or state["closed"] or not state["started"]:
        raise dbus.exceptions.DBusException("no such session", name="org.freedesktop.DBus.Error.AccessDenied")


def start_results():
    global restore_tokens
    streams = [dbus.Struct((dbus.UInt32(node), dbus.Dictionary({
        "position": dbus.Struct(position, signature="ii"), "size": dbus.Struct(size, signature="ii"),
        "source_type": dbus.UInt32(1)}, signature="sv")), signature="ua{sv}") for node, position, size in STREAMS]
    results = {"devices": dbus.UInt32(2), "streams": dbus.Array(streams, signature="(ua{sv})")}
    devices = [call for call in calls if call["method"] == "SelectDevices"]
    if options.remote_desktop_version >= 2 and devices and devices[-1]["options"].get("persist_mode") == 2:
        restore_tokens += 1
        results["restore_token"] = "restore-%d" % restore_tokens
    return results


class RemoteDesktop(dbus.service.Object):
    @dbus.service.method(REMOTE_DESKTOP, in_signature="a{sv}", out_signature="o", sender_keyword="sender")
    def CreateSession(self, create_options, sender):
        calls.append({"method": "CreateSession", "interface": REMOTE_DESKTOP, "options": create_options})
        check_call("CreateSession")
        request = object_path("request", sender, create_options["handle_token"])
        session = object_path("session", sender, create_options["session_handle_token"])
        if options.create_response == 0:
            remote_sessions[session] = {"started": False, "closed": False}
        respond(request, options.create_response,
                {"session_handle": dbus.ObjectPath(session)} if options.create_response == 0 else {})
        return dbus.ObjectPath(request)

    @dbus.service.method(REMOTE_DESKTOP, in_signature="oa{sv}", out_signature="o", sender_keyword="sender")
    def SelectDevices(self, session, select_options, sender):
        calls.append({"method": "SelectDevices", "session": session, "options": select_options})
        check_call("SelectDevices")
        request = object_path("request", sender, select_options["handle_token"])
        respond(request, 0, {})
        return dbus.ObjectPath(request)

    @dbus.service.method(SCREEN_CAST, in_signature="oa{sv}", out_signature="o", sender_keyword="sender")
    def SelectSources(self, session, select_options, sender):
        calls.append({"method": "SelectSources", "session": session, "options": select_options})
        check_call("SelectSources")
        request = object_path("request", sender, select_options["handle_token"])
        respond(request, 0, {})
        return dbus.ObjectPath(request)

    @dbus.service.method(REMOTE_DESKTOP, in_signature="osa{sv}", out_signature="o", sender_keyword="sender")
    def Start(self, session, parent_window, start_options, sender):
        calls.append({"method": "Start", "session": session, "parent_window": parent_window,
                      "options": start_options})
        check_call("Start")
        request = object_path("request", sender, start_options["handle_token"])
        if options.start == "held" and not start_released:
            held_start.append((request, session))
        else:
            answer_start(request, session)
        return dbus.ObjectPath(request)

    @dbus.service.method(REMOTE_DESKTOP, in_signature="oa{sv}udd", out_signature="")
    def NotifyPointerMotionAbsolute(self, session, notify_options, stream, x, y):
        calls.append({"method": "NotifyPointerMotionAbsolute", "session": session, "stream": stream, "x": x, "y": y})
        live_session(session)

    @dbus.service.method(REMOTE_DESKTOP, in_signature="oa{sv}iu", out_signature="")
    def NotifyPointerButton(self, session, notify_options, button, state):
        calls.append({"method": "NotifyPointerButton", "session": session, "button": button, "state": state})
        live_session(session)

    @dbus.service.method("org.freedesktop.DBus.Properties", in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if interface != REMOTE_DESKTOP or options.remote_desktop_version == 0:
            raise dbus.exceptions.DBusException(interface, name="org.freedesktop.DBus.Error.UnknownInterface")
        if name == "version":
            return dbus.UInt32(options.remote_desktop_version)
        if name == "AvailableDeviceTypes":
            return dbus.UInt32(options.device_types)
        raise dbus.exceptions.DBusException(name, name="org.freedesktop.DBus.Error.UnknownProperty")


def answer_start(request, session):
    if options.start_response == 0 and str(session) in remote_sessions:
        remote_sessions[str(session)]["started"] = True
    respond(request, options.start_response, start_results() if options.start_response == 0 else {})


def close_session(session):
    if str(session) in remote_sessions:
        remote_sessions[str(session)]["closed"] = True


class Sessions(dbus.service.FallbackObject):
    @dbus.service.method(SESSION, in_signature="", out_signature="", rel_path_keyword="path")
    def Close(self, path):
        calls.append({"method": "Close", "session": PATH + "/session" + path})
        close_session(PATH + "/session" + path)


class Portal(Shortcuts, RemoteDesktop):
    @dbus.service.method("org.vornick.MockPortal", in_signature="o", out_signature="")
    def CloseSession(self, session):
        close_session(session)
        message = dbus.lowlevel.SignalMessage(session, SESSION, "Closed")
        message.append(dbus.Dictionary({}, signature="sv"), signature="a{sv}")
        bus.send_message(message)

    @dbus.service.method("org.vornick.MockPortal", in_signature="", out_signature="")
    def ReleaseStart(self):
        global start_released
        start_released = True
        while held_start:
            answer_start(*held_start.pop(0))


portal = Portal(bus, PATH)
sessions = Sessions(bus, PATH + "/session")
name = dbus.service.BusName(SERVICE, bus)
print("ready", flush=True)
GLib.MainLoop().run()
