"""A desktop notification service for the tests: owns
org.freedesktop.Notifications on the session bus it is started on and writes
the summary and body of each notification, one line each, to the file named
by its argument. Needs python3-dbus and python3-gi."""
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"


class Notifications(dbus.service.Object):
    def __init__(self, bus, out_path):
        self.out_path = out_path
        self.next_id = 1
        dbus.service.Object.__init__(self, dbus.service.BusName(NAME, bus), PATH)

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        with open(self.out_path, "a", encoding="utf-8") as f:
            f.write("%s|%s\n" % (summary, body))
        self.next_id += 1
        return self.next_id - 1

    @dbus.service.method(NAME, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return ["body"]

    @dbus.service.method(NAME, in_signature="u", out_signature="")
    def CloseNotification(self, notification_id):
        pass

    @dbus.service.method(NAME, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ("test-notifications", "varnholm", "1", "1.2")


def main():
    DBusGMainLoop(set_as_default=True)
    service = Notifications(dbus.SessionBus(), sys.argv[1])
    with open(sys.argv[1] + ".ready", "w") as f:
        f.write("ready\n")
    GLib.MainLoop().run()
    del service


if __name__ == "__main__":
    main()
