#!/usr/bin/python3
"""A session-bus stand-in that stalls at one step of the login and greeting.

stand_in_bus.py KIND STALL ADDRESS_FILE COUNT_FILE
  KIND   path:FILE, abstract:NAME or tcp (a free port on 127.0.0.1)
  STALL  login       takes the connection, never answers the login
         hello       logs the client in, never answers Hello
         late-login  logs it in after 550 ms, never answers Hello
         dribble     sends its login answer one byte every 500 ms
         late-hello  logs it in at once, answers Hello after 550 ms, then nothing more
Writes the D-Bus address to ADDRESS_FILE once it listens, and the number of open
connections to COUNT_FILE whenever it changes.
"""
import os
import socket
import struct
import sys
import threading
import time

kind, stall, address_file, count_file = sys.argv[1:5]
lock = threading.Lock()
open_connections = 0


def counted(change):
    global open_connections
    with lock:
        open_connections += change
        with open(count_file + ".new", "w") as f:
            f.write("%d\n" % open_connections)
        os.replace(count_file + ".new", count_file)


def hello_reply():
    """The bus's answer to Hello (serial 1): the unique name ":1.1"."""
    def pad(data):
        return data + b"\0" * (-len(data) % 8)

    def string(code, sig, value):
        return bytes([code, 1]) + sig + b"\0" + struct.pack("<I", len(value)) + value + b"\0"

    fields = [struct.pack("<BB1sxI", 5, 1, b"u", 1),
              string(6, b"s", b":1.1"),
              string(7, b"s", b"org.freedesktop.DBus"),
              bytes([8, 1]) + b"g\0" + b"\1s\0"]
    array = b"".join(pad(f) for f in fields[:-1]) + fields[-1]
    body = struct.pack("<I", 4) + b":1.1\0"
    return pad(b"l\2\1\1" + struct.pack("<III", len(body), 1, len(array)) + array) + body


def serve(conn):
    counted(+1)
    try:
        pending = b""

        def line():
            nonlocal pending
            while b"\r\n" not in pending:
                chunk = conn.recv(4096)
                if not chunk:
                    raise OSError("closed")
                pending += chunk
            text, pending = pending.split(b"\r\n", 1)
            return text

        line()  # the login
        ok = b"OK 0123456789abcdef0123456789abcdef\r\n"
        if stall == "late-login":
            time.sleep(0.55)
            conn.sendall(ok)
        elif stall == "dribble":
            for byte in ok:
                time.sleep(0.5)
                conn.sendall(bytes([byte]))
        elif stall in ("hello", "late-hello"):
            conn.sendall(ok)
            while line().startswith(b"NEGOTIATE_UNIX_FD"):
                conn.sendall(b"AGREE_UNIX_FD\r\n")
            # BEGIN: the Hello follows
            if stall == "late-hello":
                time.sleep(0.55)
                conn.sendall(hello_reply())
        while conn.recv(4096):
            pass
    except OSError:
        pass
    finally:
        conn.close()
        counted(-1)


if kind == "tcp":
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.bind(("127.0.0.1", 0))
    address = "tcp:host=127.0.0.1,port=%d" % server.getsockname()[1]
else:
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    how, name = kind.split(":", 1)
    if how == "abstract":
        server.bind("\0" + name)
    else:
        server.bind(name)
    address = "unix:%s=%s" % (how, name)
server.listen(16)
counted(0)
with open(address_file + ".new", "w") as f:
    f.write(address + "\n")
os.replace(address_file + ".new", address_file)
while True:
    client, _ = server.accept()
    threading.Thread(target=serve, args=(client,), daemon=True).start()
