"""Serves the browser build's folder (build/web/, from scripts/web_dist.py) as a static host for the
game should: GET and HEAD only, each file with its type; NAME.br or NAME.gz in place of NAME when
the browser accepts that encoding (Content-Encoding, and Vary: Accept-Encoding); a strong ETag per
file and encoding, answered with 304 when it still matches; files whose names carry a hash of
their bytes cached for a year as immutable, every other file revalidated on each use (no-cache).

    python3 scripts/web_server.py [--port 8000] [--bind 127.0.0.1] FOLDER

It listens on the loopback address unless told otherwise. Tests and benchmarks start it in their
own process with `serve(folder)`, which also counts what it sent."""

import argparse
import hashlib
import http.server
import os
import re
import socket
import sys
import threading
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".txt": "text/plain; charset=utf-8",
    ".replay": "text/plain; charset=utf-8",
}
# The encodings on offer, best first, with the suffix of their precompressed copies.
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]
VERSIONED = re.compile(r"\.[0-9a-f]{12}\.[a-z]+$")
FOREVER = "public, max-age=31536000, immutable"


def accepted(header):
    """The q-value of each coding named in an Accept-Encoding header ('*' included)."""
    weights = {}
    for part in (header or "").split(","):
        coding, _, params = part.strip().partition(";")
        coding = coding.strip().lower()
        if not coding:
            continue
        q = 1.0
        match = re.search(r"q\s*=\s*([0-9.]+)", params)
        if match:
            try:
                q = float(match.group(1))
            except ValueError:
                q = 0.0
        weights[coding] = q
    return weights


def choose_encoding(header, available):
    """The coding to send, 'identity' for the plain file: the one of `available` (codings with a
    precompressed copy) that the browser likes best, ties going to the smaller copy (the earlier in
    ENCODINGS). A coding the header does not name is refused unless '*' allows it; the plain file
    is sent when nothing else is acceptable, even when the header refuses it too."""
    if not header:
        return "identity"
    weights = accepted(header)
    star = weights.get("*")
    best, best_q = "identity", weights.get("identity", 1.0 if star is None else star)
    for coding, _ in ENCODINGS:
        q = weights.get(coding, star or 0.0)
        if coding in available and q > 0 and q > best_q - 1e-9 and (best == "identity" or q > best_q):
            best, best_q = coding, q
    return best


class Sent:
    """What the server has answered, for the tests and the benchmark: one row per response."""

    def __init__(self):
        self.lock = threading.Lock()
        self.rows = []  # (path, status, encoding, body bytes)

    def add(self, row):
        with self.lock:
            self.rows.append(row)

    def take(self):
        with self.lock:
            rows, self.rows = self.rows, []
        return rows


class Handler(http.server.BaseHTTPRequestHandler):
    server_version = "starwisp"
    protocol_version = "HTTP/1.1"
    root = "."
    sent = None
    etags = {}  # (path, mtime, size) -> tag
    quiet = True

    def log_message(self, fmt, *args):
        if not self.quiet:
            sys.stderr.write("web_server: " + (fmt % args) + "\n")

    def do_GET(self):
        self.answer(with_body=True)

    def do_HEAD(self):
        self.answer(with_body=False)

    def fail(self, status, text):
        body = (text + "\n").encode()
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)
        self.record(status, "identity", len(body))

    def record(self, status, encoding, size):
        if self.sent is not None:
            self.sent.add((urllib.parse.urlsplit(self.path).path, status, encoding, size))

    def resolve(self):
        """The file a request names, or None; never anything outside the served folder."""
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if path.endswith("/"):
            path += "index.html"
        parts = [p for p in path.split("/") if p]
        if any(p.startswith(".") for p in parts):
            return None
        full = os.path.realpath(os.path.join(self.root, *parts))
        root = os.path.realpath(self.root)
        if not full.startswith(root + os.sep) or not os.path.isfile(full):
            return None
        return full

    def etag(self, path, encoding):
        info = os.stat(path)
        key = (path, info.st_mtime_ns, info.st_size)
        tag = self.etags.get(key)
        if tag is None:
            with open(path, "rb") as f:
                tag = hashlib.sha256(f.read()).hexdigest()[:20]
            self.etags[key] = tag
        return f'"{tag}-{encoding}"'

    def answer(self, with_body):
        path = self.resolve()
        if path is None:
            self.fail(404, "not found")
            return
        name = os.path.basename(path)
        kind = TYPES.get(os.path.splitext(name)[1], "application/octet-stream")
        available = {coding for coding, suffix in ENCODINGS if os.path.isfile(path + suffix)}
        encoding = choose_encoding(self.headers.get("Accept-Encoding"), available)
        sent_path = path + dict(ENCODINGS)[encoding] if encoding != "identity" else path
        tag = self.etag(sent_path, encoding)
        not_modified = tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]
        self.send_response(304 if not_modified else 200)
        self.send_header("Content-Type", kind)
        self.send_header("ETag", tag)
        self.send_header("Cache-Control", FOREVER if VERSIONED.search(name) else "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        if available:
            self.send_header("Vary", "Accept-Encoding")
        if not_modified:
            self.send_header("Content-Length", "0")
            self.end_headers()
            self.record(304, encoding, 0)
            return
        with open(sent_path, "rb") as f:
            body = f.read()
        if encoding != "identity":
            self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if with_body:
            self.wfile.write(body)
        self.record(200, encoding, len(body) if with_body else 0)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, *args, **kwargs):
        self.connections = set()
        self.connections_lock = threading.Lock()
        super().__init__(*args, **kwargs)

    def process_request(self, request, client_address):
        with self.connections_lock:
            self.connections.add(request)
        super().process_request(request, client_address)

    def shutdown_request(self, request):
        with self.connections_lock:
            self.connections.discard(request)
        super().shutdown_request(request)

    def close(self):
        """Stops listening and drops the connections kept alive, as a server that goes away does."""
        self.shutdown()
        self.server_close()
        with self.connections_lock:
            for connection in list(self.connections):
                try:
                    connection.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass

    @property
    def url(self):
        return f"http://127.0.0.1:{self.server_address[1]}/"


def make_server(folder, port=0, bind="127.0.0.1", quiet=True):
    handler = type("FolderHandler", (Handler,), {"root": os.path.abspath(folder), "sent": Sent(),
                                                 "etags": {}, "quiet": quiet})
    server = Server((bind, port), handler)
    server.sent = handler.sent
    server.handler = handler
    return server


def serve(folder, port=0):
    """A server of `folder` on 127.0.0.1 in a thread of this process; .url is its address, .sent
    what it answered; .handler.root may be pointed at another folder (a new build) while it runs."""
    server = make_server(folder, port)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--bind", default="127.0.0.1",
                        help="the address to listen on (0.0.0.0: every interface, so anyone on the network can load it)")
    parser.add_argument("folder")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.folder, "index.html")):
        raise SystemExit(f"web_server: no index.html in {args.folder}: run bash scripts/web.sh --build-only")
    server = make_server(args.folder, args.port, args.bind, quiet=False)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
