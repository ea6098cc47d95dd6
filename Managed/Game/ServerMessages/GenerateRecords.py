#!/usr/bin/env python3
"""Writes the server message records from Records.schema: one partial class per record with its fields and its
FromDictionary, the type-name selections, the response builder's table and ResponseRoot.

Usage: GenerateRecords.py <Records.schema> <Protocol.json> <output .cs>
Also importable: parse() and decode_fields() give the records and their field keys to the fixture makers."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import GenerateProtocol  # noqa: E402

SCALARS = {
    # kind: (C# type, read expression with {v} the value)
    "byte": ("byte", "ValueConverter.ToByte({v})"),
    "code": ("byte", "(byte)ValueConverter.ToInt32({v})"),
    "int16": ("short", "ValueConverter.ToInt16({v})"),
    "uint16": ("ushort", "ValueConverter.ToUInt16({v})"),
    "int32": ("int", "ValueConverter.ToInt32({v})"),
    "uint32": ("uint", "ValueConverter.ToUInt32({v})"),
    "int64": ("long", "ValueConverter.ToInt64({v})"),
    "uint64": ("ulong", "ValueConverter.ToUInt64({v})"),
    "float": ("float", "(float){v}"),
    "bool": ("bool", "(bool){v}"),
    "text": ("string", "(string){v}"),
    "time": ("System.DateTime", "new System.DateTime(ValueConverter.ToInt64({v}))"),
}
COMPOUND = ("record", "list", "array", "choice")
ARRAYS = {"ints": ("int", "ValueConverter.ToInt32"), "bytes": ("byte", "ValueConverter.ToByte")}
# Element kinds of a number list ("list int64"): a List of the kind's type, each element through its converter.
NUMBER_LISTS = ("byte", "int16", "uint16", "int32", "uint32", "int64", "uint64")


def number_list(f):
    return f.kind == "list" and f.target in NUMBER_LISTS


class Field:
    def __init__(self, name, kind, target=None, new=False, key=None):
        self.name, self.kind, self.target, self.new, self.key = name, kind, target, new, key


class Record:
    def __init__(self, name, namespace, base, abstract):
        self.name, self.namespace, self.base, self.abstract = name, namespace, base, abstract
        self.fields = []

    @property
    def full(self):
        return "global::" + (self.namespace + "." if self.namespace else "") + self.name


def expand(name):
    m = re.fullmatch(r"(\w*)\{(\d+)\.\.(\d+)\}", name)
    if not m:
        return [name]
    return ["%s%d" % (m.group(1), i) for i in range(int(m.group(2)), int(m.group(3)) + 1)]


def parse(path):
    records, namespace, current = {}, None, None
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].rstrip()
            if not line.strip():
                continue
            words = line.split()
            where = "%s:%d" % (os.path.basename(path), number)
            if words[0] == "namespace":
                namespace = None if words[1] == "-" else words[1]
            elif words[0] == "class":
                name, base, abstract = words[1], None, False
                rest = words[2:]
                if rest[:1] == [":"]:
                    base, rest = rest[1], rest[2:]
                if rest == ["abstract"]:
                    abstract, rest = True, []
                if rest or name in records:
                    raise SystemExit("%s: bad or repeated class line" % where)
                current = records[name] = Record(name, namespace, base, abstract)
            else:
                if current is None or not line.startswith(" "):
                    raise SystemExit("%s: a field outside a class" % where)
                key = None
                if words[-1].startswith("@"):
                    key = words.pop()[1:]
                new = words[-1] == "new"
                if new:
                    words.pop()
                kind = words[1]
                target = words[2] if kind in COMPOUND else None
                if kind not in SCALARS and kind not in ARRAYS and target is None:
                    raise SystemExit("%s: unknown field kind %s" % (where, kind))
                for name in expand(words[0]):
                    current.fields.append(Field(name, kind, target, new, key))
    for r in records.values():
        if r.base and r.base not in records:
            raise SystemExit("%s: unknown base %s" % (r.name, r.base))
        for fld in r.fields:
            if fld.kind in ("record", "list", "array") and fld.target not in records and not number_list(fld):
                raise SystemExit("%s.%s: unknown record %s" % (r.name, fld.name, fld.target))
    return records


def chain(records, r):
    out = []
    while r is not None:
        out.append(r)
        r = records.get(r.base) if r.base else None
    return out


def decode_fields(records, r):
    """The fields a record reads, in reading order, each with its key label: explicitly keyed fields of the whole
    chain first (base first), then the positional fields, the record's own before those of its bases."""
    levels = chain(records, r)
    keyed = [(f, f.key) for level in reversed(levels) for f in level.fields if f.key]
    positional = [f for level in levels for f in level.fields if not f.key]
    return keyed + [(f, "K%d" % (i + 1)) for i, f in enumerate(positional)]


def cs_type(records, f):
    if f.kind in SCALARS:
        return SCALARS[f.kind][0]
    if f.kind in ARRAYS:
        return ARRAYS[f.kind][0] + "[]"
    if f.kind == "record":
        return records[f.target].full
    if number_list(f):
        return "List<%s>" % SCALARS[f.target][0]
    if f.kind == "list":
        return "List<%s>" % records[f.target].full
    if f.kind == "array":
        return records[f.target].full + "[]"
    return "object"


def choice_classes(proto, group):
    if group == "ItemChoice":
        return [(cls, proto["keys"][label]) for cls, label in proto["itemChoice"]]
    if group not in proto["typeNames"]:
        raise SystemExit("unknown choice group %s" % group)
    return [tuple(pair) for pair in proto["typeNames"][group]]


def discriminator(proto, label):
    field = str(int(label[1:]))
    if field not in proto["discriminators"]:
        raise SystemExit("no discriminator key for a type-selected field under %s" % label)
    return proto["discriminators"][field]


def read_statement(records, proto, f, label):
    v = "value"
    target = "record.%s" % f.name
    if f.kind in SCALARS:
        return ["%s = %s;" % (target, SCALARS[f.kind][1].format(v=v))]
    if f.kind in ARRAYS:
        elem, conv = ARRAYS[f.kind]
        return ["var items = (List<object>)value;",
                "var array = new %s[items.Count];" % elem,
                "for (int i = 0; i < array.Length; ++i)",
                "    array[i] = %s(items[i]);" % conv,
                "%s = array;" % target]
    if number_list(f):
        # A nil element is refused like a list field that holds no list: as a cast failure.
        return ["var items = (List<object>)value;",
                "var list = new List<%s>(items.Count);" % SCALARS[f.target][0],
                "for (int i = 0; i < items.Count; ++i)",
                "{",
                "    object item = items[i];",
                "    if (item == null)",
                "        throw new InvalidCastException(\"a list of numbers holds nil\");",
                "    list.Add(%s);" % SCALARS[f.target][1].format(v="item"),
                "}",
                "%s = list;" % target]
    t = records.get(f.target)
    if f.kind == "record":
        return ["%s = %s.FromDictionary(value as UnpackedMap);" % (target, t.full)]
    if f.kind == "list":
        return ["var items = (List<object>)value;",
                "var list = new List<%s>(items.Count);" % t.full,
                "for (int i = 0; i < items.Count; ++i)",
                "    list.Add(%s.FromDictionary(items[i] as UnpackedMap));" % t.full,
                "%s = list;" % target]
    if f.kind == "array":
        return ["var items = (List<object>)value;",
                "var array = new %s[items.Count];" % t.full,
                "for (int i = 0; i < array.Length; ++i)",
                "    array[i] = %s.FromDictionary(items[i] as UnpackedMap);" % t.full,
                "%s = array;" % target]
    # choice: the discriminator must be there (a plain look-up) and be a text or nil.
    d = discriminator(proto, label)
    return ["var kind = (string)map[ProtocolKeys.%s];" % d,
            "if (kind != null)",
            "    %s = RecordChoices.Decode%s(kind, value as UnpackedMap);" % (target, f.target)]


def xml_attributes(records, proto, f):
    if f.kind != "choice":
        return []
    # Element names carry the field's name: two choice fields of one record may select the same class.
    return ['[XmlElement("%s.%s", typeof(%s))]' % (f.name, cls, records[cls].full)
            for cls, _ in choice_classes(proto, f.target)]


def has_decoder(records, name):
    return name is not None and not records[name].abstract


def write_record(records, proto, r, out):
    out.append("    [Serializable]")
    base = " : %s" % records[r.base].full if r.base else ""
    out.append("    public %spartial class %s%s" % ("abstract " if r.abstract else "", r.name, base))
    out.append("    {")
    for f in r.fields:
        for attr in xml_attributes(records, proto, f):
            out.append("        " + attr)
        init = " = new %s()" % cs_type(records, f) if f.new else ""
        out.append("        public %s %s%s;" % (cs_type(records, f), f.name, init))
    if not r.abstract:
        hides = any(has_decoder(records, lvl.name) for lvl in chain(records, r)[1:])
        out.append("")
        out.append("        public static %s%s FromDictionary(UnpackedMap map)" % ("new " if hides else "", r.name))
        out.append("        {")
        out.append("            var record = new %s();" % r.name)
        out.append("            if (map == null)")
        out.append("                return record;")
        fields = decode_fields(records, r)
        if fields:
            out.append("            object value;")
        for f, label in fields:
            if label not in proto["keys"]:
                raise SystemExit("%s.%s: key %s is not in Protocol.json" % (r.name, f.name, label))
            out.append("            if (map.TryGetValue(ProtocolKeys.%s, out value) && value != null)" % label)
            body = read_statement(records, proto, f, label)
            if len(body) == 1:
                out.append("                " + body[0])
            else:
                out.append("            {")
                out.extend("                " + s for s in body)
                out.append("            }")
        out.append("            return record;")
        out.append("        }")
    out.append("    }")


def write(records, proto, path):
    out = ["// Generated from Records.schema and Protocol.json by GenerateRecords.py; do not edit.",
           "using System;",
           "using System.Collections.Generic;",
           "using System.Xml.Serialization;",
           "using UnpackedMap = System.Collections.Generic.Dictionary<string, object>;",
           ""]
    by_ns = {}
    for r in records.values():
        by_ns.setdefault(r.namespace, []).append(r)
    for ns, rs in by_ns.items():
        indent = "    " if ns else ""
        if ns:
            out += ["namespace %s" % ns, "{"]
        for r in rs:
            block = []
            write_record(records, proto, r, block)
            out.extend((line[4:] if not ns else line) if line else line for line in block)
            out.append("")
        if ns:
            out[-1] = "}"
            out.append("")
    out.extend(write_choices(records, proto))
    out.extend(write_builder(records, proto))
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


def used_choice_groups(records):
    groups = []
    for r in records.values():
        for f in r.fields:
            if f.kind == "choice" and f.target not in groups:
                groups.append(f.target)
    return groups


def write_choices(records, proto):
    out = ["/// <summary>Type-name selections: the text under a field's discriminator key picks the record class.</summary>",
           "internal static class RecordChoices",
           "{"]
    for group in used_choice_groups(records):
        classes = choice_classes(proto, group)
        out.append("    static readonly Dictionary<string, int> %sNames = new Dictionary<string, int>(%d)" % (group, len(classes)))
        out.append("    {")
        for i, (cls, text) in enumerate(classes):
            if cls not in records:
                raise SystemExit("choice %s names unknown record %s" % (group, cls))
            out.append("        { %s, %d }," % (GenerateProtocol.cs_string(text), i))
        out.append("    };")
        out.append("")
        out.append("    public static object Decode%s(string kind, UnpackedMap map)" % group)
        out.append("    {")
        out.append("        int index;")
        out.append("        if (!%sNames.TryGetValue(kind, out index))" % group)
        out.append("            return null;")
        out.append("        switch (index)")
        out.append("        {")
        for i, (cls, _) in enumerate(classes):
            out.append("            case %d: return %s.FromDictionary(map);" % (i, records[cls].full))
        out.append("            default: return null;")
        out.append("        }")
        out.append("    }")
        out.append("")
    out[-1] = "}"
    out.append("")
    return out


def responses(records):
    return [r for r in records.values()
            if not r.abstract and any(lvl.name == "Response" for lvl in chain(records, r))]


def write_builder(records, proto):
    out = ["public static partial class ResponseParser",
           "{",
           "    static Dictionary<string, Func<UnpackedMap, global::Krel.Common.O.Response.Response>> CreateBuilders()",
           "    {",
           "        var table = new Dictionary<string, Func<UnpackedMap, global::Krel.Common.O.Response.Response>>(%d);"
           % len(proto["operations"])]
    for name, cls in proto["operations"]:
        if cls not in records:
            raise SystemExit("operation %s names unknown response %s" % (name, cls))
        out.append("        table.Add(%s, %s.FromDictionary);" % (GenerateProtocol.cs_string(name), records[cls].full))
    out += ["        return table;", "    }", "}", "",
            "/// <summary>The root of one decoded answer; the XML form of a response is read into it.</summary>",
            "[Serializable]",
            "public partial class ResponseRoot",
            "{"]
    for r in responses(records):
        out.append('    [XmlElement("%s", typeof(%s))]' % (r.name, r.full))
    out += ["    public global::Krel.Common.O.Response.Response response;",
            "    public bool hasResponse;",
            "}"]
    return out


if __name__ == "__main__":
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    recs = parse(sys.argv[1])
    write(recs, GenerateProtocol.load(sys.argv[2]), sys.argv[3])
