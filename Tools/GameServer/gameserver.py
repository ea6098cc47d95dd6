#!/usr/bin/env python3
"""The local game server: answers the game's requests on 127.0.0.1 for tests and headless runs.

    gameserver.py --state DIR [--port N] [--fault SPEC]... [--protocol Protocol.json] [--watch-stdin]

Port 0 picks a free port; the port is written to DIR/port (and printed as "port N" on standard output) once the
server listens. Accounts, devices, sessions and characters live in DIR/state.json (replaced atomically); content is
served from the files under DIR/contents, where service.json and device.json (when present) shape the service-state
and device-check answers. Every request adds one JSON line to DIR/requests.log: path, operation,
the form fields in order (secrets masked), headers, the status and session answered and the fault applied.

Faults (--fault or POST /__fault with a JSON object {"operation", "kind", "count"}), one SPEC being
OPERATION:KIND[*COUNT] where OPERATION is the address's last segment or "*" and KIND one of
  closed        the connection is closed without an answer (a client may send again on a new connection when
                it had reused one; a closed port is a base address nobody listens on)
  hold          no answer until the client gives up
  cut           a body cut inside its MessagePack or XML
  midbody       the announced length is not sent: the connection closes mid-body
  empty         an empty body
  status=TEXT   the header's status text (any number, or text such as "abc")
  flag3         the header's third flag byte set to 1
COUNT (default 1) is the number of requests the fault applies to; 0 means every request."""
import argparse
import datetime
import hashlib
import http.server
import json
import os
import re
import secrets
import socket
import sys
import threading
import time
import urllib.parse
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from msgpackwriter import Fmt, pack  # noqa: E402

DEFAULT_PROTOCOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Managed", "Game",
                                "ServerMessages", "Protocol.json")
BASE_FOLDERS = {"account": "A", "game": "B", "contents": "C", "state": "D"}
HEADER_FIELDS = ["statusCode", "session", "message", "resultFlag", "globalFlag5", "forceCodeFlag", "globalFlag7",
                 "globalFlag8"]
MAX_SESSIONS = 256  # the newest sessions are kept
PLAIN_NAME = re.compile(r"^[A-Za-z0-9._-]+$")


class Rec:
    """One response record: its class name and its fields as (field name, positional key number, value)."""

    def __init__(self, cls, fields):
        self.cls = cls
        self.fields = fields


def fields(*values):
    """Fields numbered from 1 in order: each value a (name, value) pair."""
    return [(name, n + 1, value) for n, (name, value) in enumerate(values)]


class Protocol:
    def __init__(self, path):
        with open(path, encoding="utf-8") as f:
            self.data = json.load(f)
        self.keys = self.data["keys"]
        self.header_key = self.keys[self.data["headerKey"]]
        self.operations = dict(self.data["operations"])
        req = self.data["requests"]
        self.request = req
        self.role_of_key = {text: role for role, text in req["keys"].items()}
        self.secret_keys = {req["keys"][role] for role in req["secretRoles"]}
        self.body_header = req["bodyFormHeader"]
        self.fixed_header = req["fixedHeader"]
        self.flag_true, self.flag_false = req["flagTexts"]
        self.paths = {}
        for name, (base, path) in req["operations"].items():
            self.paths.setdefault(path, []).append(name)

    def times(self, form):
        """The date-time fields of a form read in the protocol's invariant form: ISO text, or None when unreadable."""
        req = self.request
        single = req["keys"]["urgentOrderTime"]
        prefixes = [req["listPrefixes"][name] for name in ("achievementTime1", "achievementTime2")]
        suffix = req["listSuffix"]
        found = {}
        for key, value in form:
            listed = any(key.startswith(p) and key.endswith(suffix) and key[len(p):len(key) - len(suffix)].isdigit()
                         for p in prefixes)
            if key == single or listed:
                try:
                    found[key] = datetime.datetime.strptime(value, req["dateTimeFormat"]).isoformat()
                except ValueError:
                    found[key] = None
        return found

    def key(self, number):
        return self.keys["K%d" % number]

    def role(self, form, role, default=""):
        text = self.request["keys"][role]
        for key, value in form:
            if key == text:
                return value
        return default


class State:
    """The server's persistent state, written atomically after every change."""

    def __init__(self, folder):
        self.folder = folder
        self.path = os.path.join(folder, "state.json")
        self.lock = threading.Lock()
        self.data = {"accounts": {}, "devices": {}, "sessions": {}, "characters": {}, "nextUser": 1000,
                     "nextCharacter": 1, "faults": []}
        if os.path.exists(self.path):
            with open(self.path, encoding="utf-8") as f:
                self.data.update(json.load(f))

    def save(self):
        tmp = self.path + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump(self.data, f, indent=1, sort_keys=True)
            f.flush()
            os.fsync(f.fileno())
        os.replace(tmp, self.path)


def session_digest(session):
    return hashlib.sha256(session.encode("utf-8")).hexdigest()[:16]


def append_line(path, record):
    with open(path, "a", encoding="utf-8") as f:
        f.write(json.dumps(record, ensure_ascii=False) + "\n")


class GameServer(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, port, folder, protocol, faults):
        self.folder = folder
        self.protocol = protocol
        self.state = State(folder)
        self.log_path = os.path.join(folder, "requests.log")
        self.log_lock = threading.Lock()
        self.stopping = threading.Event()
        with self.state.lock:
            for spec in faults:
                self.state.data["faults"].append(parse_fault(spec))
            self.state.save()
        super().__init__(("127.0.0.1", port), Handler)

    def base_url(self):
        return "http://127.0.0.1:%d" % self.server_address[1]

    def take_fault(self, operation):
        with self.state.lock:
            for fault in self.state.data["faults"]:
                if fault["operation"] in (operation, "*"):
                    if fault["count"] > 0:
                        fault["count"] -= 1
                        if fault["count"] == 0:
                            self.state.data["faults"].remove(fault)
                    self.state.save()
                    return fault["kind"]
        return None

    def log(self, record):
        with self.log_lock:
            append_line(self.log_path, record)


def parse_fault(spec):
    count = 1
    if "*" in spec.rsplit(":", 1)[-1]:
        spec, count_text = spec.rsplit("*", 1)
        count = int(count_text)
    operation, kind = spec.split(":", 1)
    if not (kind in ("closed", "hold", "cut", "midbody", "empty", "flag3") or kind.startswith("status=")):
        raise ValueError("unknown fault %r" % kind)
    return {"operation": operation, "kind": kind, "count": count}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "VexilGameServer/1"

    def log_message(self, format, *args):
        pass

    # ---- transport ----

    def do_GET(self):
        self.handle_request(b"")

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        self.handle_request(self.rfile.read(length) if length > 0 else b"")

    def handle_request(self, body):
        try:
            self.answer_request(body)
        except Exception as error:  # a fault of this server: answer 500 and keep serving
            self.server.log({"method": self.command, "path": self.path, "error": repr(error)})
            self.send_response(500)
            self.send_header("Content-Length", "0")
            self.end_headers()

    def answer_request(self, body):
        server = self.server
        url = urllib.parse.urlsplit(self.path)
        segments = [s for s in url.path.split("/") if s]
        if segments[:1] == ["__fault"]:
            return self.set_fault(body)
        operation = segments[-1] if segments else ""
        base = BASE_FOLDERS.get(segments[0]) if segments else None
        form = urllib.parse.parse_qsl(body.decode("utf-8", "replace"), keep_blank_values=True)
        fault = server.take_fault(operation)
        # The session a request sends is a secret: the log keeps only a digest that tests compare with the digest
        # of a session the server answered.
        sent = server.protocol.role(form, "session")
        record = {"method": self.command, "path": url.path, "operation": operation,
                  "sentSessionDigest": session_digest(sent) if sent else None,
                  "fields": [[k, "***" if k in server.protocol.secret_keys and v else v] for k, v in form],
                  "headers": {k: v for k, v in self.headers.items() if k.lower().startswith("x-")},
                  "fault": fault}
        times = server.protocol.times(form)
        if times:
            record["times"] = times
        if fault == "closed":
            record.update(status=None, session=None)
            server.log(record)
            self.close_now()
            return
        if fault == "hold":
            record.update(status=None, session=None)
            server.log(record)
            self.hold()
            return
        if base == "C":
            status, content, kind = self.content(segments[1:])
            session = None
        else:
            status, content, kind, session = self.answer(base, operation, form, fault)
        record.update(status=status, session=session)
        server.log(record)
        if fault == "empty":
            content = b""
        if fault == "cut" and content:
            content = content[:max(1, len(content) * 2 // 3)]
        self.send_response(200 if status is not None and kind != "missing" else 404)
        self.send_header("Content-Type", "application/x-msgpack" if kind == "msgpack" else "text/xml; charset=utf-8"
                         if kind == "xml" else "application/octet-stream")
        self.send_header("Content-Length", str(len(content)))
        self.end_headers()
        if fault == "midbody":
            self.wfile.write(content[:len(content) // 2])
            self.wfile.flush()
            self.close_now()
            return
        self.wfile.write(content)

    def close_now(self):
        self.close_connection = True
        try:
            self.connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    def hold(self):
        # Wait until the client closes the connection (or the server stops), never answering.
        self.connection.settimeout(0.2)
        while not self.server.stopping.is_set():
            try:
                if self.connection.recv(1) == b"":
                    break
            except socket.timeout:
                continue
            except OSError:
                break
        self.close_connection = True

    def set_fault(self, body):
        try:
            spec = json.loads(body.decode("utf-8"))
            kind = spec["kind"]
            fault = parse_fault("%s:%s*%d" % (spec.get("operation", "*"), kind, int(spec.get("count", 1))))
            with self.server.state.lock:
                self.server.state.data["faults"].append(fault)
                self.server.state.save()
            status, text = 200, b"ok"
        except (ValueError, KeyError, TypeError) as error:
            status, text = 400, str(error).encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Length", str(len(text)))
        self.end_headers()
        self.wfile.write(text)

    # ---- content ----

    def content(self, parts):
        if not parts or any(p in ("", ".", "..") or not PLAIN_NAME.match(p) for p in parts):
            return 404, b"", "missing"
        root = os.path.realpath(os.path.join(self.server.folder, "contents"))
        path = os.path.realpath(os.path.join(root, *parts))
        if not path.startswith(root + os.sep) or not os.path.isfile(path):
            return 404, b"", "missing"
        with open(path, "rb") as f:
            return 200, f.read(), "bytes"

    # ---- game operations ----

    def answer(self, base, operation, form, fault):
        server = self.server
        proto = server.protocol
        packed = self.headers.get(proto.body_header[0]) == proto.body_header[1]
        status_text, message = "0", "OK"
        builder = getattr(self, "op_" + operation, None)
        cls = proto.operations.get(operation, "Response")
        body = []
        with server.state.lock:
            if builder is not None:
                result = builder(form)
                if isinstance(result, tuple):
                    status_text, message, body = result
                else:
                    body = result
            session = secrets.token_hex(16)
            sessions = server.state.data["sessions"]
            sessions[session] = {"user": proto.role(form, "user", "0"), "time": int(time.time())}
            while len(sessions) > MAX_SESSIONS:
                del sessions[next(iter(sessions))]
            server.state.save()
        flags = [0, 0, 0, 0, 0]
        if fault and fault.startswith("status="):
            status_text = fault[len("status="):]
        if fault == "flag3":
            flags[2] = 1
        header = Rec("ResponseHeader", fields(("statusCode", status_text), ("session", Fmt("raw16", session)),
                                              ("message", message), ("resultFlag", flags[0]),
                                              ("globalFlag5", flags[1]), ("forceCodeFlag", Fmt("uint8", flags[2])),
                                              ("globalFlag7", flags[3]), ("globalFlag8", flags[4])))
        record = Rec(cls, body)
        if packed:
            content = pack(to_map(proto, record, header))
        else:
            content = to_xml(record, header).encode("utf-8")
        return status_text, content, "msgpack" if packed else "xml", session

    def settings(self, name):
        """The answer settings a test wrote to contents/NAME.json (an empty object when there is none)."""
        path = os.path.join(self.server.folder, "contents", name + ".json")
        if not os.path.isfile(path):
            return {}
        with open(path, encoding="utf-8") as f:
            value = json.load(f)
        return value if isinstance(value, dict) else {}

    def op_GetServiceStateInfo(self, form):
        url = self.server.base_url()
        given = self.settings("service")
        return fields(("flag1", bool(given.get("open", True))), ("flag2", bool(given.get("flag2", False))),
                      ("flag3", bool(given.get("optionsVariant", False))),
                      ("contentServerBase", given.get("contentServerBase", url)),
                      ("gameServerBase", given.get("gameServerBase", url)))

    def op_DeviceDiscerment(self, form):
        proto = self.server.protocol
        device = proto.role(form, "clientText1")
        known = device in self.server.state.data["devices"]
        self.server.state.data["devices"].setdefault(device, {"notify": proto.role(form, "notifyText")})
        given = self.settings("device")
        if given.get("title"):
            # The title's view: a first launch for a new device; a known one has its identifier and gets the notice
            # address. A device bound to a player identifier (by its identifier log-in) is on the identifier route
            # and is told its identifier; any other known device is a device account.
            bound = self.server.state.data["devices"][device].get("identifier")
            return fields(("flag1", not known), ("flag2", False), ("flag3", known), ("value4", Fmt("int32", 1)),
                          ("value5", 0 if bound or not known else 1), ("text6", ""),
                          ("text7", Fmt("raw32", bound or "welcome")),
                          ("text8", given.get("notice", "") if known else ""))
        return fields(("flag1", known), ("flag2", False), ("flag3", True), ("value4", Fmt("int32", 1)),
                      ("value5", 0), ("text6", ""), ("text7", Fmt("raw32", "welcome")), ("text8", ""))

    def account_for(self, form):
        proto = self.server.protocol
        data = self.server.state.data
        name = proto.role(form, "accountText1") or proto.role(form, "clientText1")
        account = data["accounts"].get(name)
        if account is None:
            account = {"user": data["nextUser"], "name": "", "passPhrase": ""}
            data["nextUser"] += 1
            data["accounts"][name] = account
        return account

    def op_Login(self, form):
        # value3: the redirect to the one-time pass, for accounts marked so.
        account = self.account_for(form)
        return fields(("value1", Fmt("uint32", account["user"])), ("text2", account["name"]),
                      ("value3", 1 if account.get("redirect") else 0), ("value4", Fmt("int32", 0)))

    op_LoginAlternate = op_Login

    def op_QoLogin(self, form):
        # An identifier log-in names its account by the player identifier and binds the device to it.
        proto = self.server.protocol
        data = self.server.state.data
        identifier = proto.role(form, "linkedId")
        if identifier:
            account = data["accounts"].get(identifier)
            if account is None:
                account = {"user": data["nextUser"], "name": "", "passPhrase": ""}
                data["nextUser"] += 1
                data["accounts"][identifier] = account
            device = proto.role(form, "clientText1")
            data["devices"].setdefault(device, {})["identifier"] = identifier
        else:
            account = self.account_for(form)
        # The answer names the account's character: its first one, or 0 while it has none.
        characters = self.server.state.data["characters"].get(str(account["user"]), [])
        chara = characters[0]["number"] if characters else 0
        return fields(("value1", Fmt("uint32", account["user"])), ("value2", chara), ("flag3", True))

    def op_CreateQoID(self, form):
        return fields(("newIdentifier", "qo-" + secrets.token_hex(6)))

    def op_RegistPlayerIDName(self, form):
        proto = self.server.protocol
        user = proto.role(form, "user", "0")
        name = proto.role(form, "playerName")
        for account in self.server.state.data["accounts"].values():
            if str(account["user"]) == user:
                account["name"] = name
        number = int(user) if user.isdigit() and int(user) <= 0xFFFFFFFF else 0
        return fields(("value1", Fmt("uint32", number)), ("text2", name))

    def op_SetPassPhrase(self, form):
        for account in self.server.state.data["accounts"].values():
            if str(account["user"]) == self.server.protocol.role(form, "user"):
                account["passPhrase"] = self.server.protocol.role(form, "passPhrase")
        return []

    def op_GetPassPhrase(self, form):
        for account in self.server.state.data["accounts"].values():
            if str(account["user"]) == self.server.protocol.role(form, "user"):
                return fields(("passPhrase", account["passPhrase"]))
        return fields(("passPhrase", ""))

    def op_SendPassPhrase(self, form):
        return fields(("value1", Fmt("int16", 1)))

    def op_GetShipList(self, form):
        ships = [Rec("ShipParam", fields(("value1", n), ("flag2", n == 1))) for n in (1, 2, 3)]
        return fields(("shipList", ships))

    def characters(self, form):
        user = self.server.protocol.role(form, "user", "0")
        return self.server.state.data["characters"].setdefault(user, [])

    def op_AddQoChara(self, form):
        proto = self.server.protocol
        data = self.server.state.data
        number = data["nextCharacter"]
        data["nextCharacter"] += 1
        # A character created with its class has its first set-up done; one without waits for MainCharaInitSet.
        class_key = proto.request["keys"]["classNumber"]
        self.characters(form).append({"number": number, "name": proto.role(form, "creationName"),
                                      "class": proto.role(form, "classNumber", "0"),
                                      "setUp": any(key == class_key for key, _ in form)})
        return fields(("Int1", Fmt("int32", number)))

    op_AddMobileChara = op_AddQoChara

    def op_MainCharaInitSet(self, form):
        proto = self.server.protocol
        for chara in self.characters(form):
            if str(chara["number"]) == proto.role(form, "character"):
                chara["class"] = proto.role(form, "classNumber", "0")
                chara["setUp"] = True
        return []

    def look(self, chara):
        def triple(kind, name):
            return Rec(kind, fields((name + "1", 1), (name + "2", Fmt("int16", -2) if name == "Short" else 2),
                                    (name + "3", Fmt("uint16", 3))))
        values = [("UInt1", Fmt("uint32", chara["number"])), ("Text2", chara["name"]), ("Code3", int(chara["class"]) & 0xFF),
                  ("Short4", Fmt("int16", -2)), ("Code5", 1), ("Code6", 0), ("UShort7", Fmt("uint16", 300))]
        values += [("Code%d" % n, n) for n in range(8, 12)]
        # Code13: the first set-up is done; Code14: the state (1: the character may not be chosen).
        values += [("UShort12", 7), ("Code13", 1 if chara.get("setUp", True) else 0), ("Code14", chara.get("state", 0))]
        values += [("UTriple%d" % n, triple("UShortTripleParam", "UShort")) for n in range(15, 22)]
        values += [("UShort%d" % n, n) for n in range(22, 38)]
        values += [("STriple%d" % n, triple("ShortTripleParam", "Short")) for n in range(38, 54)]
        return Rec("CharaLookParam", fields(*values))

    def info(self, chara):
        # One status entry per class (level 1), and the item and chip capacities a new character has.
        status = [Rec("CharaStatusParam", fields(("Short1", Fmt("int16", 1)), ("Int2", Fmt("int32", 0)),
                                                 ("Int3", Fmt("int32", 0)), ("Int4", Fmt("int32", 0)),
                                                 *[("UShort%d" % n, Fmt("uint16", 1 if n == 5 else 0))
                                                   for n in range(5, 14)],
                                                 ("Int14", Fmt("int32", 0)), ("Int15", Fmt("int32", 0))))
                  for _ in range(8)]
        return Rec("CharaInfoParam", fields(
            ("Long1", Fmt("int64", chara["number"])), ("Code2", int(chara["class"]) & 0xFF), ("List3", status),
            ("Words4", Rec("CharaWordsParam", [])), ("Byte5", 1), ("List6", []), ("Byte7", 0), ("Int8", 100),
            ("UShort9", 1), ("UShort10", 2), ("UShort11", 3), ("UShort12", 4), ("List13", []), ("List14", []),
            ("Byte15", 100), ("Int16", 100), ("Flag17", False)))

    def op_GetCharaList(self, form):
        return fields(("charas", [self.look(c) for c in self.characters(form)]))

    def chara(self, form):
        number = self.server.protocol.role(form, "character")
        for chara in self.characters(form):
            if str(chara["number"]) == number:
                return chara
        return {"number": int(number) if number.isdigit() else 0, "name": "", "class": "0", "setUp": True}

    def op_GetCharaInfo(self, form):
        return fields(("charaInfo", self.info(self.chara(form))))

    def op_GetQoCharaInfo(self, form):
        chara = self.chara(form)
        return fields(("chara", self.look(chara)), ("charaInfo", self.info(chara)))


# ---- the two body forms ----

def to_map(proto, record, header=None):
    result = {}
    if header is not None:
        result[proto.header_key] = to_map(proto, header)
    for name, number, value in record.fields:
        result[proto.key(number)] = to_value(proto, value)
    return result


def to_value(proto, value):
    if isinstance(value, Rec):
        return to_map(proto, value)
    if isinstance(value, list):
        return [to_value(proto, v) for v in value]
    return value


def xml_text(value):
    if isinstance(value, Fmt):
        value = value.value
    if value is True or value is False:
        return "true" if value else "false"
    return escape(str(value))


def xml_fields(record):
    parts = []
    for name, number, value in record.fields:
        if isinstance(value, Rec):
            parts.append("<%s>%s</%s>" % (name, xml_fields(value), name))
        elif isinstance(value, list):
            items = "".join("<%s>%s</%s>" % (v.cls, xml_fields(v), v.cls) if isinstance(v, Rec) else
                            "<int>%s</int>" % xml_text(v) for v in value)
            parts.append("<%s>%s</%s>" % (name, items, name))
        else:
            parts.append("<%s>%s</%s>" % (name, xml_text(value), name))
    return "".join(parts)


def to_xml(record, header):
    return ('<?xml version="1.0" encoding="utf-8"?>\n'
            '<ResponseRoot xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" '
            'xmlns:xsd="http://www.w3.org/2001/XMLSchema">'
            "<%s><header>%s</header>%s</%s><hasResponse>true</hasResponse></ResponseRoot>"
            % (record.cls, xml_fields(header), xml_fields(record), record.cls))


def main(argv=None):
    parser = argparse.ArgumentParser(description="The local game server.")
    parser.add_argument("--state", required=True)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--fault", action="append", default=[])
    parser.add_argument("--protocol", default=DEFAULT_PROTOCOL)
    parser.add_argument("--watch-stdin", action="store_true",
                        help="stop when standard input closes (the starting test process ended)")
    args = parser.parse_args(argv)
    os.makedirs(os.path.join(args.state, "contents"), exist_ok=True)
    server = GameServer(args.port, args.state, Protocol(args.protocol), args.fault)
    port = server.server_address[1]
    tmp = os.path.join(args.state, "port.tmp")
    with open(tmp, "w") as f:
        f.write("%d\n" % port)
    os.replace(tmp, os.path.join(args.state, "port"))
    print("port %d" % port, flush=True)
    if args.watch_stdin:
        threading.Thread(target=lambda: (sys.stdin.buffer.read(), os._exit(0)), daemon=True).start()
    try:
        server.serve_forever(poll_interval=0.1)
    except KeyboardInterrupt:
        pass
    finally:
        server.stopping.set()
        server.server_close()


if __name__ == "__main__":
    main()
