#!/usr/bin/env python3
"""Plays the title run bundle headless against the local game server (test infrastructure, not shipped).

    title_run.py run   --player PATH --bundle PATH --work DIR [--scenario FILE] [--frames N]
    title_run.py check --player PATH --bundle PATH --work DIR

run: a fresh server state (DIR/state, seeded with the bundle's ServerContents) and a fresh home (DIR/Home); the
player plays the scenario (the bundle's new-account scenario by default) and the server is stopped. The exit status
is the player's, or 1 when the player exited 0 without reaching the lobby.

check: the end-to-end check. A first run plays the new-account scenario and a second run, on the same home and
server, the known device's start; each run's server log, the server's state and the client's files are checked. The
player's own log of each run is kept beside them (DIR/first.log, DIR/second.log)."""
import argparse
import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SERVER = os.path.join(HERE, "..", "GameServer", "gameserver.py")
sys.path.insert(0, os.path.dirname(SERVER))
from gameserver import session_digest  # noqa: E402

LOBBY_LINE = "lobby reached"
REPORT_PREFIX = "Title run: slot0="
# A bound on the run in frames of the real clock (60 a second): the runs themselves take a few seconds.
DEFAULT_FRAMES = 3600
FIRST_START = ["GetServiceStateInfo", "notice.txt", "number.txt", "master0_1.bin", "DeviceDiscerment", "CreateQoID",
               "QoLogin", "AddQoChara", "GetQoCharaInfo"]
SECOND_START = ["GetServiceStateInfo", "notice.txt", "number.txt", "DeviceDiscerment", "QoLogin", "GetQoCharaInfo"]


class Server:
    """The local game server on a state folder, stopped when its standard input closes."""

    def __init__(self, state):
        self.process = subprocess.Popen([sys.executable, SERVER, "--state", state, "--watch-stdin"],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline().split()
        if len(line) != 2 or line[0] != "port":
            self.stop()
            raise RuntimeError("the game server did not start")
        self.port = int(line[1])

    def stop(self):
        if self.process.stdin:
            self.process.stdin.close()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def fresh(folder):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)


def seed_state(bundle, state):
    fresh(state)
    shutil.copytree(os.path.join(bundle, "ServerContents"), os.path.join(state, "contents"))


def play(args, server, home, log_path, scenario=None):
    """Runs the player once; returns its exit status and its log."""
    env = dict(os.environ)
    env["VEXIL_SERVICE_STATE_SERVER"] = "http://127.0.0.1:%d/state/" % server.port
    env.pop("VEXIL_TITLE_SCENARIO", None)
    if scenario:
        env["VEXIL_TITLE_SCENARIO"] = os.path.abspath(scenario)
    command = [args.player, "--bundle", args.bundle, "--home", home, "--frames", str(args.frames), "--clock", "real",
               "-batchmode"]
    with open(log_path, "w", encoding="utf-8", errors="replace") as log:
        status = subprocess.call(command, env=env, stdout=log, stderr=subprocess.STDOUT)
    with open(log_path, encoding="utf-8", errors="replace") as log:
        return status, log.read()


def run(args):
    work = os.path.abspath(args.work)
    state, home = os.path.join(work, "state"), os.path.join(work, "Home")
    seed_state(args.bundle, state)
    fresh(home)
    server = Server(state)
    try:
        status, text = play(args, server, home, os.path.join(work, "player.log"), args.scenario)
    finally:
        server.stop()
    sys.stdout.write(text)
    if status == 0 and LOBBY_LINE not in text.splitlines():
        print("title run: the player ended without reaching the lobby", file=sys.stderr)
        return 1
    return status


# ---- the end-to-end check ----

class Checker:
    def __init__(self):
        self.failures = []

    def expect(self, ok, what):
        if not ok:
            self.failures.append(what)
        return ok

    def equal(self, expected, actual, what):
        return self.expect(expected == actual, "%s: expected %r, got %r" % (what, expected, actual))


def read_log(state, start):
    with open(os.path.join(state, "requests.log"), encoding="utf-8") as f:
        return [json.loads(line) for line in f.read().splitlines()[start:]]


def field(entry, key):
    for name, value in entry.get("fields") or []:
        if name == key:
            return value
    return None


def report(text):
    """The lobby stand-in's line: key=value pairs of what the title left on the device."""
    for line in text.splitlines():
        if line.startswith(REPORT_PREFIX):
            return dict(pair.split("=", 1) for pair in line[len("Title run: "):].split())
    return None


def typed_name(scenario):
    """The text the scenario types: the character creation's name."""
    with open(scenario, encoding="utf-8") as f:
        for line in f:
            if line.strip().startswith("type "):
                return line.strip()[len("type "):]
    return None


def check_run(c, name, status, text, entries, operations):
    c.equal(0, status, name + ": the player's exit status")
    c.expect(LOBBY_LINE in text.splitlines(), name + ": the log says \"%s\"" % LOBBY_LINE)
    c.expect("Exception" not in text, name + ": no managed exception in the log")
    c.equal(operations, [e.get("operation") for e in entries], name + ": the server's operations in order")
    latest = None
    for entry in entries:
        if entry.get("sentSessionDigest") is not None:
            c.equal(session_digest(latest) if latest else None, entry["sentSessionDigest"],
                    name + ": " + entry["operation"] + " sends the session of the latest answer")
        if entry.get("session"):
            latest = entry["session"]
    installs = {field(e, "cid") for e in entries if field(e, "cid") is not None}
    c.equal(1, len(installs), name + ": every request names the same installation")
    return installs.pop() if installs else None


def check(args):
    c = Checker()
    work = os.path.abspath(args.work)
    state, home = os.path.join(work, "state"), os.path.join(work, "Home")
    seed_state(args.bundle, state)
    fresh(home)
    server = Server(state)
    try:
        status, first = play(args, server, home, os.path.join(work, "first.log"))
        entries = read_log(state, 0)
        install = check_run(c, "first run", status, first, entries, FIRST_START)
        with open(os.path.join(state, "state.json"), encoding="utf-8") as f:
            data = json.load(f)
        accounts = data.get("accounts", {})
        c.equal(1, len(accounts), "one account on the server")
        identifier = next(iter(accounts), None)
        login = next((e for e in entries if e.get("operation") == "QoLogin"), None)
        c.equal(identifier, field(login, "lid") if login else None, "the log-in names the new account")
        c.equal(identifier, data.get("devices", {}).get(install, {}).get("identifier"), "the device is bound to it")
        user = str(accounts.get(identifier, {}).get("user"))
        characters = data.get("characters", {}).get(user, [])
        c.equal([typed_name(os.path.join(args.bundle, "Data", "NewAccount.txt"))], [ch.get("name") for ch in characters],
                "one character, named as created")
        number = str(characters[0].get("number")) if characters else None

        stored = report(first)
        if c.expect(stored is not None, "first run: the lobby's report of the client files"):
            c.equal([identifier, number, "-", "-", "-", "-"], [stored.get("slot%d" % i) for i in range(6)],
                    "account storage slots 0 to 5")
            c.equal("3", stored.get("flags"), "system storage flag bits 0 and 1")
            c.equal("5", stored.get("dataVersion"), "the server's data version")
            c.equal("userdat_%s.xml" % user, stored.get("userStorage"), "the user storage owned by the new user")
            c.equal("1", stored.get("userStorageSaved"), "the user storage is saved")
            c.equal("1", stored.get("deviceCopy"), "the verified device copy")
        for relative in ("Documents/Save/system.xml", "Documents/Save/account.xml",
                         "Documents/Save/userdat_%s.xml" % user, "Library/Caches/Save/MasterData.bin"):
            c.expect(os.path.isfile(os.path.join(home, relative)), "the client file " + relative)
        keychain = os.path.join(home, "Library", "Keychain.items")
        if c.expect(os.path.isfile(keychain), "the keychain file"):
            c.equal(0o600, os.stat(keychain).st_mode & 0o777, "the keychain file's mode")

        start = len(read_log(state, 0))
        second_scenario = os.path.join(args.bundle, "Data", "SecondStart.txt")
        status, second = play(args, server, home, os.path.join(work, "second.log"), second_scenario)
        entries = read_log(state, start)
        again = check_run(c, "second run", status, second, entries, SECOND_START)
        c.equal(install, again, "the installation is the same in both runs")
        login = next((e for e in entries if e.get("operation") == "QoLogin"), None)
        c.equal(identifier, field(login, "lid") if login else None, "the second log-in names the same account")
        info = next((e for e in entries if e.get("operation") == "GetQoCharaInfo"), None)
        c.equal(number, field(info, "chr") if info else None, "the second start asks for the stored character")
        with open(os.path.join(state, "state.json"), encoding="utf-8") as f:
            data = json.load(f)
        c.equal(1, len(data.get("accounts", {})), "still one account")
        c.equal(1, len(data.get("characters", {}).get(user, [])), "still one character")
        later = report(second)
        if c.expect(later is not None, "second run: the lobby's report of the client files") and stored:
            c.equal([stored.get("slot%d" % i) for i in range(6)], [later.get("slot%d" % i) for i in range(6)],
                    "account storage unchanged")
    finally:
        server.stop()
    for failure in c.failures:
        print("FAILED: " + failure)
    if not c.failures:
        print("title run: both runs passed their checks")
    return 1 if c.failures else 0


def main(argv):
    parser = argparse.ArgumentParser(description="Plays the title run bundle against the local game server.")
    parser.add_argument("mode", choices=["run", "check"])
    parser.add_argument("--player", required=True)
    parser.add_argument("--bundle", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--scenario")
    parser.add_argument("--frames", type=int, default=DEFAULT_FRAMES)
    args = parser.parse_args(argv)
    args.bundle = os.path.abspath(args.bundle)
    return run(args) if args.mode == "run" else check(args)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
