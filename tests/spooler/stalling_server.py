"""A print server that never finishes an answer, on 127.0.0.1, for the spooler tests.

Usage: stalling_server.py MODE PORT_FILE
  silent   takes connections and says nothing (with CUPS_ENCRYPTION=Required, the
           client waits for the server's part of the encryption handshake)
  trickle  starts an answer and sends one byte of it every 0.1 s, never ending it
The port it listens on goes to PORT_FILE; a line is added to PORT_FILE.connections for
each connection it takes, so that a test knows the client is waiting. It stops by
itself after a minute.
"""
import socket
import sys
import threading
import time

LIFETIME = 60
mode, port_file = sys.argv[1], sys.argv[2]


def read_request(connection):
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = connection.recv(4096)
        if not chunk:
            return False
        data += chunk
    return True


def serve(connection):
    with connection:
        try:
            if mode == "trickle" and read_request(connection):
                connection.sendall(b"HTTP/1.1 200 OK\r\nX-Trickle: ")
                for _ in range(LIFETIME * 10):
                    connection.sendall(b"a")
                    time.sleep(0.1)
            time.sleep(LIFETIME)
        except OSError:
            pass  # the client went away


server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(16)
server.settimeout(1)
with open(port_file, "w") as out:
    out.write(str(server.getsockname()[1]))
end = time.monotonic() + LIFETIME
while time.monotonic() < end:
    try:
        connection, _ = server.accept()
    except socket.timeout:
        continue
    with open(port_file + ".connections", "a") as connections:
        connections.write("taken\n")
    threading.Thread(target=serve, args=(connection,), daemon=True).start()
