#!/usr/bin/env python3
"""Reads Protocol.json (the protocol literals shared with the local game server) and writes the client's constants.

Usage: GenerateProtocol.py <Protocol.json> <output .cs>
Also importable: load() returns the checked protocol table for the record generator and the fixture makers."""
import json
import sys


def load(path):
    with open(path, encoding="utf-8") as f:
        proto = json.load(f)
    keys = proto["keys"]
    texts = list(keys.values())
    # The kind texts are compared with values, not used as keys; every other text must be unique, but the
    # discriminator of field 5 is by design the same text as positional key 54.
    seen = {}
    for label, text in keys.items():
        if text in seen and {label, seen[text]} != {"K54", proto["discriminators"]["5"]}:
            raise SystemExit("Protocol.json: %s and %s share the text %r" % (label, seen[text], text))
        seen[text] = label
    for n in range(1, 27):
        if len(keys["K%d" % n]) != 1:
            raise SystemExit("Protocol.json: K%d must be one character" % n)
    for n in range(27, 55):
        if len(keys["K%d" % n]) != 2:
            raise SystemExit("Protocol.json: K%d must be two characters" % n)
    for field, label in proto["discriminators"].items():
        want = 2 if int(field) <= 26 else 3
        if len(keys[label]) != want:
            raise SystemExit("Protocol.json: discriminator %s of field %s must be %d characters" % (label, field, want))
    for group, names in proto["typeNames"].items():
        if len({text for _, text in names}) != len(names):
            raise SystemExit("Protocol.json: type names of %s are not distinct" % group)
    names = [name for name, _ in proto["operations"]]
    if len(set(names)) != len(names):
        raise SystemExit("Protocol.json: an operation name is listed twice")
    return proto


def key_number(label):
    return int(label[1:])


def write_constants(proto, out):
    lines = [
        "// Generated from Protocol.json by GenerateProtocol.py; do not edit.",
        "",
        "/// <summary>The key texts of the server's MessagePack maps, by their label.</summary>",
        "public static class ProtocolKeys",
        "{",
    ]
    for label in sorted(proto["keys"], key=key_number):
        lines.append("    public const string %s = %s;" % (label, cs_string(proto["keys"][label])))
    lines.append("    /// <summary>Every key text, so that unpacked maps can share these very strings.</summary>")
    lines.append("    public static readonly string[] All =")
    lines.append("    {")
    for label in sorted(proto["keys"], key=key_number):
        lines.append("        %s," % label)
    lines.append("    };")
    lines.append("    /// <summary>The common header key of every response.</summary>")
    lines.append("    public const string Header = %s;" % proto["headerKey"])
    lines.append("}")
    lines.append("")
    lines.append("/// <summary>The operation names the response builder knows, in the protocol file's order.</summary>")
    lines.append("public static class ProtocolOperations")
    lines.append("{")
    lines.append("    public static readonly string[] Names =")
    lines.append("    {")
    for name, _ in proto["operations"]:
        lines.append("        %s," % cs_string(name))
    lines.append("    };")
    lines.append("}")
    if "requests" in proto:
        lines.extend(request_constants(proto["requests"]))
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def check_requests(req):
    """The request keys, series and list keys must be distinct texts; every base is one of A-D."""
    texts = list(req["keys"].values())
    for prefix, count in req["keySeries"].values():
        texts.extend("%s%d" % (prefix, n) for n in range(1, count + 1))
    if len(set(texts)) != len(texts):
        raise SystemExit("Protocol.json: two request roles share a key text")
    if len(set(req["listPrefixes"].values())) != len(req["listPrefixes"]):
        raise SystemExit("Protocol.json: two indexed lists share a prefix")
    for name, (base, path) in req["operations"].items():
        if base not in "ABCD" or len(base) != 1 or not path:
            raise SystemExit("Protocol.json: request %s needs a base A-D and a path" % name)


def pascal(name):
    return name[0].upper() + name[1:]


def request_constants(req):
    check_requests(req)
    lines = [
        "",
        "/// <summary>The request side of the protocol: header texts, flag texts, result codes and keys by role.</summary>",
        "public static class ProtocolRequest",
        "{",
        "    public const string FixedHeaderKey = %s;" % cs_string(req["fixedHeader"][0]),
        "    public const string FixedHeaderValue = %s;" % cs_string(req["fixedHeader"][1]),
        "    public const string BodyFormHeaderKey = %s;" % cs_string(req["bodyFormHeader"][0]),
        "    public const string BodyFormPacked = %s;" % cs_string(req["bodyFormHeader"][1]),
        "    public const string BodyFormXml = %s;" % cs_string(req["bodyFormHeader"][2]),
        "    public const string FlagTrue = %s;" % cs_string(req["flagTexts"][0]),
        "    public const string FlagFalse = %s;" % cs_string(req["flagTexts"][1]),
        "    public const string ListSuffix = %s;" % cs_string(req["listSuffix"]),
        "    public const string FixedText = %s;" % cs_string(req["fixedText"]),
    ]
    for name, code in req["resultCodes"].items():
        lines.append("    public const int %sCode = %d;" % (pascal(name), code))
    for name, text in req["content"].items():
        lines.append("    public const string Content%s = %s;" % (pascal(name), cs_string(text)))
    lines.append("}")
    lines.append("")
    lines.append("/// <summary>The form key of each value role, the prefixes of numbered keys and of indexed lists.</summary>")
    lines.append("public static class RequestKeys")
    lines.append("{")
    for role, text in req["keys"].items():
        lines.append("    public const string %s = %s;" % (pascal(role), cs_string(text)))
    for role, (prefix, count) in req["keySeries"].items():
        lines.append("    public const string %sPrefix = %s;" % (pascal(role), cs_string(prefix)))
        lines.append("    public const int %sCount = %d;" % (pascal(role), count))
    for role, prefix in req["listPrefixes"].items():
        lines.append("    public const string %sList = %s;" % (pascal(role), cs_string(prefix)))
    lines.append("}")
    lines.append("")
    lines.append("/// <summary>Each request operation's base address (0-3: A, B, content, service state) and path.</summary>")
    lines.append("public static class RequestRoutes")
    lines.append("{")
    for name, (base, path) in req["operations"].items():
        lines.append("    public const int %sBase = %d;" % (name, "ABCD".index(base)))
        lines.append("    public const string %sPath = %s;" % (name, cs_string(path)))
    lines.append("}")
    return lines


def cs_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    write_constants(load(sys.argv[1]), sys.argv[2])
