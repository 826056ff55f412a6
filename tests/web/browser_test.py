#!/usr/bin/env python3
"""Plays the browser build in headless Chromium (ctest runs each mode as a test):

    browser_test.py WEB_DIR desktop [--shots DIR]   title, a key, the city, Select, driving on
                                                     keys; the store kept over a reload and a
                                                     browser restart
    browser_test.py WEB_DIR phone [--shots DIR]     the same on a 2400x1080 touch screen at
                                                     scale 3, driven with the on-screen buttons
    browser_test.py WEB_DIR race [--shots DIR]      a new player drives to race 1, runs it, and
                                                     finds the payout kept after a reload
    browser_test.py WEB_DIR progress [--shots DIR]  Export in the settings is a download, and
                                                     Import takes a file through the page's
                                                     picker: a cut-short one is refused, the
                                                     download comes back in
    browser_test.py WEB_DIR scenario NAME           a packed scenario (?script=NAME)
    browser_test.py WEB_DIR no-webgl2               a browser without WebGL 2 gets the plain page

Exit status 0 passed, 1 failed, 77 skipped (no Chromium, or no browser build).
"""
import argparse
import math
import os
import queue
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser, DevToolsError, find_chromium  # noqa: E402
from game_page import GamePage, Server  # noqa: E402

SKIP = 77
CAR = "YaMumsCar"  # the car on show when a new player reaches the showroom
# What a new player's first minutes write to the store, read back after the reload.
KEPT_KEYS = ("HasPlayedBefore", "SelectedVexaVehicle", "OwnsYaMumsCar", "TotalScores",
             "TotalCash", "KorvoGraphicsQuality")


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)
    print(f"ok: {what}", flush=True)


def distance(a, b):
    return math.dist(a, b)


def into_the_city(page, start_key, shots, tag):
    """From the title through loading to the showroom, then Select; returns the car's spot."""
    shown = page.wait_for_title()
    print(f"title shown {shown:.0f} ms after the page was asked for", flush=True)
    check(page.colours_on_screen() > 50, "the title is drawn")
    start_key()
    # A new player's first-run tutorial comes up over the showroom.
    page.wait_until_active("EndTut", timeout=180)
    page.click_or_tap("EndTut")
    page.wait_until_active("SelectButton", timeout=30)
    check(page.active("SelectButton"), "the city opens at the showroom")
    if shots:
        page.save(os.path.join(shots, f"{tag}-showroom.png"))
    page.click_or_tap("SelectButton")
    page.b.wait_for("Module.query('active', 'SelectButton') === 'no'", 30, "Select to act")
    time.sleep(1)
    return page.position(CAR)


def kept_values(page):
    return {k: page.pref(k) for k in KEPT_KEYS}


def wait_until_stored(page):
    started = time.monotonic()
    page.b.wait_for("!Module.saveFolderUnstored()", 30, "the save to reach IndexedDB", 0.05)
    print(f"the save reached the browser's storage {1000 * (time.monotonic() - started):.0f} ms "
          "after the last check found it changed", flush=True)


def desktop(url, shots, chromium):
    profile = tempfile.mkdtemp(prefix="sideslip-profile-")
    with Browser(chromium, profile=profile) as b:
        b.call("Emulation.setDeviceMetricsOverride", width=1280, height=720,
               deviceScaleFactor=1, mobile=False)
        page = GamePage(b, url)
        page.click_or_tap = page.click
        page.open()
        start = into_the_city(page, lambda: page.press("Space"), shots, "desktop")
        check(b.evaluate("Module.SDL2.audioContext.state") == "running",
              "sound started with the first key")
        page.hold_keys(["W"], 3)
        page.hold_keys(["W", "D", "Space"], 0.8)
        page.hold_keys(["W", "D"], 1.5)
        moved = distance(start, page.position(CAR))
        check(moved > 5, f"the keys drive the car ({moved:.0f} m)")
        colours = page.colours_on_screen()
        check(colours > 1000, f"the city is drawn ({colours} colours)")
        if shots:
            page.save(os.path.join(shots, "desktop-driving.png"))
        # Another tab in front hides the page: the game pauses as on losing focus.
        other = b.call("Target.createTarget", url="about:blank", browser_level=True)["targetId"]
        b.wait_for("document.visibilityState === 'hidden'", 30, "the page to be hidden")
        b.call("Target.closeTarget", targetId=other, browser_level=True)
        b.wait_for("document.visibilityState === 'visible'", 30, "the page to show again")
        page.wait_until_active("OptionsMenus", timeout=30)
        check(True, "a hidden tab pauses the game")
        # A slide that ends banks its score a few seconds later: the store is read once the car
        # has stood that long and everything is stored.
        time.sleep(4)
        while True:
            wait_until_stored(page)
            before = kept_values(page)
            if not b.evaluate("Module.saveFolderUnstored()"):
                break
        print(f"stored: {before}", flush=True)
        check(before["HasPlayedBefore"] == "1 (int)", "the tutorial's end is stored")
        page.reload()
        page.wait_for_title()
        check(kept_values(page) == before, "the store is kept over a reload")
    with Browser(chromium, profile=profile) as b:
        page = GamePage(b, url)
        page.open()
        page.wait_for_title()
        check(kept_values(page) == before, "the store is kept over a browser restart")


def phone(url, shots, chromium):
    with Browser(chromium) as b:
        # 2400x1080 pixels at scale 3, held on its side.
        b.call("Emulation.setDeviceMetricsOverride", width=800, height=360,
               deviceScaleFactor=3, mobile=True,
               screenOrientation={"type": "landscapePrimary", "angle": 90})
        b.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        page = GamePage(b, url)
        page.click_or_tap = page.tap
        page.open()

        def tap_and_check_the_turn_prompt():
            check(b.evaluate("getComputedStyle(document.getElementById('turn')).display")
                  == "none", "a phone on its side is not asked to turn")
            b.touch("touchStart", [(400, 180, 1)])
            time.sleep(0.15)
            b.touch("touchEnd", [])

        start = into_the_city(page, tap_and_check_the_turn_prompt, shots, "phone")
        gas, right = page.place("Gas"), page.place("Right")
        b.touch("touchStart", [(gas[0], gas[1], 1)])
        time.sleep(3)
        b.touch("touchStart", [(gas[0], gas[1], 1), (right[0], right[1], 2)])
        time.sleep(1)
        b.touch("touchEnd", [])
        moved = distance(start, page.position(CAR))
        check(moved > 5, f"the on-screen buttons drive the car ({moved:.0f} m)")
        colours = page.colours_on_screen()
        check(colours > 1000, f"the city is drawn ({colours} colours)")
        if shots:
            page.save(os.path.join(shots, "phone-driving.png"))
        # The browser's back gesture is the phone's back key: it pauses the drive.
        b.evaluate("history.back()")
        page.wait_until_active("OptionsMenus", timeout=30)
        check(True, "the browser's back opens the pause menu")
        if shots:
            page.save(os.path.join(shots, "phone-paused.png"))
        page.tap("Resume")
        b.wait_for("Module.query('active', 'OptionsMenus') === 'no'", 30, "Resume to act")
        b.call("Emulation.setDeviceMetricsOverride", width=360, height=800,
               deviceScaleFactor=3, mobile=True,
               screenOrientation={"type": "portraitPrimary", "angle": 0})
        time.sleep(0.5)
        check(b.evaluate("getComputedStyle(document.getElementById('turn')).display")
              == "flex", "a phone held upright is asked to turn")
        page.wait_until_active("OptionsMenus", timeout=30)
        check(True, "the game waits behind the turn prompt")
        if shots:
            page.save(os.path.join(shots, "phone-upright.png"))


def race(url, shots, chromium):
    with Browser(chromium) as b:
        b.call("Emulation.setDeviceMetricsOverride", width=1280, height=720,
               deviceScaleFactor=1, mobile=False)
        page = GamePage(b, url)
        page.click_or_tap = page.click
        page.open()
        into_the_city(page, lambda: page.press("Space"), shots, "race")
        # Race 1's start zone, 9 m round (-265, -26): at speed to just short of it, then in slowly.
        page.drive_to(CAR, -290, -26, within=8)
        page.stop(CAR)
        left = page.drive_to(CAR, -265, -26, within=3, top_speed=4)
        stopped = page.stop(CAR)
        check(left <= 4, f"the keys take the car into race 1's start zone ({left:.0f} m short)")
        try:
            page.wait_until_active("raceStart01Button", timeout=15)
        except DevToolsError:
            print(f"stopped {stopped}, car at {page.position(CAR)}, paused "
                  f"{page.active('OptionsMenus')}", flush=True)
            raise
        page.click("raceStart01Button")
        page.wait_until_active("CountdownDisplay", timeout=15)
        check(True, "race 1 starts from its button")
        time.sleep(4)  # the countdown
        # Circles round the plaza with a handbrake kick each lap, as the demo slides.
        ends = time.monotonic() + 58
        while time.monotonic() < ends and not page.active("Race01RaceEndMenu"):
            page.hold_keys(["W", "D", "Space"], 0.6)
            page.hold_keys(["W", "D"], 2.5)
            if shots and not os.path.exists(os.path.join(shots, "race-running.png")):
                page.save(os.path.join(shots, "race-running.png"))
        page.wait_until_active("Race01RaceEndMenu", timeout=150)
        # The results panel counts up the payout, then banks it.
        b.wait_for("!['(absent)', '0 (int)'].includes(Module.query('pref', 'TotalCash'))", 15,
                   "the payout")
        time.sleep(1.5)
        if shots:
            page.save(os.path.join(shots, "race-results.png"))
        cash = page.pref("TotalCash")
        best = page.pref("HighScore01-0")
        print(f"race 1: best {best}, cash {cash}", flush=True)
        check(True, "the race pays into the cash")
        while page.b.evaluate("Module.saveFolderUnstored()"):
            time.sleep(0.05)
        page.reload()
        page.wait_for_title()
        check(page.pref("TotalCash") == cash and page.pref("HighScore01-0") == best,
              "the payout and the best score are kept over a reload")


def next_event(b, method, timeout):
    ends = time.monotonic() + timeout
    while time.monotonic() < ends:
        try:
            msg = b.events.get(timeout=max(0.01, ends - time.monotonic()))
        except queue.Empty:
            break
        if msg.get("method") == method:
            return msg.get("params", {})
    raise Failure(f"no {method} within {timeout} s")


def status_is(b, test, text, timeout, what):
    b.wait_for(f"Module.query('{test[0]}', '{test[1]}').{text}", timeout, what)


def progress(url, shots, chromium):
    downloads = tempfile.mkdtemp(prefix="sideslip-downloads-")
    with Browser(chromium) as b:
        b.call("Emulation.setDeviceMetricsOverride", width=1280, height=720,
               deviceScaleFactor=1, mobile=False)
        b.call("Browser.setDownloadBehavior", browser_level=True, behavior="allow",
               downloadPath=downloads)
        b.call("Page.setInterceptFileChooserDialog", enabled=True)
        page = GamePage(b, url)
        page.click_or_tap = page.click
        page.open()
        into_the_city(page, lambda: page.press("Space"), shots, "progress")
        for name in ("Options", "DeepOptions", "ProgressTab"):
            page.wait_until_active(name, timeout=15)
            page.click(name)
        check(page.query("text", "ImportChoice") == "A file from this device",
              "Import offers the player's own file first")
        page.click("ExportProgress")
        status_is(b, ("text", "ProgressStatus"), "endsWith(', a download.')", 15, "the export")
        ends, got = time.monotonic() + 30, []
        while not got and time.monotonic() < ends:
            got = [n for n in os.listdir(downloads) if n.endswith(".sideslip")]
            time.sleep(0.2)
        check(len(got) == 1 and got[0].startswith("progress-"), f"Export downloads {got}")
        exported = os.path.join(downloads, got[0])
        with open(exported, "rb") as f:
            data = f.read()
        check(data.startswith(b"SIDEPROG"), f"the download is a progress file ({len(data)} bytes)")
        cut = os.path.join(downloads, "cut-short.sideslip")
        with open(cut, "wb") as f:
            f.write(data[: len(data) // 2])
        for chosen in (cut, exported):
            # Drop what came before this press: the picker it opens is the one to answer.
            while not b.events.empty():
                b.events.get_nowait()
            page.click("ImportProgress")
            opened = next_event(b, "Page.fileChooserOpened", 15)
            b.call("DOM.setFileInputFiles", files=[chosen], backendNodeId=opened["backendNodeId"])
            status_is(b, ("text", "ProgressStatus"), "startsWith('Importing ')", 15,
                      "the game to ask before it imports " + os.path.basename(chosen))
            page.click("ImportProgress")
            if chosen == cut:
                status_is(b, ("text", "ProgressStatus"),
                          "startsWith('Cannot import cut-short.sideslip: ')", 15, "the refusal")
                check(True, "a cut-short file from the picker is refused")
                if shots:
                    page.save(os.path.join(shots, "progress-refused.png"))
        status_is(b, ("text", "NoticeText"), "startsWith('Progress imported: ')", 30, "the import")
        check(True, "the downloaded file comes back in through the picker: "
              + page.query("text", "NoticeText"))
        if shots:
            page.save(os.path.join(shots, "progress-imported.png"))


def scenario(url, name, chromium):
    with Browser(chromium) as b:
        GamePage(b, url).open(f"?script={name}")
        status = b.wait_for("!window.sideslipLeft && window.Module && "
                            "Module.scenarioExitStatus !== undefined && "
                            "String(Module.scenarioExitStatus)", 300, "the scenario's end")
        for kind, text in b.console:
            print(f"[{kind}] {text}")
        check(status == "0", f"scenario {name} passes in the browser")


def no_webgl2(url, chromium):
    with Browser(chromium, extra_args=["--disable-webgl2"]) as b:
        GamePage(b, url).open()
        b.wait_for("!window.sideslipLeft && location.pathname.endsWith('no-webgl2.html') && "
                   "document.body && document.body.innerText.includes('needs WebGL 2')",
                   30, "the page without WebGL 2")
        check(True, "a browser without WebGL 2 is told so in plain words")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("web_dir")
    parser.add_argument("mode", choices=["desktop", "phone", "race", "progress", "scenario",
                                                    "no-webgl2"])
    parser.add_argument("name", nargs="?")
    parser.add_argument("--shots")
    args = parser.parse_args()
    chromium = find_chromium()
    if not chromium:
        print("skipped: no Chromium on this machine (scripts/install-deps.sh installs it)")
        return SKIP
    if not os.path.isfile(os.path.join(args.web_dir, "sideslip.wasm")):
        print(f"skipped: no browser build in {args.web_dir} (emscripten missing?)")
        return SKIP
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    server = Server(args.web_dir)
    try:
        if args.mode == "desktop":
            desktop(server.url, args.shots, chromium)
        elif args.mode == "phone":
            phone(server.url, args.shots, chromium)
        elif args.mode == "race":
            race(server.url, args.shots, chromium)
        elif args.mode == "progress":
            progress(server.url, args.shots, chromium)
        elif args.mode == "scenario":
            scenario(server.url, args.name, chromium)
        else:
            no_webgl2(server.url, chromium)
    except (Failure, DevToolsError) as e:
        print(f"FAILED: {e}", flush=True)
        return 1
    finally:
        server.close()
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
