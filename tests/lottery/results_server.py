#!/usr/bin/python3
"""A results server on loopback for the download tests: it serves the spreadsheets of a folder and
answers as a real server may go wrong.

    GET /xlsx/NAME            the file NAME of the folder, as a spreadsheet
    GET /slow/NAME?pause=MS   the same in eight pieces, MS milliseconds apart
    GET /redirect?to=PATH     302 to PATH
    GET /page                 200 with an HTML page (what a portal gives instead of the file)
    GET /silent               accepts the request and never answers
    GET /huge                 announces 100 MB, sends a few bytes, then nothing
    anything else             404

Run as a program it prints "PORT <number>" once it listens (on a free port of 127.0.0.1), then
"GET <path>" as each request arrives, and serves until its input ends; with --tls it serves HTTPS
with the certificate and key given:
    /usr/bin/python3 results_server.py FOLDER [--tls CERTIFICATE KEY]
"""

import os
import ssl
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

XLSX_TYPE = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"
PAGE = (b"<!DOCTYPE html>\n<html lang=\"pt-BR\"><head><title>Loterias</title></head>"
        b"<body><p>Resultados</p></body></html>\n")


def make_handler(folder):
    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def send_body(self, status, kind, body):
            self.send_response(status)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def file(self, name):
            path = os.path.join(folder, os.path.basename(name))
            if not name or not os.path.isfile(path):
                return None
            with open(path, "rb") as handle:
                return handle.read()

        def do_GET(self):
            self.server.announce("GET " + self.path)
            url = urllib.parse.urlsplit(self.path)
            query = urllib.parse.parse_qs(url.query)
            if url.path.startswith("/xlsx/"):
                body = self.file(url.path[len("/xlsx/"):])
                if body is not None:
                    return self.send_body(200, XLSX_TYPE, body)
            elif url.path.startswith("/slow/"):
                body = self.file(url.path[len("/slow/"):])
                if body is not None:
                    pause = int(query.get("pause", ["200"])[0]) / 1000
                    self.send_response(200)
                    self.send_header("Content-Type", XLSX_TYPE)
                    self.send_header("Content-Length", str(len(body)))
                    self.end_headers()
                    step = len(body) // 8 + 1
                    for at in range(0, len(body), step):
                        self.wfile.write(body[at:at + step])
                        self.wfile.flush()
                        time.sleep(pause)
                    return None
            elif url.path == "/redirect":
                self.send_response(302)
                self.send_header("Location", query.get("to", ["/"])[0])
                self.send_header("Content-Length", "0")
                self.end_headers()
                return None
            elif url.path == "/page":
                return self.send_body(200, "text/html; charset=utf-8", PAGE)
            elif url.path == "/huge":
                self.send_response(200)
                self.send_header("Content-Type", XLSX_TYPE)
                self.send_header("Content-Length", str(100 << 20))
                self.end_headers()
                self.wfile.write(b"PK\x03\x04")
                self.wfile.flush()
                self.server.stopping.wait()
                return None
            elif url.path == "/silent":
                self.server.stopping.wait()
                return None
            self.send_error(404, "File not found")
            return None

    return Handler


class Server(ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, address, handler, announcing):
        super().__init__(address, handler)
        # Set when the server stops: the answers held back (/silent, /huge) end with it.
        self.stopping = threading.Event()
        self.announcing = announcing
        self.lock = threading.Lock()

    def announce(self, line):
        if self.announcing:
            with self.lock:
                print(line, flush=True)

    def shutdown(self):
        self.stopping.set()
        super().shutdown()


def serve(folder, tls=None, announcing=False):
    """Starts serving folder in a thread of its own, over HTTPS when tls is (certificate, key);
    returns the server (its port is server.server_address[1]; server.shutdown() stops it). When
    announcing, each request is printed as it arrives."""
    server = Server(("127.0.0.1", 0), make_handler(folder), announcing)
    if tls:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(*tls)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    tls = tuple(sys.argv[3:5]) if sys.argv[2:3] == ["--tls"] else None
    server = serve(sys.argv[1], tls, announcing=True)
    server.announce("PORT %d" % server.server_address[1])
    # Serves until the test that started it closes its end of the input, or ends.
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
