#!/usr/bin/env python3
"""Writes the content record classes and their serializer model from ContentsSchema.txt.

    ContentsSchemaGenerator.py SCHEMA records|model OUT

"records" writes one class (or struct) per record type, with its members as properties; "model" writes
ContentsTypeModel: the key table and, per type, a Write and a Read operation that handle each member directly.
The schema is checked first: a schema that breaks a rule below stops the build with the line at fault.
"""

import re
import sys

TYPE_COUNT = 187
FIRST_ROOT_KEY = 164
FAMILY_SIZES = {"RecordKey": 5, "ContentsGroup": 13, "ContentsRecord": 66, "ContentsTable": 80}

# kind: (C# type, wire type, writer call, reader call, packable)
SCALARS = {
    "int32": ("int", "Variant", "WriteInt32", "ReadInt32", True),
    "uint32": ("uint", "Variant", "WriteUInt32", "ReadUInt32", True),
    "int64": ("long", "Variant", "WriteInt64", "ReadInt64", True),
    "int16": ("short", "Variant", "WriteInt16", "ReadInt16", True),
    "byte": ("byte", "Variant", "WriteByte", "ReadByte", True),
    "bool": ("bool", "Variant", "WriteBoolean", "ReadBoolean", True),
    "float": ("float", "Fixed32", "WriteSingle", "ReadSingle", False),
    "string": ("string", "String", "WriteString", "ReadString", False),
}


class SchemaError(Exception):
    pass


class Member:
    def __init__(self, number, name, kind, line):
        self.number = number
        self.name = name
        self.array = kind.endswith("[]")
        self.kind = kind[:-2] if self.array else kind
        self.line = line


class RecordType:
    def __init__(self, key, name, base, tag, is_struct, line):
        self.key = key
        self.name = name
        self.base = base
        self.tag = tag
        self.is_struct = is_struct
        self.line = line
        self.members = []
        self.subtypes = []  # direct subtypes, in tag order once checked


def parse(text):
    """Returns the record types in key order; raises SchemaError naming the line of the first fault."""
    types = []
    current = None
    type_re = re.compile(r"^type\s+(\d+)\s+(\w+)(?:\s*:\s*(\w+)\s+(\d+))?(\s+struct)?$")
    member_re = re.compile(r"^(\d+)(?:\.\.(\d+))?\s+(\w*)(#(?:\+(\d+))?)?(\w*)\s+(\w+(?:\[\])?)$")
    for number, raw in enumerate(text.splitlines(), 1):
        line = raw.split("#", 1)[0].strip() if raw.lstrip().startswith("#") else raw.strip()
        if not line:
            continue
        if line.startswith("type"):
            m = type_re.match(line)
            if not m:
                raise SchemaError("line %d: malformed type line: %s" % (number, raw))
            key, name, base, tag, struct = m.groups()
            current = RecordType(int(key), name, base, int(tag) if tag else None, bool(struct), number)
            types.append(current)
            continue
        m = member_re.match(line)
        if not m or current is None:
            raise SchemaError("line %d: malformed member line: %s" % (number, raw))
        first, last, prefix, hash_mark, offset, suffix, kind = m.groups()
        first = int(first)
        last = int(last) if last else first
        if hash_mark is None and last != first:
            raise SchemaError("line %d: a range of fields needs '#' in the name" % number)
        for field in range(first, last + 1):
            if hash_mark is None:
                name = prefix + suffix
            else:
                name = "%s%d%s" % (prefix, field - int(offset or 0), suffix)
            current.members.append(Member(field, name, kind, number))
    check(types)
    return types


def check(types):
    by_name = {}
    for t in types:
        if t.name in by_name:
            raise SchemaError("line %d: type %s declared twice" % (t.line, t.name))
        by_name[t.name] = t
    if len(types) != TYPE_COUNT:
        raise SchemaError("the schema declares %d types, not %d" % (len(types), TYPE_COUNT))
    for index, t in enumerate(types):
        if t.key != index:
            raise SchemaError("line %d: type %s has key %d where %d comes next" % (t.line, t.name, t.key, index))
        is_root = t.base is None
        if is_root != (t.key >= FIRST_ROOT_KEY):
            raise SchemaError("line %d: keys %d to %d are the types without a base" %
                              (t.line, FIRST_ROOT_KEY, TYPE_COUNT - 1))
        if t.base is not None:
            base = by_name.get(t.base)
            if base is None:
                raise SchemaError("line %d: unknown base %s" % (t.line, t.base))
            if base.is_struct or t.is_struct:
                raise SchemaError("line %d: value types take no part in inheritance" % t.line)
            base.subtypes.append(t)
        previous = 0
        for m in t.members:
            if m.number <= previous:
                raise SchemaError("line %d: field numbers of %s must rise" % (m.line, t.name))
            previous = m.number
            if m.kind not in SCALARS and m.kind != "bytes" and m.kind not in by_name:
                raise SchemaError("line %d: unknown kind %s" % (m.line, m.kind))
            if m.kind == "bytes" and m.array:
                raise SchemaError("line %d: arrays of byte blocks are not a member kind" % m.line)
    for t in types:
        tags = sorted(s.tag for s in t.subtypes)
        if len(set(tags)) != len(tags):
            raise SchemaError("line %d: %s has a subtype tag used twice" % (t.line, t.name))
        own = {m.number for m in t.members}
        clash = own.intersection(tags)
        if clash:
            raise SchemaError("line %d: %s uses field %d both as member and as subtype tag" %
                              (t.line, t.name, min(clash)))
        t.subtypes.sort(key=lambda s: s.tag)
    for root_name, size in FAMILY_SIZES.items():
        root = by_name.get(root_name)
        if root is None or root.base is not None:
            raise SchemaError("%s must be a root type" % root_name)
        count = sum(1 for t in types if t is not root and root_of(t, by_name) is root)
        if count != size:
            raise SchemaError("family %s has %d derived types, not %d" % (root_name, count, size))


def root_of(t, by_name):
    while t.base is not None:
        t = by_name[t.base]
    return t


HEADER = "// Generated by ContentsSchemaGenerator.py from ContentsSchema.txt; do not edit.\n"


def records_source(types):
    out = [HEADER, "\n"]
    for t in types:
        kind = "struct" if t.is_struct else "class"
        base = " : " + t.base if t.base else ""
        out.append("public %s %s%s\n{\n" % (kind, t.name, base))
        for m in t.members:
            out.append("    public %s %s { get; set; }\n" % (cs_type(m), m.name))
        out.append("}\n\n")
    return "".join(out)


def cs_type(m):
    if m.kind in SCALARS:
        element = SCALARS[m.kind][0]
    elif m.kind == "bytes":
        element = "byte[]"
    else:
        element = m.kind
    return element + "[]" if m.array else element


class ModelWriter:
    def __init__(self, types):
        self.types = types
        self.by_name = {t.name: t for t in types}
        self.out = []

    def emit(self, text=""):
        self.out.append(text + "\n")

    def root(self, name):
        return root_of(self.by_name[name], self.by_name)

    def source(self):
        e = self.emit
        self.out.append(HEADER)
        e("using System;")
        e("using System.Collections.Generic;")
        e("using ProtoBuf;")
        e("using ProtoBuf.Meta;")
        e()
        e("// Writes and reads every content record type as Protocol Buffers messages. A derived type travels inside")
        e("// the message of its base, under its tag, so the outer layers of a message name its type. The key table maps")
        e("// each type to the key of its root; Serialize and Deserialize dispatch on that key.")
        e("public class ContentsTypeModel : TypeModel")
        e("{")
        e("    static readonly Dictionary<Type, int> s_Keys;")
        e()
        e("    static ContentsTypeModel()")
        e("    {")
        e("        s_Keys = new Dictionary<Type, int>(%d);" % TYPE_COUNT)
        for t in self.types:
            e("        s_Keys.Add(typeof(%s), %d);" % (t.name, self.root(t.name).key))
        e("    }")
        e()
        e("    protected override int GetKeyImpl(Type type)")
        e("    {")
        e("        int key;")
        e("        return type != null && s_Keys.TryGetValue(type, out key) ? key : -1;")
        e("    }")
        e()
        e("    protected override void Serialize(int key, object value, ProtoWriter writer)")
        e("    {")
        e("        switch (key)")
        e("        {")
        for t in self.types:
            if t.is_struct:
                e("            case %d:" % t.key)
                e("                if (!(value is %s))" % t.name)
                e("                    throw new InvalidCastException(\"expected a boxed %s\");" % t.name)
                e("                Write_%s((%s)value, writer);" % (t.name, t.name))
                e("                return;")
            else:
                e("            case %d: Write_%s((%s)value, writer); return;" % (t.key, t.name, t.name))
        e("        }")
        e("    }")
        e()
        e("    protected override object Deserialize(int key, object value, ProtoReader reader)")
        e("    {")
        e("        switch (key)")
        e("        {")
        for t in self.types:
            if t.is_struct:
                e("            case %d: return Read_%s(value == null ? default(%s) : (%s)value, reader);"
                  % (t.key, t.name, t.name, t.name))
            else:
                e("            case %d: return Read_%s((%s)value, reader);" % (t.key, t.name, t.name))
        e("        }")
        e("        return null;")
        e("    }")
        e()
        e("    // A repeated field's run held more values than the reader counted; the data changed under the reader.")
        e("    static ProtoException Miscounted()")
        e("    {")
        e("        return new ProtoException(\"a repeated field holds more values than were counted\");")
        e("    }")
        for t in self.types:
            e()
            self.write_operation(t)
            e()
            self.read_operation(t)
        e("}")
        return "".join(self.out)

    # Writing

    def write_operation(self, t):
        e = self.emit
        e("    static void Write_%s(%s value, ProtoWriter writer)" % (t.name, t.name))
        e("    {")
        if t.subtypes:
            keyword = "if"
            for s in t.subtypes:
                e("        %s (value is %s)" % (keyword, s.name))
                e("        {")
                e("            writer.WriteFieldHeader(%d, WireType.String);" % s.tag)
                e("            SubItemToken token = writer.StartSubItem(null);")
                e("            Write_%s((%s)value, writer);" % (s.name, s.name))
                e("            writer.EndSubItem(token);")
                e("        }")
                keyword = "else if"
            e("        else if (value.GetType() != typeof(%s))" % t.name)
            e("            TypeModel.ThrowUnexpectedSubtype(typeof(%s), value.GetType());" % t.name)
        elif not t.is_struct:
            e("        if (value.GetType() != typeof(%s))" % t.name)
            e("            TypeModel.ThrowUnexpectedSubtype(typeof(%s), value.GetType());" % t.name)
        for m in t.members:
            self.write_member(m)
        e("    }")

    def write_member(self, m):
        e = self.emit
        local = "v%d" % m.number
        e("        {")
        e("            var %s = value.%s;" % (local, m.name))
        if m.array:
            e("            if (%s != null)" % local)
            e("            {")
            e("                for (int i = 0; i < %s.Length; i++)" % local)
            e("                {")
            element = "%s[i]" % local
            if m.kind in SCALARS and m.kind != "string":
                self.write_value(m, element, "                    ")
            elif m.kind == "string" or not self.by_name[m.kind].is_struct:
                e("                    var element = %s;" % element)
                e("                    if (element != null)")
                e("                    {")
                self.write_value(m, "element", "                        ")
                e("                    }")
            else:
                self.write_value(m, element, "                    ")
            e("                }")
            e("            }")
        else:
            if m.kind == "bool":
                condition = local
            elif m.kind == "float":
                condition = "%s != 0f" % local
            elif m.kind in ("string", "bytes"):
                condition = "%s != null" % local
            elif m.kind in SCALARS:
                condition = "%s != 0" % local
            elif self.by_name[m.kind].is_struct:
                condition = None
            else:
                condition = "%s != null" % local
            indent = "            "
            if condition:
                e("            if (%s)" % condition)
                e("            {")
                indent = "                "
            self.write_value(m, local, indent)
            if condition:
                e("            }")
        e("        }")

    def write_value(self, m, expr, indent):
        e = self.emit
        if m.kind in SCALARS:
            cs, wire, writer_call, _, _ = SCALARS[m.kind]
            e("%swriter.WriteFieldHeader(%d, WireType.%s);" % (indent, m.number, wire))
            e("%swriter.%s(%s);" % (indent, writer_call, expr))
        elif m.kind == "bytes":
            e("%swriter.WriteFieldHeader(%d, WireType.String);" % (indent, m.number))
            e("%swriter.WriteBytes(%s);" % (indent, expr))
        else:
            declared = self.by_name[m.kind]
            root = self.root(m.kind)
            e("%swriter.WriteFieldHeader(%d, WireType.String);" % (indent, m.number))
            e("%sSubItemToken token = writer.StartSubItem(%s);" % (indent, "null" if declared.is_struct else expr))
            e("%sWrite_%s(%s, writer);" % (indent, root.name, expr))
            e("%swriter.EndSubItem(token);" % indent)

    # Reading

    def create(self, t, indent):
        e = self.emit
        e("%sif (value == null)" % indent)
        e("%s{" % indent)
        e("%s    value = new %s();" % (indent, t.name))
        e("%s    reader.NoteObject(value);" % indent)
        e("%s}" % indent)

    def read_operation(self, t):
        e = self.emit
        e("    static %s Read_%s(%s value, ProtoReader reader)" % (t.name, t.name, t.name))
        e("    {")
        e("        int field;")
        e("        while ((field = reader.ReadFieldHeader()) > 0)")
        e("        {")
        if not t.subtypes and not t.is_struct:
            self.create(t, "            ")
        e("            switch (field)")
        e("            {")
        for s in t.subtypes:
            e("                case %d:" % s.tag)
            e("                {")
            e("                    if (value != null && !(value is %s))" % s.name)
            e("                    {")
            e("                        var created = new %s();" % s.name)
            e("                        reader.NoteObject(created);")
            e("                        value = (%s)ProtoReader.Merge(reader, value, created);" % s.name)
            e("                    }")
            e("                    SubItemToken token = reader.StartSubItem();")
            e("                    value = Read_%s((%s)value, reader);" % (s.name, s.name))
            e("                    reader.EndSubItem(token);")
            e("                    break;")
            e("                }")
        for m in t.members:
            e("                case %d:" % m.number)
            e("                {")
            if t.subtypes:
                self.create(t, "                    ")
            self.read_member(m)
            e("                    break;")
            e("                }")
        e("                default:")
        if t.subtypes:
            self.create(t, "                    ")
        e("                    reader.SkipField();")
        e("                    break;")
        e("            }")
        e("        }")
        if not t.is_struct:
            self.create(t, "        ")
        e("        return value;")
        e("    }")

    def read_member(self, m):
        e = self.emit
        i = "                    "
        if not m.array:
            if m.kind in SCALARS:
                e("%svalue.%s = reader.%s();" % (i, m.name, SCALARS[m.kind][3]))
            elif m.kind == "bytes":
                e("%svalue.%s = reader.AppendBytes(value.%s);" % (i, m.name, m.name))
            else:
                e("%sSubItemToken token = reader.StartSubItem();" % i)
                e("%svalue.%s = %s;" % (i, m.name, self.read_record(m.kind, "value.%s" % m.name)))
                e("%sreader.EndSubItem(token);" % i)
            return
        element_type = cs_type(m)[:-2]
        packable = m.kind in SCALARS and SCALARS[m.kind][4]
        # The run is counted first, so the array grows once, to its final size.
        e("%svar old = value.%s;" % (i, m.name))
        e("%sint n = old == null ? 0 : old.Length;" % i)
        e("%svar run = new %s[n + reader.CountRun(%s)];" % (i, element_type, "true" if packable else "false"))
        e("%sif (n > 0)" % i)
        e("%s    Array.Copy(old, run, n);" % i)
        e("%sdo" % i)
        e("%s{" % i)
        if m.kind in SCALARS:
            reader_call = SCALARS[m.kind][3]
            if packable:
                e("%s    if (reader.WireType == WireType.String)" % i)
                e("%s    {" % i)
                e("%s        SubItemToken token = reader.StartSubItem();" % i)
                e("%s        while (reader.HasSubValue(WireType.Variant))" % i)
                e("%s        {" % i)
                e("%s            var item = reader.%s();" % (i, reader_call))
                e("%s            if (n == run.Length)" % i)
                e("%s                throw Miscounted();" % i)
                e("%s            run[n++] = item;" % i)
                e("%s        }" % i)
                e("%s        reader.EndSubItem(token);" % i)
                e("%s    }" % i)
                e("%s    else" % i)
                e("%s    {" % i)
                e("%s        var item = reader.%s();" % (i, reader_call))
                e("%s        if (n == run.Length)" % i)
                e("%s            throw Miscounted();" % i)
                e("%s        run[n++] = item;" % i)
                e("%s    }" % i)
            else:
                e("%s    var item = reader.%s();" % (i, reader_call))
                e("%s    if (n == run.Length)" % i)
                e("%s        throw Miscounted();" % i)
                e("%s    run[n++] = item;" % i)
        else:
            declared = self.by_name[m.kind]
            fresh = "default(%s)" % m.kind if declared.is_struct else "null"
            e("%s    SubItemToken token = reader.StartSubItem();" % i)
            e("%s    var item = %s;" % (i, self.read_record(m.kind, fresh)))
            e("%s    reader.EndSubItem(token);" % i)
            e("%s    if (n == run.Length)" % i)
            e("%s        throw Miscounted();" % i)
            e("%s    run[n++] = item;" % i)
        e("%s}" % i)
        e("%swhile (reader.TryReadFieldHeader(%d));" % (i, m.number))
        e("%sif (n != run.Length)" % i)
        e("%s    Array.Resize(ref run, n);" % i)
        e("%svalue.%s = run;" % (i, m.name))

    def read_record(self, declared_name, current):
        root = self.root(declared_name)
        call = "Read_%s(%s, reader)" % (root.name, current)
        if root.name != declared_name:
            call = "(%s)%s" % (declared_name, call)
        return call


def main(argv):
    if len(argv) != 4 or argv[2] not in ("records", "model"):
        sys.stderr.write(__doc__)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        text = f.read()
    try:
        types = parse(text)
    except SchemaError as error:
        sys.stderr.write("%s: %s\n" % (argv[1], error))
        return 1
    content = records_source(types) if argv[2] == "records" else ModelWriter(types).source()
    with open(argv[3], "w", encoding="utf-8") as f:
        f.write(content)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
