"""Tests of the local game server: its bodies read back by python3-msgpack (an independent reader), its state across
a restart, its request log and each fault. One server per test class."""
import http.client
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import unittest
import urllib.parse
import xml.etree.ElementTree as ET

import msgpack

HERE = os.path.dirname(os.path.abspath(__file__))
SERVER = os.path.join(HERE, "..", "gameserver.py")
sys.path.insert(0, os.path.join(HERE, ".."))
from msgpackwriter import Fmt, pack  # noqa: E402

with open(os.path.join(HERE, "..", "..", "..", "Managed", "Game", "ServerMessages", "Protocol.json")) as f:
    PROTO = json.load(f)
KEYS = PROTO["keys"]
REQ = PROTO["requests"]
ROLE = REQ["keys"]
HEAD = KEYS[PROTO["headerKey"]]


def K(n):
    return KEYS["K%d" % n]


class Server:
    def __init__(self, folder, *faults):
        args = [sys.executable, SERVER, "--state", folder, "--port", "0"]
        for fault in faults:
            args += ["--fault", fault]
        self.process = subprocess.Popen(args, stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        self.port = int(line.split()[1])
        self.folder = folder

    def stop(self):
        self.process.terminate()
        self.process.wait(10)
        self.process.stdout.close()

    def request(self, path, fields=(), packed=True, method="POST", timeout=10):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=timeout)
        headers = {REQ["fixedHeader"][0]: REQ["fixedHeader"][1],
                   REQ["bodyFormHeader"][0]: REQ["bodyFormHeader"][1 if packed else 2]}
        body = urllib.parse.urlencode(list(fields)) if method == "POST" else None
        try:
            connection.request(method, path, body=body, headers=headers if method == "POST" else {})
            response = connection.getresponse()
            return response.status, response.read()
        finally:
            connection.close()

    def post(self, operation, fields=(), packed=True):
        base, path = REQ["operations"][operation]
        folder = {"A": "/account/", "B": "/game/", "D": "/state/"}[base]
        status, body = self.request(folder + path, fields, packed)
        return msgpack.unpackb(body, raw=False) if packed else body

    def log(self):
        with open(os.path.join(self.folder, "requests.log")) as f:
            return [json.loads(line) for line in f]


class WriterTests(unittest.TestCase):
    def test_every_format_reads_back(self):
        cases = [
            (Fmt("fixint", -32), -32, b"\xe0"), (Fmt("uint8", 200), 200, b"\xcc"), (Fmt("uint16", 2), 2, b"\xcd"),
            (Fmt("uint32", 4294967295), 4294967295, b"\xce"), (Fmt("uint64", 2 ** 64 - 1), 2 ** 64 - 1, b"\xcf"),
            (Fmt("int8", -1), -1, b"\xd0"), (Fmt("int16", -300), -300, b"\xd1"), (Fmt("int32", 7), 7, b"\xd2"),
            (Fmt("int64", -2 ** 63), -2 ** 63, b"\xd3"), (Fmt("float32", 1.5), 1.5, b"\xca"),
            (Fmt("float64", -0.25), -0.25, b"\xcb"), (Fmt("fixraw", "ab"), "ab", b"\xa2"),
            (Fmt("raw16", "ab"), "ab", b"\xda"), (Fmt("raw32", "ab"), "ab", b"\xdb"),
            (Fmt("array16", [1]), [1], b"\xdc"), (Fmt("map32", {"a": None}), {"a": None}, b"\xdf"),
            ("x" * 40, "x" * 40, b"\xda"), (list(range(20)), list(range(20)), b"\xdc"), (True, True, b"\xc3"),
        ]
        for value, expected, first in cases:
            data = pack(value)
            self.assertEqual(first, data[:1], value.format if isinstance(value, Fmt) else value)
            self.assertEqual(expected, msgpack.unpackb(data, raw=False))


class ProtocolTests(unittest.TestCase):
    def test_every_typed_request_path_is_a_builder_name(self):
        names = {name for name, _ in PROTO["operations"]}
        untyped = {"PostSimpleA", "PostSimpleB", "PostUntyped"}
        for operation, (base, path) in REQ["operations"].items():
            if base != "C" and operation not in untyped:
                self.assertIn(path, names, operation)


class AnswerTests(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp()
        cls.server = Server(cls.folder)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        shutil.rmtree(cls.folder)

    def test_every_operation_answers_a_readable_body_with_a_new_session(self):
        sessions = set()
        for operation in REQ["operations"]:
            if REQ["operations"][operation][0] == "C" or operation == "PostUntyped":
                continue
            body = self.server.post(operation, [(ROLE["user"], "1000"), (ROLE["character"], "1")])
            header = body[HEAD]
            self.assertEqual("0", header[K(1)], operation)
            self.assertEqual(32, len(header[K(2)]))
            sessions.add(header[K(2)])
            self.assertEqual(0, header[K(6)])
        self.assertEqual(len(sessions), len(REQ["operations"]) - 1)

    def test_sign_in_and_characters(self):
        login = self.server.post("Login", [(ROLE["accountText1"], "acc"), (ROLE["accountText2"], "pw"),
                                           (ROLE["clientText1"], "dev")])
        user = login[K(1)]
        self.assertEqual(user, self.server.post("Login", [(ROLE["accountText1"], "acc")])[K(1)])
        created = self.server.post("AddQoChara", [(ROLE["user"], str(user)), (ROLE["creationName"], "Rin"),
                                                  (ROLE["classNumber"], "2")])
        charas = self.server.post("GetCharaList", [(ROLE["user"], str(user))])[K(1)]
        self.assertEqual([(created[K(1)], "Rin", 2)], [(c[K(1)], c[K(2)], c[K(3)]) for c in charas])
        self.assertEqual(3, len(charas[0][K(15)]), "a triple record")
        info = self.server.post("GetQoCharaInfo", [(ROLE["user"], str(user)), (ROLE["character"], str(created[K(1)]))])
        self.assertEqual("Rin", info[K(1)][K(2)])
        self.assertEqual(created[K(1)], info[K(2)][K(1)])

    def test_service_state_as_xml_points_at_itself(self):
        text = self.server.post("GetServiceState", [(ROLE["clientText1"], "a")], packed=False)
        root = ET.fromstring(text)
        response = root.find("GetServiceStateResponse")
        self.assertEqual("0", response.find("header/statusCode").text)
        self.assertEqual("http://127.0.0.1:%d" % self.server.port, response.find("gameServerBase").text)
        self.assertEqual("true", root.find("hasResponse").text)

    def test_service_and_device_answers_follow_the_settings_files(self):
        contents = os.path.join(self.folder, "contents")
        with open(os.path.join(contents, "service.json"), "w") as f:
            json.dump({"open": False, "flag2": True, "optionsVariant": True, "gameServerBase": "https://g.invalid"}, f)
        with open(os.path.join(contents, "device.json"), "w") as f:
            json.dump({"title": True, "notice": "https://n.invalid/"}, f)
        try:
            root = ET.fromstring(self.server.post("GetServiceState", [], packed=False))
            response = root.find("GetServiceStateResponse")
            self.assertEqual(["false", "true", "true", "https://g.invalid"],
                             [response.find(n).text for n in ("flag1", "flag2", "flag3", "gameServerBase")])
            answers = [self.server.post("DeviceDiscerment", [(ROLE["clientText1"], "title-dev")]) for _ in range(2)]
            # flag1 first launch, flag3 known, value5 the mode, text8 the notice address of a known device.
            self.assertEqual([(True, False, 0, ""), (False, True, 1, "https://n.invalid/")],
                             [(a[K(1)], a[K(3)], a[K(5)], a[K(8)]) for a in answers])
        finally:
            os.remove(os.path.join(contents, "service.json"))
            os.remove(os.path.join(contents, "device.json"))

    def test_identifier_log_in_binds_the_device_to_its_account(self):
        contents = os.path.join(self.folder, "contents")
        with open(os.path.join(contents, "device.json"), "w") as f:
            json.dump({"title": True}, f)
        try:
            device = [(ROLE["clientText1"], "bound-dev")]
            self.server.post("DeviceDiscerment", device)
            identifier = self.server.post("CreateQoID", device)[K(1)]
            login = self.server.post("QoLogin", device + [(ROLE["linkedId"], identifier)])
            first = login[K(1)]
            self.assertEqual(0, login[K(2)], "no character yet")
            chara = self.server.post("AddQoChara", [(ROLE["user"], str(first)), (ROLE["creationName"], "Aki")])[K(1)]
            login = self.server.post("QoLogin", [(ROLE["clientText1"], "other"), (ROLE["linkedId"], identifier)])
            self.assertEqual(first, login[K(1)], "the identifier names the account")
            self.assertEqual(chara, login[K(2)], "and its character")
            answer = self.server.post("DeviceDiscerment", device)
            # Known, identifier route (mode 0), told its identifier.
            self.assertEqual((True, 0, identifier), (answer[K(3)], answer[K(5)], answer[K(7)]))
        finally:
            os.remove(os.path.join(contents, "device.json"))

    def test_log_keeps_field_order_masks_secrets_and_records_headers(self):
        fields = [(ROLE["user"], "5"), (ROLE["passPhrase"], "hunter2"), (ROLE["session"], "s"),
                  (ROLE["clientText1"], "")]
        self.server.post("SetPassPhrase", fields)
        entry = [e for e in self.server.log() if e["operation"] == "SetPassPhrase"][-1]
        self.assertEqual([[ROLE["user"], "5"], [ROLE["passPhrase"], "***"], [ROLE["session"], "***"],
                          [ROLE["clientText1"], ""]], entry["fields"])
        self.assertEqual(REQ["fixedHeader"][1], entry["headers"][REQ["fixedHeader"][0]])
        self.assertEqual("0", entry["status"])
        self.assertEqual(32, len(entry["session"]))

    def test_date_times_are_read_in_the_invariant_form(self):
        suffix = REQ["listSuffix"]
        time_key = ROLE["urgentOrderTime"]
        listed = REQ["listPrefixes"]["achievementTime2"] + "1" + suffix
        self.server.post("ReceiveUrgentQuestOrder", [(time_key, "03/04/2026 05:06:07")])
        self.server.post("GetAchievementReward", [(listed, "04.03.2026 05:06:07")])
        entries = self.server.log()[-2:]
        self.assertEqual({time_key: "2026-03-04T05:06:07"}, entries[0]["times"])
        self.assertEqual({listed: None}, entries[1]["times"], "another culture's form is unreadable")

    def test_content_files_and_refused_names(self):
        os.makedirs(os.path.join(self.folder, "contents", "files"), exist_ok=True)
        with open(os.path.join(self.folder, "contents", "files", "a.bin"), "wb") as f:
            f.write(b"\x00\x01")
        self.assertEqual((200, b"\x00\x01"), self.server.request("/contents/files/a.bin", method="GET"))
        for path in ("/contents/files/../../state.json", "/contents/files/%2e%2e/state.json", "/contents/none"):
            self.assertEqual(404, self.server.request(path, method="GET")[0], path)


class FaultTests(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp()
        cls.server = Server(cls.folder, "GetShipList:status=3002*2")

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        shutil.rmtree(cls.folder)

    def fault(self, operation, kind, count=1):
        connection = http.client.HTTPConnection("127.0.0.1", self.server.port, timeout=5)
        connection.request("POST", "/__fault", body=json.dumps({"operation": operation, "kind": kind,
                                                                "count": count}))
        self.assertEqual(200, connection.getresponse().status)
        connection.close()

    def test_command_line_fault_counts_down(self):
        statuses = [self.server.post("GetShipList")[HEAD][K(1)] for _ in range(3)]
        self.assertEqual(["3002", "3002", "0"], statuses)

    def test_statuses_and_flag(self):
        for kind, key, expected in [("status=100", 1, "100"), ("status=103", 1, "103"), ("status=135", 1, "135"),
                                    ("status=145", 1, "145"), ("status=abc", 1, "abc"), ("flag3", 6, 1)]:
            self.fault("Logout", kind)
            self.assertEqual(expected, self.server.post("Logout")[HEAD][K(key)], kind)
        self.assertEqual("0", self.server.post("Logout")[HEAD][K(1)])

    def test_broken_bodies(self):
        self.fault("Login", "cut")
        with self.assertRaises(Exception):
            msgpack.unpackb(self.server.request("/account/Login", [])[1], raw=False)
        self.fault("GetServiceStateInfo", "cut")
        with self.assertRaises(ET.ParseError):
            ET.fromstring(self.server.request("/state/GetServiceStateInfo", [], packed=False)[1])
        self.fault("Login", "empty")
        self.assertEqual((200, b""), self.server.request("/account/Login", []))
        self.fault("Login", "midbody")
        with self.assertRaises(http.client.IncompleteRead):
            self.server.request("/account/Login", [])
        self.fault("Login", "closed")
        with self.assertRaises((http.client.RemoteDisconnected, ConnectionError)):
            self.server.request("/account/Login", [])
        self.assertEqual("0", self.server.post("Login")[HEAD][K(1)])
        faults = [e["fault"] for e in self.server.log() if e["operation"] == "Login"]
        self.assertEqual(["cut", "empty", "midbody", "closed", None], faults)

    def test_hold_answers_nothing_until_the_client_gives_up(self):
        self.fault("GetPassPhrase", "hold")
        with self.assertRaises(socket.timeout):
            self.server.request("/game/GetPassPhrase", [], timeout=0.3)
        self.assertEqual("0", self.server.post("GetPassPhrase")[HEAD][K(1)])

    def test_unknown_fault_is_refused(self):
        connection = http.client.HTTPConnection("127.0.0.1", self.server.port, timeout=5)
        connection.request("POST", "/__fault", body=json.dumps({"operation": "Login", "kind": "melt"}))
        self.assertEqual(400, connection.getresponse().status)
        connection.close()


class RestartTests(unittest.TestCase):
    def test_restart_keeps_accounts_and_characters(self):
        folder = tempfile.mkdtemp()
        try:
            server = Server(folder)
            user = server.post("Login", [(ROLE["accountText1"], "keep")])[K(1)]
            server.post("AddQoChara", [(ROLE["user"], str(user)), (ROLE["creationName"], "Ada")])
            server.stop()
            server = Server(folder)
            try:
                self.assertEqual(user, server.post("Login", [(ROLE["accountText1"], "keep")])[K(1)])
                names = [c[K(2)] for c in server.post("GetCharaList", [(ROLE["user"], str(user))])[K(1)]]
                self.assertEqual(["Ada"], names)
                self.assertEqual(4, len(server.log()), "one log across the restart")
            finally:
                server.stop()
        finally:
            shutil.rmtree(folder)


if __name__ == "__main__":
    unittest.main()
