#!/usr/bin/env python3
"""Loopback HTTPS server for the engine's HTTP tests.

Serves the files below --root over HTTPS on 127.0.0.1, answering byte ranges.
Everything it needs is made at start-up in --dir with the openssl command: a
throwaway test CA, a second CA that signed nothing the server uses, a server
certificate for 127.0.0.1 and one for another host name. Nothing is kept.

The first path segment picks the behaviour, the rest names the file:
  files/     ranges as asked ("bytes a-b/total")
  nototal/   ranges without the total length ("bytes a-b/*")
  error500/  status 500 with a short text page
  slow/      a range not starting at 0 gets its headers, then no body until the
             client goes away (announced with a line "SLOW <path>")
  stall/     no answer at all until the client goes away
  long/      one byte more than the range asked for
  short/     a consistent reply for one byte less than asked
  shifted/   the range one byte further on than asked
  full/      the whole file with status 200, range ignored
  cut/       the connection closes halfway through the body

A POST to "post/<name>" keeps the body it carries as "posted/<name>" below
--root and answers the file <name> whole (status 200); a missing file is a 404.

Every request is logged on stdout as "GET <path> <Range header>" or
"POST <path> <body length>", the POST line once its body is kept. The first
line printed is "PORT <port> <wrong-name port>". The server ends when its
standard input closes (the test that started it went away) or after --lifetime
seconds.
"""

import argparse
import http.server
import os
import select
import socketserver
import ssl
import subprocess
import sys
import threading
import urllib.parse

MODES = ("files", "nototal", "error500", "slow", "stall", "long", "short", "shifted", "full", "cut")


def run_openssl(*args, cwd):
    subprocess.run(("openssl",) + args, cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_ca(folder, name):
    run_openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                "-keyout", name + ".key", "-out", name + ".pem", "-days", "2", "-subj", "/CN=" + name,
                "-addext", "basicConstraints=critical,CA:TRUE",
                "-addext", "keyUsage=critical,keyCertSign,cRLSign", cwd=folder)


def make_server_cert(folder, name, ca, alt_name):
    run_openssl("req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                "-keyout", name + ".key", "-out", name + ".csr", "-subj", "/CN=" + name, cwd=folder)
    with open(os.path.join(folder, name + ".ext"), "w") as ext:
        ext.write("subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n" % alt_name)
    run_openssl("x509", "-req", "-in", name + ".csr", "-CA", ca + ".pem", "-CAkey", ca + ".key",
                "-CAcreateserial", "-out", name + ".pem", "-days", "2", "-extfile", name + ".ext", cwd=folder)


def make_certificates(folder):
    make_ca(folder, "ca")
    make_ca(folder, "other_ca")
    make_server_cert(folder, "server", "ca", "IP:127.0.0.1")
    make_server_cert(folder, "wrong_name", "ca", "DNS:wrong-name.invalid")


LOG_LOCK = threading.Lock()


def log(line):
    with LOG_LOCK:
        sys.stdout.write(line + "\n")
        sys.stdout.flush()


def parse_range(header, total):
    """(first, last) of a "bytes=a-b" header, clamped to the file; None when absent or unsatisfiable."""
    if not header or not header.startswith("bytes="):
        return None
    first_text, _, last_text = header[len("bytes="):].partition("-")
    if not first_text.isdigit():
        return None
    first = int(first_text)
    last = int(last_text) if last_text.isdigit() else total - 1
    if first >= total or last < first:
        return None
    return first, min(last, total - 1)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def wait_for_client_to_leave(self):
        # Bounded: a test that forgets to cancel still ends.
        self.connection.settimeout(None)
        select.select([self.connection], [], [], 20)

    def send(self, status, headers, body):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path = urllib.parse.unquote(self.path.split("?", 1)[0]).lstrip("/")
        range_header = self.headers.get("Range")
        log("GET /%s %s" % (path, range_header))
        mode, _, name = path.partition("/")
        if mode == "stall":
            self.wait_for_client_to_leave()
            return
        if mode == "error500":
            self.send(500, [("Content-Type", "text/plain")], b"server error\n")
            return
        root = os.path.realpath(self.server.root)
        file_path = os.path.realpath(os.path.join(root, name))
        if mode not in MODES or not file_path.startswith(root + os.sep) or not os.path.isfile(file_path):
            self.send(404, [("Content-Type", "text/html")], b"<html>not found</html>")
            return
        with open(file_path, "rb") as f:
            data = f.read()
        total = len(data)
        if mode == "full":
            self.send(200, [], data)
            return
        asked = parse_range(range_header, total)
        if asked is None:
            self.send(416, [("Content-Range", "bytes */%d" % total)], b"")
            return
        first, last = asked
        if mode == "short" and last > first:
            last -= 1
        if mode == "shifted":
            first, last = first + 1, min(last + 1, total - 1)
        body = data[first:last + 1]
        total_text = "*" if mode == "nototal" else str(total)
        headers = [("Content-Range", "bytes %d-%d/%s" % (first, last, total_text)),
                   ("Content-Type", "application/octet-stream")]
        if mode == "long":
            body = data[first:last + 2] if last + 1 < total else body + b"\0"
        if mode == "slow" and first > 0:
            self.send_response(206)
            for header in headers:
                self.send_header(*header)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.flush()
            log("SLOW /%s" % path)
            self.wait_for_client_to_leave()
            return
        if mode == "cut":
            self.send_response(206)
            for header in headers:
                self.send_header(*header)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body[:len(body) // 2])
            self.wfile.flush()
            self.close_connection = True
            return
        self.send(206, headers, body)


    def do_POST(self):
        path = urllib.parse.unquote(self.path.split("?", 1)[0]).lstrip("/")
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length > 0 else b""
        mode, _, name = path.partition("/")
        root = os.path.realpath(self.server.root)
        kept_path = os.path.realpath(os.path.join(root, "posted", name))
        reply_path = os.path.realpath(os.path.join(root, name))
        if mode != "post" or not kept_path.startswith(root + os.sep) or not reply_path.startswith(root + os.sep):
            log("POST /%s %d" % (path, len(body)))
            self.send(404, [("Content-Type", "text/html")], b"<html>not found</html>")
            return
        os.makedirs(os.path.dirname(kept_path), exist_ok=True)
        with open(kept_path, "wb") as kept:
            kept.write(body)
        log("POST /%s %d" % (path, len(body)))
        if not os.path.isfile(reply_path):
            self.send(404, [("Content-Type", "text/html")], b"<html>not found</html>")
            return
        with open(reply_path, "rb") as f:
            self.send(200, [("Content-Type", "application/json")], f.read())


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True

    def __init__(self, address, context, root):
        super().__init__(address, Handler)
        self.context = context
        self.root = root

    def finish_request(self, request, client_address):
        # The handshake runs on the connection's own thread, so one client that
        # refuses the certificate never holds up the others.
        request.settimeout(20)
        try:
            connection = self.context.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError):
            request.close()
            return
        try:
            self.RequestHandlerClass(connection, client_address, self)
        except (ssl.SSLError, OSError):
            pass

    def handle_error(self, request, client_address):
        pass


def serve(folder, name, root):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(folder, name + ".pem"), os.path.join(folder, name + ".key"))
    server = Server(("127.0.0.1", 0), context, root)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True, help="folder for the throwaway certificates")
    parser.add_argument("--root", required=True, help="folder of the served files")
    parser.add_argument("--lifetime", type=float, default=300)
    options = parser.parse_args()
    make_certificates(options.dir)
    port = serve(options.dir, "server", options.root)
    wrong_name_port = serve(options.dir, "wrong_name", options.root)
    log("PORT %d %d" % (port, wrong_name_port))
    stdin_closed = threading.Event()

    def watch_stdin():
        sys.stdin.read()
        stdin_closed.set()

    threading.Thread(target=watch_stdin, daemon=True).start()
    stdin_closed.wait(options.lifetime)
    os._exit(0)


if __name__ == "__main__":
    main()
