#!/usr/bin/env python3
"""Serves the web build's page to a phone or a test browser, with live reload of materials.

    /            the page folder (build/web/page: index.html, showcase.js, .wasm, .data)
    /assets/...  the checkout's assets folder, read at each request, so an edited file is served
                 as it is now
    /events      Server-Sent Events: when a file under <assets>/haptics/ is written, created or
                 moved in, an event whose data is {"path": "haptics/NAME.json"} (relative to
                 the assets folder), within a second

Python's standard library only. The page never needs more than GET; anything else is refused.
"""

import argparse
import gzip
import http.server
import json
import mimetypes
import os
import queue
import socketserver
import sys
import threading
import time
import urllib.parse

# How often the haptics folder is looked at (s): well inside the second a change may take.
POLL_SECONDS = 0.2
# A comment line to each event stream this often (s), so a phone's browser and any proxy keep a
# quiet connection open.
HEARTBEAT_SECONDS = 15.0
# Files of the page are compressed when the browser takes gzip; larger ones than this are
# compressed once per version of the file, smaller ones sent as they are.
COMPRESS_FROM_BYTES = 1024

mimetypes.add_type("application/wasm", ".wasm")
mimetypes.add_type("text/javascript", ".js")
mimetypes.add_type("application/json", ".json")
mimetypes.add_type("application/octet-stream", ".data")


def file_under(root, relative):
    """The file `relative` (URL path, already unquoted) names under `root`, or None when it
    leaves root (.., a link out of it) or is no regular file."""
    parts = [part for part in relative.split("/") if part not in ("", ".")]
    if any(part == ".." or "\0" in part for part in parts):
        return None
    candidate = os.path.realpath(os.path.join(root, *parts))
    real_root = os.path.realpath(root)
    if os.path.commonpath([candidate, real_root]) != real_root:
        return None
    return candidate if os.path.isfile(candidate) else None


class HapticsWatcher:
    """Looks at every material (*.json) under <assets>/haptics each POLL_SECONDS and tells each
    subscriber the paths (relative to assets, '/'-separated) of those that appeared or whose
    file, size or time changed. A file seen mid-write is told again when its writing ends, as
    its time changes. Hidden files (an editor's temporary copies) are not materials."""

    def __init__(self, assets):
        self._assets = assets
        self._folder = os.path.join(assets, "haptics")
        self._lock = threading.Lock()
        self._subscribers = []
        self._seen = self._snapshot()
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def _snapshot(self):
        seen = {}
        for directory, _, files in os.walk(self._folder):
            for name in files:
                if name.startswith(".") or not name.endswith(".json"):
                    continue
                path = os.path.join(directory, name)
                try:
                    status = os.stat(path)
                except OSError:
                    continue  # removed between the listing and the look
                relative = os.path.relpath(path, self._assets).replace(os.sep, "/")
                seen[relative] = (status.st_ino, status.st_mtime_ns, status.st_size)
        return seen

    def _run(self):
        while True:
            time.sleep(POLL_SECONDS)
            now = self._snapshot()
            changed = sorted(path for path, stamp in now.items() if self._seen.get(path) != stamp)
            self._seen = now
            if changed:
                with self._lock:
                    for subscriber in self._subscribers:
                        for path in changed:
                            subscriber.put(path)

    def subscribe(self):
        mailbox = queue.Queue()
        with self._lock:
            self._subscribers.append(mailbox)
        return mailbox

    def unsubscribe(self, mailbox):
        with self._lock:
            self._subscribers.remove(mailbox)


class Handler(http.server.BaseHTTPRequestHandler):
    server_version = "VornikWeb/1"
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        if self.server.verbose:
            sys.stderr.write("web: %s %s\n" % (self.address_string(), format % args))

    def do_GET(self):
        self._serve(head=False)

    def do_HEAD(self):
        self._serve(head=True)

    def _serve(self, head):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if path == "/events":
            if head:
                self._plain(405, "the event stream takes GET")
                return
            self._events()
            return
        if path.startswith("/assets/"):
            file = file_under(self.server.assets, path[len("/assets/") :])
            compress = False
        else:
            if path.endswith("/"):
                path += "index.html"
            file = file_under(self.server.page, path)
            compress = True
        if file is None:
            self._plain(404, "no such file: " + path)
            return
        self._file(file, compress, head)

    def _plain(self, status, text):
        body = (text + "\n").encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def _file(self, file, compress, head):
        try:
            with open(file, "rb") as stream:
                body = stream.read()
                stamp = os.fstat(stream.fileno()).st_mtime_ns
        except OSError as error:
            self._plain(404, "cannot read %s: %s" % (os.path.basename(file), error.strerror))
            return
        encoding = None
        accepts = self.headers.get("Accept-Encoding", "")
        if compress and len(body) >= COMPRESS_FROM_BYTES and "gzip" in accepts:
            body = self.server.compressed(file, stamp, body)
            encoding = "gzip"
        content_type = mimetypes.guess_type(file)[0] or "application/octet-stream"
        self.send_response(200)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        # Every request sees the file as it is now: a rebuilt page or an edited asset.
        self.send_header("Cache-Control", "no-cache")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        if not head:
            self.wfile.write(body)

    def _events(self):
        mailbox = self.server.watcher.subscribe()
        try:
            self.send_response(200)
            self.send_header("Content-Type", "text/event-stream")
            self.send_header("Cache-Control", "no-cache")
            self.send_header("Connection", "keep-alive")
            self.end_headers()
            # A dropped stream is opened again by the browser after a second.
            self.wfile.write(b"retry: 1000\n\n")
            self.wfile.flush()
            while not self.server.stopping.is_set():
                try:
                    path = mailbox.get(timeout=HEARTBEAT_SECONDS)
                except queue.Empty:
                    self.wfile.write(b": still here\n\n")
                else:
                    data = json.dumps({"path": path})
                    self.wfile.write(("data: %s\n\n" % data).encode("utf-8"))
                self.wfile.flush()
        except (BrokenPipeError, ConnectionResetError):
            pass  # the page went away
        finally:
            self.server.watcher.unsubscribe(mailbox)
            self.close_connection = True


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, address, page, assets, verbose):
        super().__init__(address, Handler)
        self.page = page
        self.assets = assets
        self.verbose = verbose
        self.watcher = HapticsWatcher(assets)
        self.stopping = threading.Event()
        self._compressed = {}
        self._compressed_lock = threading.Lock()

    def compressed(self, file, stamp, body):
        with self._compressed_lock:
            cached = self._compressed.get(file)
            if cached and cached[0] == stamp:
                return cached[1]
        packed = gzip.compress(body, compresslevel=6, mtime=0)
        with self._compressed_lock:
            self._compressed[file] = (stamp, packed)
        return packed


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(
        description="Serve the web build's page, /assets/ live from the checkout and /events "
        "for reloading materials.")
    parser.add_argument("--page", default=os.path.join(root, "build", "web", "page"),
                        help="the page folder (default build/web/page)")
    parser.add_argument("--assets", default=os.path.join(root, "assets"),
                        help="the assets folder served at /assets/ and watched (default assets/)")
    parser.add_argument("--host", default="0.0.0.0",
                        help="address to listen on (default all, so a phone on the network can "
                        "reach it; 127.0.0.1 for this machine only)")
    parser.add_argument("--port", type=int, default=8080,
                        help="port (default 8080; 0 picks a free one)")
    parser.add_argument("--verbose", action="store_true", help="log every request")
    options = parser.parse_args(argv)
    for label, folder in (("page", options.page), ("assets", options.assets)):
        if not os.path.isdir(folder):
            print("web: no %s folder at %s" % (label, folder), file=sys.stderr)
            return 2
    if not os.path.isfile(os.path.join(options.page, "index.html")):
        print("web: %s has no index.html: build the page first (scripts/web --build)"
              % options.page, file=sys.stderr)
        return 2
    try:
        server = Server((options.host, options.port), options.page, options.assets,
                        options.verbose)
    except OSError as error:
        print("web: cannot listen on %s:%d: %s" % (options.host, options.port, error.strerror),
              file=sys.stderr)
        return 1
    # The line a caller reads to learn the port when it asked for any.
    print("web: serving on http://%s:%d/" % server.server_address[:2], flush=True)
    try:
        server.serve_forever(poll_interval=0.25)
    except KeyboardInterrupt:
        pass
    finally:
        server.stopping.set()
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
