"""Writes the first corpus of the answer reading's fuzz target into the folder given: a few answers written by the
local game server's own MessagePack writer (a login, a status that is no number, a record under another
operation's name) and an XML service-state answer. The first byte picks form, record type and operation."""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "GameServer"))
from msgpackwriter import Fmt, pack  # noqa: E402


def main(folder):
    with open(os.path.join(HERE, "..", "..", "Managed", "Game", "ServerMessages", "Protocol.json")) as f:
        proto = json.load(f)
    keys = proto["keys"]
    head = keys[proto["headerKey"]]
    names = [name for name, _ in proto["operations"]]
    login = names.index("Login")

    def answer(status, **fields):
        body = {head: {keys["K1"]: status, keys["K2"]: Fmt("raw16", "s" * 32), keys["K3"]: "OK", keys["K4"]: 1}}
        for label, value in fields.items():
            body[keys[label]] = value
        return pack(body)

    os.makedirs(folder, exist_ok=True)
    seeds = {
        "seed-login": bytes([(login << 3) | (1 << 1)]) + answer("0", K1=Fmt("uint32", 1000), K2="Rin"),
        "seed-status-text": bytes([(login << 3) | (1 << 1)]) + answer("abc"),
        "seed-other-record": bytes([(login << 3) | (2 << 1)]) + answer("0"),
        "seed-xml": bytes([1 | (2 << 1)]) + (
            b'<?xml version="1.0"?><ResponseRoot><GetServiceStateResponse><header><statusCode>0</statusCode>'
            b"</header><gameServerBase>http://127.0.0.1:1</gameServerBase></GetServiceStateResponse>"
            b"<hasResponse>true</hasResponse></ResponseRoot>"),
    }
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    main(sys.argv[1])
