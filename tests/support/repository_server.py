#!/usr/bin/python3
"""Serves a folder over HTTP on 127.0.0.1 for the installer's tests.

Usage:  /usr/bin/python3 repository_server.py FOLDER [--cut SUFFIX]

Prints the port it listens on (chosen by the system) as the first line of
standard output and serves until standard input closes, so that it ends with
the test that started it. With --cut, files whose path ends in SUFFIX are sent
with their whole length announced but only half of their bytes, as a
connection that breaks off does.
"""

import functools
import http.server
import os
import sys
import threading


class Handler(http.server.SimpleHTTPRequestHandler):
    cut = None

    def log_message(self, *args):
        pass

    def do_GET(self):
        path = self.translate_path(self.path)
        if self.cut and path.endswith(self.cut) and os.path.isfile(path):
            with open(path, "rb") as f:
                data = f.read()
            self.send_response(200)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data[: len(data) // 2])
            self.wfile.flush()
            self.close_connection = True
            return
        super().do_GET()


def main():
    folder = sys.argv[1]
    if "--cut" in sys.argv:
        Handler.cut = sys.argv[sys.argv.index("--cut") + 1]
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(Handler, directory=folder))
    print(server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdin.read()
    server.shutdown()


main()
