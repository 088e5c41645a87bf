#!/usr/bin/python3
"""Asks a window to close the way a window manager does: a WM_PROTOCOLS
client message carrying WM_DELETE_WINDOW. Usage: send_close.py WINDOW_ID"""

import sys

from Xlib import X, display
from Xlib.protocol import event


def send_close(window_id):
    connection = display.Display()
    window = connection.create_resource_object("window", window_id)
    protocols = connection.intern_atom("WM_PROTOCOLS")
    delete_window = connection.intern_atom("WM_DELETE_WINDOW")
    message = event.ClientMessage(
        window=window,
        client_type=protocols,
        data=(32, [delete_window, X.CurrentTime, 0, 0, 0]),
    )
    window.send_event(message, event_mask=X.NoEventMask)
    connection.sync()
    connection.close()


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: send_close.py WINDOW_ID\n")
        return 2
    send_close(int(sys.argv[1], 0))
    return 0


if __name__ == "__main__":
    sys.exit(main())
