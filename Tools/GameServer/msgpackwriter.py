"""The local game server's own MessagePack writer (the first-specification formats: fixraw/raw16/raw32, no str8 or
bin). Shares no code with the client's reader, so a fault that the client's writer and reader share cannot pass
unnoticed.

A value is written in its smallest format unless it is wrapped in Fmt, which names the exact format:
Fmt("uint32", 7), Fmt("raw32", "text"), Fmt("float64", 1.5), Fmt("array16", [...]), Fmt("map32", {...})."""
import struct

INT_FORMATS = {
    "uint8": (0xCC, ">B"), "uint16": (0xCD, ">H"), "uint32": (0xCE, ">I"), "uint64": (0xCF, ">Q"),
    "int8": (0xD0, ">b"), "int16": (0xD1, ">h"), "int32": (0xD2, ">i"), "int64": (0xD3, ">q"),
}


class Fmt:
    __slots__ = ("format", "value")

    def __init__(self, format, value):
        self.format = format
        self.value = value


def pack(value):
    out = bytearray()
    _write(out, value)
    return bytes(out)


def _write(out, value):
    if isinstance(value, Fmt):
        _write_fmt(out, value.format, value.value)
    elif value is None:
        out.append(0xC0)
    elif value is True:
        out.append(0xC3)
    elif value is False:
        out.append(0xC2)
    elif isinstance(value, int):
        _write_int(out, value)
    elif isinstance(value, float):
        _write_fmt(out, "float64", value)
    elif isinstance(value, str):
        _write_raw(out, value.encode("utf-8"), None)
    elif isinstance(value, (bytes, bytearray)):
        _write_raw(out, bytes(value), None)
    elif isinstance(value, (list, tuple)):
        _write_array(out, value, None)
    elif isinstance(value, dict):
        _write_map(out, value, None)
    else:
        raise TypeError("cannot pack %r" % (value,))


def _write_int(out, value):
    if 0 <= value <= 0x7F:
        out.append(value)
    elif -32 <= value < 0:
        out.append(value & 0xFF)
    elif 0 <= value <= 0xFF:
        _write_fmt(out, "uint8", value)
    elif 0 <= value <= 0xFFFF:
        _write_fmt(out, "uint16", value)
    elif 0 <= value <= 0xFFFFFFFF:
        _write_fmt(out, "uint32", value)
    elif value > 0:
        _write_fmt(out, "uint64", value)
    elif value >= -0x80:
        _write_fmt(out, "int8", value)
    elif value >= -0x8000:
        _write_fmt(out, "int16", value)
    elif value >= -0x80000000:
        _write_fmt(out, "int32", value)
    else:
        _write_fmt(out, "int64", value)


def _write_fmt(out, fmt, value):
    if fmt in INT_FORMATS:
        code, layout = INT_FORMATS[fmt]
        out.append(code)
        out += struct.pack(layout, value)
    elif fmt == "fixint":
        if not -32 <= value <= 0x7F:
            raise ValueError("fixint out of range: %d" % value)
        out.append(value & 0xFF)
    elif fmt == "float32":
        out.append(0xCA)
        out += struct.pack(">f", value)
    elif fmt == "float64":
        out.append(0xCB)
        out += struct.pack(">d", value)
    elif fmt in ("fixraw", "raw16", "raw32"):
        _write_raw(out, value.encode("utf-8") if isinstance(value, str) else bytes(value), fmt)
    elif fmt in ("fixarray", "array16", "array32"):
        _write_array(out, value, fmt)
    elif fmt in ("fixmap", "map16", "map32"):
        _write_map(out, value, fmt)
    else:
        raise ValueError("unknown format %s" % fmt)


def _header(out, count, fmt, fix_base, fix_limit, code16, code32, family):
    if fmt is None:
        fmt = "fix" + family if count < fix_limit else (family + "16" if count <= 0xFFFF else family + "32")
    if fmt == "fix" + family:
        if count >= fix_limit:
            raise ValueError("too long for fix%s" % family)
        out.append(fix_base | count)
    elif fmt == family + "16":
        out.append(code16)
        out += struct.pack(">H", count)
    else:
        out.append(code32)
        out += struct.pack(">I", count)


def _write_raw(out, data, fmt):
    _header(out, len(data), fmt, 0xA0, 32, 0xDA, 0xDB, "raw")
    out += data


def _write_array(out, items, fmt):
    _header(out, len(items), fmt, 0x90, 16, 0xDC, 0xDD, "array")
    for item in items:
        _write(out, item)


def _write_map(out, pairs, fmt):
    _header(out, len(pairs), fmt, 0x80, 16, 0xDE, 0xDF, "map")
    for key, item in pairs.items():
        _write(out, key)
        _write(out, item)
