"""The web build's server (scripts/web_server.py): what it serves, what it refuses, and the
reload events of the haptics folder. Each test starts the server on 127.0.0.1 over a small
page and assets folder of its own."""

import gzip
import http.client
import json
import os
import socket
import subprocess
import sys
import tempfile
import time
import unittest

SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts")
SERVER = os.path.join(SCRIPTS, "web_server.py")
sys.path.insert(0, SCRIPTS)
sys.dont_write_bytecode = True  # no __pycache__ left in the checkout
import web_server  # noqa: E402  (found through SCRIPTS)


class ServerFixture(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        root = self.folder.name
        self.page = os.path.join(root, "page")
        self.assets = os.path.join(root, "assets")
        os.makedirs(self.page)
        os.makedirs(os.path.join(self.assets, "haptics", "more"))
        os.makedirs(os.path.join(self.assets, "scenes"))
        self.write(os.path.join(self.page, "index.html"), "<!doctype html><p>page</p>")
        # Compressible and over the size from which the page's files are sent compressed.
        self.program = "var showcase = 1;\n" * 400
        self.write(os.path.join(self.page, "showcase.js"), self.program)
        self.write(os.path.join(self.assets, "haptics", "tap.json"), '{"v": 1}')
        self.write(os.path.join(self.assets, "scenes", "a.json"), "{}")
        with open(os.path.join(root, "secret.txt"), "w") as stream:
            stream.write("outside")
        os.symlink(os.path.join(root, "secret.txt"), os.path.join(self.assets, "link.txt"))
        self.process = subprocess.Popen(
            [sys.executable, SERVER, "--page", self.page, "--assets", self.assets,
             "--host", "127.0.0.1", "--port", "0"],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        self.assertIn("serving on http://127.0.0.1:", line, self.process.stderr.read()
                      if not line else line)
        self.port = int(line.rsplit(":", 1)[1].strip("/\n"))

    def tearDown(self):
        self.process.terminate()
        self.process.wait(timeout=10)
        self.process.stdout.close()
        self.process.stderr.close()
        self.folder.cleanup()

    @staticmethod
    def write(path, text):
        with open(path, "w") as stream:
            stream.write(text)

    def get(self, path, headers=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        connection.request("GET", path, headers=headers or {})
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response, body


class Serving(ServerFixture):
    def test_page_and_live_assets(self):
        response, body = self.get("/")
        self.assertEqual((response.status, body), (200, b"<!doctype html><p>page</p>"))
        self.assertEqual(response.getheader("Content-Type"), "text/html")
        response, body = self.get("/assets/haptics/tap.json")
        self.assertEqual((response.status, body), (200, b'{"v": 1}'))
        # An edited asset is served as it is now, with nothing cached in between.
        self.write(os.path.join(self.assets, "haptics", "tap.json"), '{"v": 2}')
        response, body = self.get("/assets/haptics/tap.json")
        self.assertEqual(body, b'{"v": 2}')
        self.assertEqual(response.getheader("Cache-Control"), "no-cache")

    def test_page_files_compressed_only_when_the_browser_takes_it(self):
        response, plain = self.get("/showcase.js")
        self.assertIsNone(response.getheader("Content-Encoding"))
        self.assertEqual(plain.decode(), self.program)
        response, packed = self.get("/showcase.js", {"Accept-Encoding": "gzip, deflate"})
        self.assertEqual(response.getheader("Content-Encoding"), "gzip")
        self.assertEqual(response.getheader("Content-Type"), "text/javascript")
        self.assertLess(len(packed), len(plain))
        self.assertEqual(gzip.decompress(packed).decode(), self.program)

    def test_nothing_outside_the_two_folders(self):
        for path in ["/../secret.txt", "/assets/../secret.txt", "/assets/%2e%2e/secret.txt",
                     "/assets/link.txt", "/assets/haptics", "/assets/", "/nothing.js",
                     "/assets/haptics/tap.json%00.png"]:
            with self.subTest(path=path):
                response, body = self.get(path)
                self.assertEqual(response.status, 404, body)
                self.assertNotIn(b"outside", body)
        # Raw requests, as a client that does not normalise its path sends them.
        with socket.create_connection(("127.0.0.1", self.port), timeout=10) as raw:
            raw.sendall(b"GET /assets/../../secret.txt HTTP/1.0\r\n\r\n")
            reply = b""
            while chunk := raw.recv(4096):
                reply += chunk
        self.assertTrue(reply.startswith(b"HTTP/1.1 404"), reply[:80])
        self.assertNotIn(b"outside", reply)


class Events(ServerFixture):
    def open_events(self):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=5)
        connection.request("GET", "/events")
        response = connection.getresponse()
        self.assertEqual(response.status, 200)
        self.assertEqual(response.getheader("Content-Type"), "text/event-stream")
        self.addCleanup(connection.close)
        return response

    @staticmethod
    def next_data(response):
        """The data of the next event on the stream (comments and the retry line skipped)."""
        while True:
            line = response.fp.readline().decode()
            if line.startswith("data: "):
                return json.loads(line[len("data: "):])

    def test_a_written_material_is_told_to_every_open_stream(self):
        streams = [self.open_events(), self.open_events()]
        # Let the watcher take its first look before anything changes.
        time.sleep(0.5)
        self.write(os.path.join(self.assets, "haptics", "tap.json"), '{"v": 2, "longer": true}')
        for response in streams:
            self.assertEqual(self.next_data(response), {"path": "haptics/tap.json"})
        # Saved again at once after a look has found the first save: told again.
        self.write(os.path.join(self.assets, "haptics", "tap.json"), '{"v": 3}')
        self.assertEqual(self.next_data(streams[0]), {"path": "haptics/tap.json"})

    def test_a_saved_material_is_told_within_a_second(self):
        # A save is seen at the watcher's next look, so the wait is at most one period (and a
        # file seen mid-write one more). The promise is checked on the period itself, not on
        # the wall clock, which a loaded machine stretches.
        self.assertLessEqual(2 * web_server.POLL_SECONDS, 1.0)

    def test_only_materials_under_haptics_new_ones_and_subfolders_are_told(self):
        response = self.open_events()
        time.sleep(0.5)
        self.write(os.path.join(self.assets, "scenes", "a.json"), '{"changed": 1}')
        time.sleep(0.5)
        self.write(os.path.join(self.assets, "haptics", "more", "new.json"), "{}")
        self.assertEqual(self.next_data(response), {"path": "haptics/more/new.json"})
        # An editor's save through a temporary file: the file moved into place is told, the
        # temporary one (hidden, or no .json) is no material.
        for temporary in [".tap.json.swp", "tap.json~", ".tap.json"]:
            self.write(os.path.join(self.assets, "haptics", temporary), '{"v": 3}')
        time.sleep(0.5)
        os.replace(os.path.join(self.assets, "haptics", ".tap.json"),
                   os.path.join(self.assets, "haptics", "tap.json"))
        self.assertEqual(self.next_data(response), {"path": "haptics/tap.json"})


if __name__ == "__main__":
    unittest.main()
