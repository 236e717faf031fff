#!/usr/bin/env python3
"""The browser build's end-to-end test: builds the web version (scripts/web.sh --build-only; the
libraries stay cached in build/web-prefix), serves it on a free loopback port, and drives
headless Chromium through its DevTools protocol with touches: taps PLAY, holds the screen long
enough to clear the first stage in one jump and lets go, then checks the console log, the save
and a screenshot; reloads the page and checks that the gold is still there. Prints the figures
of the README (download size, time to the start menu, frames per second).

Skips, saying so, when emscripten or Chromium is not installed. Every wait is bounded and in
real time: the game runs on the browser's own clock.

usage: browser_test.py [--skip-build]
"""
import base64
import gzip
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
SITE = ROOT / "build" / "web" / "site"
GAME_SERVER = ROOT / "build" / "debug" / "server" / "skyleap-server"
WIDTH, HEIGHT = 405, 720
# Two seconds of charge carry the first stage's jump to its flagged last roof and holding longer
# adds nothing, so the real-time hold needs no precise timing; twice that leaves room for slow
# frames (each counts at most 0.1 s of game time).
HOLD_SECONDS = 4.0
# Pictures of the same menu, natively and in the browser, differ by less than this per colour
# channel on average (smoothing and colour rounding); the play field under them differs by far more.
SAME_PICTURE = 20
SAVES = "/data/skyleap/preferences.json"
# Stage 1's buildings are laid out at random: one full jump lands on the last roof of most
# layouts, and beyond the shorter ones. Each seed gives the same layout every time (in the
# browser and natively, each with its own library's random distributions), so the first seed
# whose layout it clears is the same on every run of a build.
SEEDS = (1, 2, 3, 5, 7, 8, 11, 13)
# From the release to the saved gold takes about two seconds of flight and landing.
CLEAR_SECONDS = 20


def log(text):
    print(f"web test: {text}", flush=True)


class Browser:
    """Headless Chromium on its DevTools pipe (file descriptors 3 and 4): one page, its
    console lines collected as they come."""

    def __init__(self, executable, profile):
        to_browser_read, self._write = os.pipe()
        self._read, from_browser_write = os.pipe()
        flags = ["--headless", "--remote-debugging-pipe", f"--user-data-dir={profile}",
                 "--no-first-run", "--no-default-browser-check", "--mute-audio",
                 "--autoplay-policy=no-user-gesture-required", f"--window-size={WIDTH},{HEIGHT}",
                 "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-gpu-sandbox"]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        self.process = subprocess.Popen(
            [executable, *flags, "about:blank"], stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            pass_fds=(3, 4), preexec_fn=lambda: (os.dup2(to_browser_read, 3),
                                                 os.dup2(from_browser_write, 4)))
        os.close(to_browser_read)
        os.close(from_browser_write)
        self._buffer = b""
        self._next_id = 0
        self.console = []
        self.session = None

    def close(self):
        try:
            self.call("Browser.close", session=False, timeout=10)
        except Exception:  # a browser that is already gone
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._write)
        os.close(self._read)

    def _receive(self, deadline):
        while b"\0" not in self._buffer:
            if time.monotonic() > deadline:
                raise TimeoutError("Chromium did not answer in time")
            import select
            ready, _, _ = select.select([self._read], [], [], 0.2)
            if ready:
                chunk = os.read(self._read, 1 << 20)
                if not chunk:
                    raise RuntimeError("Chromium closed its DevTools pipe")
                self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def _handle_event(self, message):
        if message.get("method") == "Runtime.consoleAPICalled":
            args = message["params"]["args"]
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
        elif message.get("method") == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            self.console.append("exception: " + details.get("exception", {}).get("description", details.get("text", "")))

    def call(self, method, params=None, session=True, timeout=60):
        self._next_id += 1
        request = {"id": self._next_id, "method": method, "params": params or {}}
        if session and self.session:
            request["sessionId"] = self.session
        os.write(self._write, json.dumps(request).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            message = self._receive(deadline)
            if message.get("id") == self._next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            self._handle_event(message)

    def pump(self, seconds):
        """Takes in events for that long (the page runs meanwhile)."""
        deadline = time.monotonic() + seconds
        while True:
            try:
                self._handle_event(self._receive(deadline))
            except TimeoutError:
                return

    def open_page(self):
        target = self.call("Target.createTarget", {"url": "about:blank"}, session=False)
        attached = self.call("Target.attachToTarget", {"targetId": target["targetId"], "flatten": True},
                             session=False)
        self.session = attached["sessionId"]
        self.call("Runtime.enable")
        self.call("Page.enable")
        self.set_pixel_ratio(1)
        self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})

    def set_pixel_ratio(self, ratio):
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": ratio, "mobile": True})

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        if "exceptionDetails" in result:
            return None
        return result["result"].get("value")

    def wait_for(self, what, test, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            value = test()
            if value:
                return value
            self.pump(0.25)
        raise AssertionError(f"timed out after {timeout} s waiting for {what}; console:\n  " +
                             "\n  ".join(self.console[-40:]))

    def touch(self, kind, x, y):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
        self.call("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def screenshot(self, path):
        data = base64.b64decode(self.call("Page.captureScreenshot", {"format": "png"})["data"])
        path.write_bytes(data)
        return decode_png(data)


def decode_png(data):
    """(width, height, rows of (r, g, b)) of an 8-bit RGB or RGBA PNG without interlacing."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big")
            assert body[8] == 8 and body[12] == 0, "only 8-bit PNGs without interlacing"
            channels = {2: 3, 6: 4}[body[9]]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, rows, previous = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[i:i + 3]) for i in range(0, stride, channels)])
        previous = line
    return width, height, rows


def difference(a, b, rect):
    """The mean difference per colour channel of two pictures inside rect (x, y, w, h; page
    coordinates)."""
    x0, y0, w, h = (round(v) for v in rect)
    total = 0
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            total += sum(abs(p - q) for p, q in zip(a[2][y][x], b[2][y][x]))
    return total / (3 * w * h)


def page_rect(widget):
    """A widget's rectangle in page coordinates (the game's origin is bottom-left)."""
    return widget["x"], HEIGHT - widget["y"] - widget["h"], widget["w"], widget["h"]


def native_reference(native, work):
    """The native game on the same screen, with the same touches: where PLAY is, and the
    picture and buttons of the level-complete menu the browser must show."""
    shot = pathlib.Path(work) / "native-complete.png"
    script = f"state\nclick StartButton\nhold {HOLD_SECONDS}\nwait 4\nstate\nscreenshot {shot}\n"
    for seed in SEEDS:
        with tempfile.TemporaryDirectory() as data:
            out = subprocess.run([str(native), "--headless", "--seed", str(seed), "--screen",
                                  f"{WIDTH}x{HEIGHT}", "--data-dir", data, "--script", "-"],
                                 input=script, capture_output=True, text=True, timeout=300,
                                 check=True).stdout
        start, complete = (json.loads(line) for line in out.splitlines()[:2])
        if "LevelCompleteMenu" in complete["menus"]:
            break
    else:
        raise AssertionError(f"natively no full jump cleared stage 1 with the seeds {SEEDS}")
    play = next(page_rect(w) for w in start["widgets"] if w["name"] == "StartButton")
    buttons = [page_rect(w) for w in complete["widgets"]]
    return (play[0] + play[2] / 2, play[1] + play[3] / 2), buttons, decode_png(shot.read_bytes())


def saved_record(browser):
    text = browser.evaluate(f"(function(){{try{{return FS.readFile('{SAVES}',{{encoding:'utf8'}})}}"
                            f"catch(e){{return null}}}})()")
    if not text:
        return None
    user = json.loads(text).get("user")
    return json.loads(user) if isinstance(user, str) else user


def frames(browser):
    return browser.evaluate("Browser.mainLoop.currentFrameNumber") or 0


def check_online(browser, url, data):
    origin = url.rstrip("/")
    server = subprocess.Popen([str(GAME_SERVER), "--listen", "127.0.0.1:0", "--data-dir", str(data),
                               "--allow-origin", origin], stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True)
    try:
        listening = ""
        for listening in server.stdout:
            if "listening on 127.0.0.1:" in listening:
                break
        assert "listening on 127.0.0.1:" in listening, f"the game server did not start: {listening!r}"
        port = listening.split("127.0.0.1:", 1)[1].split()[0]
        lines = []
        threading.Thread(target=lambda: lines.extend(server.stdout), daemon=True).start()
        load_game(browser, f"{url}?arg=--server&arg=http://127.0.0.1:{port}")
        browser.wait_for("the page's request to reach the game server",
                         lambda: any("GET /api/v1/app/version/android 200" in l for l in lines), timeout=30)
        # A reply the browser keeps from the page (no CORS permission) fails at once as "no
        # reply", and the game says it cannot reach the server.
        browser.pump(3.0)
        refused = [l for l in browser.console if "no reply" in l or "Unable to connect" in l]
        assert not refused, "the page could not read the game server's reply:\n  " + "\n  ".join(refused)
        log("online: the page read the game server's reply through the browser's fetch (CORS)")
    finally:
        server.terminate()
        server.wait(timeout=10)


def load_game(browser, url):
    browser.console.clear()
    loaded = time.monotonic()
    browser.call("Page.navigate", {"url": url})
    started = browser.wait_for("the game to start",
                               lambda: next((l for l in browser.console if l.startswith("Page: the game started")), None),
                               timeout=120)
    # The start menu is up once the game has drawn some frames.
    browser.wait_for("the first frames", lambda: frames(browser) >= 30, timeout=60)
    return started, time.monotonic() - loaded


def main():
    emcc, chromium = shutil.which("emcc"), shutil.which("chromium")
    if not emcc or not chromium:
        missing = " and ".join(n for n, p in (("emscripten", emcc), ("chromium", chromium)) if not p)
        log(f"SKIPPED: {missing} not installed (scripts/web.sh installs them)")
        return 0
    native = ROOT / "build" / "debug" / "apps" / "skyleap" / "skyleap"
    if not native.exists():
        log("SKIPPED: the native game is not built (build/debug); it tells where PLAY is")
        return 0
    if "--skip-build" not in sys.argv:
        built = time.monotonic()
        subprocess.run(["bash", str(ROOT / "scripts" / "web.sh"), "--build-only"], check=True)
        log(f"built in {time.monotonic() - built:.0f} s")

    sizes = {p.name: len(gzip.compress(p.read_bytes(), 9)) for p in SITE.iterdir()}
    log("download, gzipped: " + ", ".join(f"{n} {s // 1024} KiB" for n, s in sorted(sizes.items())) +
        f"; {sum(sizes.values()) / 1e6:.1f} MB in all")

    with tempfile.TemporaryDirectory() as work:
        (play_x, play_y), buttons, reference = native_reference(native, work)
        server = subprocess.Popen([sys.executable, str(ROOT / "web" / "serve.py"), str(SITE), "0"],
                                  stdout=subprocess.PIPE, text=True)
        browser = None
        try:
            url = server.stdout.readline().strip().rsplit(" ", 1)[-1]
            assert url.startswith("http://127.0.0.1:"), f"the server printed no address: {url!r}"
            browser = Browser(chromium, pathlib.Path(work) / "profile")
            browser.open_page()

            for attempt, seed in enumerate(SEEDS):
                started, seconds = load_game(browser, f"{url}?arg=--seed&arg={seed}")
                record = saved_record(browser)
                assert record is None or record["gold"] == 0, f"a fresh profile has gold: {record}"
                if attempt == 0:
                    log(started.removeprefix("Page: ") + f"; start menu drawn {seconds:.1f} s after loading began")
                    before = frames(browser)
                    browser.pump(3.0)
                    log(f"{(frames(browser) - before) / 3.0:.0f} frames per second at the start menu")

                browser.touch("touchStart", play_x, play_y)
                browser.pump(0.15)
                browser.touch("touchEnd", play_x, play_y)
                browser.pump(1.5)
                playing = browser.screenshot(ROOT / "build" / "web" / "playing.png")
                field_x, field_y = WIDTH / 2, HEIGHT * 0.6
                browser.touch("touchStart", field_x, field_y)
                before = frames(browser)
                browser.pump(HOLD_SECONDS)
                log(f"{(frames(browser) - before) / HOLD_SECONDS:.0f} frames per second in play")
                browser.touch("touchEnd", field_x, field_y)
                try:
                    record = browser.wait_for("the first stage's gold to be saved",
                                              lambda: (saved_record(browser) or {}).get("gold", 0) > 0
                                              and saved_record(browser), timeout=CLEAR_SECONDS)
                    break
                except AssertionError:
                    log(f"seed {seed}: the full jump did not clear this layout; the next one")
            else:
                raise AssertionError(f"no full jump cleared stage 1 with the seeds {SEEDS}")
            browser.wait_for("the save to reach the browser's storage",
                             lambda: "Browser storage: saved" in browser.console, timeout=30)
            # The level-complete menu opens: its buttons look as they do natively, where the
            # play field under them did not.
            shot = ROOT / "build" / "web" / "stage-complete.png"

            def menu_shown():
                completed = browser.screenshot(shot)
                return all(difference(completed, reference, rect) < SAME_PICTURE for rect in buttons)

            browser.wait_for(f"the level-complete menu on {shot}", menu_shown, timeout=30)
            for rect in buttons:
                assert difference(playing, reference, rect) >= SAME_PICTURE, \
                    f"the play field already looked like the level-complete menu at {rect}"
            assert record["unlocked_stage"] >= 1, f"stage 1 not recorded as cleared: {record}"
            log(f"stage 1 completed: {record['gold']} gold, stage {record['unlocked_stage']} unlocked")
            # The game's own log may report the missing game server; the page must not fail.
            errors = [l for l in browser.console if l.startswith("exception:") or "Aborted" in l]
            assert not errors, "the page failed:\n  " + "\n  ".join(errors)

            # Saved in the browser: a reload finds the same record. The page comes back on a
            # phone-like screen of three pixels per point, which the canvas must match.
            browser.wait_for("all saves to be written",
                             lambda: browser.evaluate("!skyleapSaves.writing && !skyleapSaves.again"),
                             timeout=30)
            browser.set_pixel_ratio(3)
            load_game(browser, url)
            reloaded = saved_record(browser)
            assert reloaded and reloaded["gold"] == record["gold"], f"after the reload: {reloaded}"
            log(f"after a reload the gold is still {reloaded['gold']}")
            canvas = browser.evaluate("[Module.canvas.width, Module.canvas.height]")
            assert canvas == [WIDTH * 3, HEIGHT * 3], f"canvas of {canvas} pixels at a pixel ratio of 3"
            browser.screenshot(ROOT / "build" / "web" / "start-menu-ratio-3.png")

            # Online: the page asks the game server (which allows the page's origin) for the
            # version through the browser's fetch, and reads its answer.
            if GAME_SERVER.exists():
                check_online(browser, url, pathlib.Path(work) / "server-data")
        finally:
            if browser:
                browser.close()
            server.terminate()
            server.wait(timeout=10)
    log("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
