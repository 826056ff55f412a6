"""The game's page in a headless Chromium, served by scripts/serve-web.py: open it, read the
running game (Module.query, src/app/browser_page.cpp), press keys, tap, take screenshots.
"""
import json
import math
import os
import subprocess
import sys
import time

from devtools import Browser, DevToolsError

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# The keys the tests press: DOM key, code, key code.
KEYS = {
    "Space": (" ", "Space", 32), "Enter": ("Enter", "Enter", 13),
    "W": ("w", "KeyW", 87), "A": ("a", "KeyA", 65), "S": ("s", "KeyS", 83),
    "D": ("d", "KeyD", 68), "M": ("m", "KeyM", 77),
}


class Server:
    """scripts/serve-web.py on a free port of 127.0.0.1."""

    def __init__(self, web_dir):
        self.proc = subprocess.Popen(
            [sys.executable, os.path.join(ROOT, "scripts", "serve-web.py"), web_dir,
             "--port", "0"], stdout=subprocess.PIPE, text=True)
        line = self.proc.stdout.readline()
        if "http://" not in line:
            self.proc.kill()
            raise RuntimeError(f"the page server did not start: {line!r}")
        self.url = line.split()[4]

    def close(self):
        self.proc.terminate()
        self.proc.wait(timeout=10)


class GamePage:
    def __init__(self, browser, url):
        self.b = browser
        self.url = url

    def open(self, query=""):
        self._leave_mark()
        self.b.navigate(self.url + query)

    def reload(self):
        self._leave_mark()
        self.b.call("Page.reload")

    def _leave_mark(self):
        # Marks the page being left, so waits after this see only the new one.
        self.b.evaluate("window.sideslipLeft = true")

    def wait_for_title(self, timeout=120):
        self.b.wait_for("!window.sideslipLeft && window.Module && Module.titleShownAfterMs",
                        timeout, "the title")
        return self.b.evaluate("Module.titleShownAfterMs")

    def query(self, what, name):
        return self.b.evaluate(f"Module.query({json.dumps(what)}, {json.dumps(name)})")

    def pref(self, key):
        return self.query("pref", key)

    def active(self, name):
        return self.query("active", name) == "yes"

    def position(self, name, timeout=10):
        """Where the active object is; waits while it is briefly away (a car being reset)."""
        deadline = time.monotonic() + timeout
        while True:
            text = self.query("position", name)
            if text:
                return tuple(float(v) for v in text.split())
            if time.monotonic() > deadline:
                raise DevToolsError(f"no active object named {name}")
            time.sleep(0.1)

    def wait_until_active(self, name, timeout=120):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.active(name):
                return
            time.sleep(0.25)
        raise DevToolsError(f"{name} did not show within {timeout} s")

    def place(self, name):
        """The centre of a UI object in CSS pixels of the page."""
        text = self.query("place", name)
        if not text:
            raise DevToolsError(f"no UI object {name} on the page")
        fx, fy = (float(v) for v in text.split())
        w, h = self.b.evaluate("[window.innerWidth, window.innerHeight]")
        return fx * w, fy * h

    def hold_keys(self, names, seconds):
        for n in names:
            self.b.key(*KEYS[n], True)
        time.sleep(seconds)
        for n in names:
            self.b.key(*KEYS[n], False)

    def press(self, name):
        self.hold_keys([name], 0.15)

    def click(self, name):
        x, y = self.place(name)
        self.b.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
        # Press and release in different frames, as a hand does.
        for kind in ("mousePressed", "mouseReleased"):
            time.sleep(0.1)
            self.b.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                        clickCount=1)
        time.sleep(0.3)

    def tap(self, name, seconds=0.15):
        x, y = self.place(name)
        self.b.touch("touchStart", [(x, y, 1)])
        time.sleep(seconds)
        self.b.touch("touchEnd", [])
        time.sleep(0.3)

    def colours_on_screen(self):
        """How many distinct colours a screenshot of the page holds (the page decodes it)."""
        import base64
        png = base64.b64encode(self.b.screenshot()).decode()
        return self.b.evaluate("""(async () => {
            const img = new Image();
            img.src = 'data:image/png;base64,%s';
            await img.decode();
            const c = document.createElement('canvas');
            c.width = img.width; c.height = img.height;
            const g = c.getContext('2d');
            g.drawImage(img, 0, 0);
            const px = g.getImageData(0, 0, c.width, c.height).data;
            const seen = new Set();
            for (let i = 0; i < px.length; i += 4)
                seen.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
            return seen.size;
        })()""" % png)

    def save(self, path):
        with open(path, "wb") as f:
            f.write(self.b.screenshot())

    def wait_for_stored_save(self, since, timeout=30):
        """Waits until the page has stored the save folder in IndexedDB after `since` writes."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.b.evaluate("Module.savesStored") > since:
                return
            time.sleep(0.05)
        raise DevToolsError("the saved game never reached the browser's storage")

    def drive_to(self, car, x, z, timeout=90, within=8, top_speed=None):
        """Drives the car to (x, z) with the keys, as a player would: W held (let go above
        top_speed m/s), A or D while the way ahead turns off the car's heading. Returns the
        distance left."""
        held = set()

        def hold(key, on):
            if on != (key in held):
                self.b.key(*KEYS[key], on)
                (held.add if on else held.discard)(key)

        prev = self.position(car)
        left = math.hypot(x - prev[0], z - prev[2])
        deadline = time.monotonic() + timeout
        hold("W", True)
        last, last_at = prev, time.monotonic()
        try:
            while left > within and time.monotonic() < deadline:
                time.sleep(0.15)
                cur = self.position(car)
                now = time.monotonic()
                speed = math.dist(cur, last) / max(now - last_at, 1e-3)
                last, last_at = cur, now
                hold("W", top_speed is None or speed < top_speed)
                dx, dz = cur[0] - prev[0], cur[2] - prev[2]
                tx, tz = x - cur[0], z - cur[2]
                left = math.hypot(tx, tz)
                if math.hypot(dx, dz) > 0.2:  # heading known from the last stretch
                    turn = math.degrees(math.atan2(dz * tx - dx * tz, dx * tx + dz * tz))
                    hold("D", turn > 8)
                    hold("A", turn < -8)
                    prev = cur
        finally:
            for key in list(held):
                hold(key, False)
        return left

    def stop(self, car, timeout=20):
        """Brakes (S) while the car rolls, then holds the handbrake until it has stood for a
        second: S alone would start reversing, and a busy machine may draw no frame for a
        fifth of a second, which is not standing still."""
        deadline = time.monotonic() + timeout
        prev, prev_at = self.position(car), time.monotonic()
        still_since = None
        braking = None

        def press(key):
            nonlocal braking
            if braking != key:
                if braking:
                    self.b.key(*KEYS[braking], False)
                self.b.key(*KEYS[key], True)
                braking = key

        try:
            press("S")
            while time.monotonic() < deadline:
                time.sleep(0.2)
                cur, now = self.position(car), time.monotonic()
                speed = math.dist(prev, cur) / max(now - prev_at, 1e-3)
                if speed < 1.0:
                    press("Space")
                if speed >= 0.1:
                    still_since = None
                elif still_since is None:
                    still_since = now
                elif now - still_since >= 1.0:
                    return True
                prev, prev_at = cur, now
        finally:
            if braking:
                self.b.key(*KEYS[braking], False)
        return False
