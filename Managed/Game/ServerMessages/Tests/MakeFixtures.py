#!/usr/bin/env python3
"""Writes the server message test fixtures with python3-msgpack, from Records.schema and Protocol.json.

Usage: MakeFixtures.py <Records.schema> <Protocol.json> <output folder> [--seeds <folder>] [--bench <file>]

  records.fixture     every record class: a MessagePack body with every field set, and the values expected back
  typenames.fixture   the type-name text of every type-selected record class
  operations.fixture  every operation name with the full name of its response class, as the protocol file lists them
  crosscheck.fixture  seeded random value trees (every integer width and edge, float 32/64, texts, invalid UTF-8,
                      raw 16/32, nesting): a body and the kinds and values an unpacker must give
  --seeds             fuzzing seeds: a byte picking the operation (its index in Protocol.json), then a body
  --bench             the body of a character information answer of about 1 MB (about 2,500 items)
  --bench-lobby       the body of a lobby information answer of about 1 MB (lists of units, items and statuses)

Expected values are written as lines "path=value" (numbers in decimal, floats as their bits, times as ticks,
records as their class name followed by their fields), the form the tests print decoded records in."""
import os
import random
import struct
import sys

import msgpack

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import GenerateProtocol  # noqa: E402
import GenerateRecords  # noqa: E402


def packer(single_float):
    return msgpack.Packer(use_bin_type=False, use_single_float=single_float)


def pack_body(tree):
    """Records hold 32-bit floats only: the whole body packs floats as float 32."""
    return packer(True).pack(tree)


class RecordMaker:
    def __init__(self, records, proto):
        self.records, self.proto = records, proto
        self.counter = 0
        self.choice_turn = {}

    def next(self):
        self.counter += 1
        return self.counter

    def scalar(self, kind):
        c = self.next()
        if kind == "byte":
            v = c % 250 + 1
            return v, str(v)
        if kind == "code":  # read as 32 bits, the low 8 kept
            v = c % 200 + 1
            return v + 256, str(v)
        if kind == "int16":
            v = -(c % 30000) - 1
            return v, str(v)
        if kind == "uint16":
            v = 40000 + c % 20000
            return v, str(v)
        if kind == "int32":
            v = (100003 * c) % 2000000000
            v = -v if c % 2 else v
            return v, str(v)
        if kind == "uint32":
            v = 3000000000 + c
            return v, str(v)
        if kind == "int64":
            v = -(1 << 40) * c if c % 2 else (1 << 40) * c
            return v, str(v)
        if kind == "uint64":
            v = (1 << 63) + c
            return v, str(v)
        if kind == "float":
            v = (c % 1000) + 0.5
            return v, "f:" + struct.pack(">f", v).hex()
        if kind == "bool":
            v = c % 2 == 0
            return v, "true" if v else "false"
        if kind == "text":
            v = "t%d%s" % (c, "\u00e9" if c % 3 == 0 else "")
            return v, v
        if kind == "time":
            v = 630000000000000000 + c * 36000000000
            return v, str(v)
        raise ValueError(kind)

    def record(self, name, path, lines):
        """The map of one record with every field set; the expected lines go to lines."""
        r = self.records[name]
        lines.append("%s=%s" % (path, name))
        values = {}
        decoded = GenerateRecords.decode_fields(self.records, r)
        for f, label in decoded:
            values[f.name] = self.field(r, f, label, path + "." + f.name)
        body = {}
        for f, label in decoded:
            body.update(values[f.name][0])
        # Expected lines in declaration order: the base's fields before the record's own.
        for level in reversed(GenerateRecords.chain(self.records, r)):
            for f in level.fields:
                lines.extend(values[f.name][1])
        return body

    def field(self, r, f, label, path):
        key = self.proto["keys"][label]
        if f.kind in GenerateRecords.SCALARS:
            v, text = self.scalar(f.kind)
            return {key: v}, ["%s=%s" % (path, text)]
        if f.kind in ("ints", "bytes"):
            c = self.next()
            items = [c % 256, (c * 7) % 256, 255] if f.kind == "bytes" else [c, -c, 2147483647]
            lines = ["%s=[%d]" % (path, len(items))] + ["%s[%d]=%d" % (path, i, v) for i, v in enumerate(items)]
            return {key: items}, lines
        if GenerateRecords.number_list(f):
            items = [self.scalar(f.target) for _ in range(3)]
            lines = ["%s=[3]" % path] + ["%s[%d]=%s" % (path, i, text) for i, (_, text) in enumerate(items)]
            return {key: [v for v, _ in items]}, lines
        if f.kind == "record":
            lines = []
            return {key: self.record(f.target, path, lines)}, lines
        if f.kind in ("list", "array"):
            lines = ["%s=[2]" % path]
            items = [self.record(f.target, "%s[%d]" % (path, i), lines) for i in range(2)]
            return {key: items}, lines
        # choice: the classes of the group in turn
        classes = GenerateRecords.choice_classes(self.proto, f.target)
        turn = self.choice_turn.get(f.target, 0)
        self.choice_turn[f.target] = turn + 1
        cls, text = classes[turn % len(classes)]
        lines = []
        value = self.record(cls, path, lines)
        disc = self.proto["keys"][GenerateRecords.discriminator(self.proto, label)]
        return {key: value, disc: text}, lines


def concrete(records):
    return [r for r in records.values() if not r.abstract]


def write_records(records, proto, out_dir):
    maker = RecordMaker(records, proto)
    bodies = {}
    with open(os.path.join(out_dir, "records.fixture"), "w", encoding="utf-8") as f:
        for r in concrete(records):
            lines = []
            body = pack_body(maker.record(r.name, "", lines))
            bodies[r.name] = body
            full = (r.namespace + "." if r.namespace else "") + r.name
            f.write("record %s\nbody %s\n" % (full, body.hex()))
            f.write("".join(line + "\n" for line in lines))
            f.write("end\n")
    return bodies


# Random value trees for the cross-check.
INT_EDGES = [0, 1, 127, 128, 255, 256, 65535, 65536, 2**31 - 1, 2**31, 2**32 - 1, 2**32, 2**63 - 1, 2**63,
             2**64 - 1, -1, -31, -32, -33, -127, -128, -129, -32767, -32768, -32769, -2**31, -2**31 - 1, -2**63]
FLOAT_EDGES = [0.0, -0.0, 1.0, -1.5, 3.4028234663852886e38, 1e-45, float("inf"), float("-inf")]
TEXT_SAMPLES = ["", "a", "abc", "\u00e9t\u00e9", "\u65e5\u672c", "\U0001f600"]
BAD_BYTES = [b"\xc3\x28", b"\x80", b"\xbf", b"\xff", b"\xfe", b"a\x80b", b"\xc3\x28\xff"]


def int_kind(v):
    if v >= 0:
        return "i" if v <= 127 else ("u" if v < 2**32 else "U")
    return "i" if v >= -2**31 else "l"


def text_dump(s):
    return "s:" + s.encode("utf-8").hex()


class TreeMaker:
    def __init__(self, seed):
        self.rng = random.Random(seed)

    def scalar(self, out, pick=None):
        rng = self.rng
        if pick is None:
            pick = rng.randrange(9)
        if pick == 0:
            out.write(packer(False).pack(None))
            return "nil"
        if pick == 1:
            v = rng.random() < 0.5
            out.write(packer(False).pack(v))
            return "b:1" if v else "b:0"
        if pick == 2:
            v = rng.choice(INT_EDGES)
            out.write(packer(False).pack(v))
            return "%s:%d" % (int_kind(v), v)
        if pick == 3:
            v = rng.randrange(-2**63, 2**64)
            out.write(packer(False).pack(v))
            return "%s:%d" % (int_kind(v), v)
        if pick == 4:
            v = struct.unpack(">f", struct.pack(">f", rng.choice(FLOAT_EDGES + [rng.uniform(-1e6, 1e6)])))[0]
            out.write(packer(True).pack(v))
            return "f:" + struct.pack(">f", v).hex()
        if pick == 5:
            v = rng.choice(FLOAT_EDGES + [rng.uniform(-1e300, 1e300)])
            out.write(packer(False).pack(v))
            return "d:" + struct.pack(">d", v).hex()
        if pick == 6:
            v = rng.choice(TEXT_SAMPLES)
            out.write(packer(False).pack(v))
            return text_dump(v)
        if pick == 7:
            raw = rng.choice(BAD_BYTES)
            out.write(packer(False).pack(raw))
            return text_dump(raw.decode("utf-8", "replace"))
        # long texts: raw 16, now and then raw 32
        length = rng.choice([31, 32, 300, 65535, 65536]) if rng.random() < 0.01 else rng.randrange(32, 400)
        v = "".join(rng.choice("abcdefghij\u00e9") for _ in range(length))
        out.write(packer(False).pack(v))
        return text_dump(v)

    def value(self, out, depth):
        rng = self.rng
        # Containers thin out with depth (at most about one nested container per container), so trees stay small;
        # now and then a long flat list or map of scalars (array 32 / map 32 kinds) at the top.
        if depth == 0 and rng.random() < 0.01:
            count, flat = 70000, True
        elif depth < 7 and rng.random() < 0.6 / (depth + 1):
            count, flat = rng.choice([0, 1, 3, 15, 16, 17]), False
        else:
            return self.scalar(out)
        element = (lambda o: self.scalar(o, pick=2)) if flat else (lambda o: self.value(o, depth + 1))
        if rng.random() < 0.5:
            out.write(packer(False).pack_array_header(count))
            return "[" + ",".join(element(out) for _ in range(count)) + "]"
        out.write(packer(False).pack_map_header(count))
        entries = []
        for i in range(count):
            key = "k%d" % i
            out.write(packer(False).pack(key))
            entries.append((key, element(out)))
        entries.sort()
        return "{" + ",".join("%s=%s" % (text_dump(k), v) for k, v in entries) + "}"


def write_crosscheck(out_dir, cases=200, seed=20261217):
    import io
    with open(os.path.join(out_dir, "crosscheck.fixture"), "w", encoding="utf-8") as f:
        for case in range(cases):
            buf = io.BytesIO()
            dump = TreeMaker(seed + case).value(buf, 0)
            f.write("tree %d\nbody %s\nexpect %s\n" % (case, buf.getvalue().hex(), dump))


def write_seeds(proto, bodies, folder):
    os.makedirs(folder, exist_ok=True)
    ops = proto["operations"]
    for index, (name, cls) in enumerate(ops):
        if cls in bodies:
            with open(os.path.join(folder, "seed-%s" % name), "wb") as f:
                f.write(bytes([index]) + bodies[cls])
    with open(os.path.join(folder, "seed-xml"), "wb") as f:
        f.write(b"\xff<ResponseRoot><LoginResponse><value1>3</value1></LoginResponse>"
                b"<hasResponse>true</hasResponse></ResponseRoot>")


def write_bench(records, proto, path, items=3000):
    """GetCharaInfo's answer: a character whose item list holds `items` items, each with a detail."""
    maker = RecordMaker(records, proto)
    lines = []
    info = maker.record("CharaInfoParam", "", lines)
    item_key = proto["keys"]["K13"]
    template = info[item_key]
    info[item_key] = [maker.record("ItemParam", "", []) for _ in range(items)]
    del template
    body = {proto["keys"][proto["headerKey"]]: maker.record("ResponseHeader", "", []), proto["keys"]["K1"]: info}
    with open(path, "wb") as f:
        f.write(pack_body(body))


def write_bench_lobby(records, proto, path, target=1 << 20):
    """GetLobbyInfo's answer with every field set and its two unit lists, its item list and its status list grown
    (in equal numbers) to about `target` bytes."""
    maker = RecordMaker(records, proto)
    body = maker.record("GetLobbyInfoResponse", "", [])
    grown = {"K23": "UnitInfoParam", "K24": "UnitInfoParam", "K25": "ExtendedItemParam", "K31": "CharaStatusParam"}

    def fill(count):
        for label, cls in grown.items():
            body[proto["keys"][label]] = [maker.record(cls, "", []) for _ in range(count)]
        return pack_body(body)

    per_entry = (len(fill(100)) - len(fill(0))) / 100.0
    packed = fill(max(1, int((target - len(fill(0))) / per_entry)))
    with open(path, "wb") as f:
        f.write(packed)


def main(argv):
    if len(argv) < 4:
        raise SystemExit(__doc__)
    records = GenerateRecords.parse(argv[1])
    proto = GenerateProtocol.load(argv[2])
    out_dir = argv[3]
    os.makedirs(out_dir, exist_ok=True)
    bodies = write_records(records, proto, out_dir)
    with open(os.path.join(out_dir, "typenames.fixture"), "w", encoding="utf-8") as f:
        for group in proto["typeNames"].values():
            f.write("".join("%s %s\n" % (cls, text) for cls, text in group))
    with open(os.path.join(out_dir, "operations.fixture"), "w", encoding="utf-8") as f:
        for name, cls in proto["operations"]:
            r = records[cls]
            f.write("%s %s\n" % (name, (r.namespace + "." if r.namespace else "") + r.name))
    write_crosscheck(out_dir)
    rest = argv[4:]
    while rest:
        option, value, rest = rest[0], rest[1], rest[2:]
        if option == "--seeds":
            write_seeds(proto, bodies, value)
        elif option == "--bench":
            write_bench(records, proto, value)
        elif option == "--bench-lobby":
            write_bench_lobby(records, proto, value)
        else:
            raise SystemExit("unknown option " + option)


if __name__ == "__main__":
    main(sys.argv)
