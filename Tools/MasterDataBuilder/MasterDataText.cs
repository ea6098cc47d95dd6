using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Text;

// Master-data fixtures from a small text description (README.md beside this file): tables by category and class,
// their members and records by member name. Turns the description into a package, a device copy or a system-text
// file. The type index of each table comes from the game's own table-type list.
public static class MasterDataText
{
    sealed class Token
    {
        public readonly string text;
        public readonly bool quoted;
        public readonly int line;

        public Token(string text, bool quoted, int line)
        {
            this.text = text;
            this.quoted = quoted;
            this.line = line;
        }
    }

    sealed class Reader
    {
        readonly List<Token> tokens;
        int next;

        public Reader(List<Token> tokens) { this.tokens = tokens; }

        public bool AtEnd { get { return next >= tokens.Count; } }
        public Token Peek { get { return AtEnd ? null : tokens[next]; } }

        public Token Take()
        {
            if (AtEnd)
                throw new FormatException("the description ends too early");
            return tokens[next++];
        }

        public bool TakeIf(string text)
        {
            if (AtEnd || tokens[next].quoted || tokens[next].text != text)
                return false;
            ++next;
            return true;
        }

        public void Expect(string text)
        {
            Token t = Take();
            if (t.quoted || t.text != text)
                throw Error(t, "\"" + text + "\" expected, found \"" + t.text + "\"");
        }
    }

    static FormatException Error(Token t, string message)
    {
        return new FormatException("line " + (t != null ? t.line : 0) + ": " + message);
    }

    static List<Token> Tokenize(string text)
    {
        var tokens = new List<Token>();
        int line = 1;
        int i = 0;
        while (i < text.Length)
        {
            char c = text[i];
            if (c == '\n')
            {
                ++line;
                ++i;
            }
            else if (char.IsWhiteSpace(c) || c == ',')
            {
                ++i;
            }
            else if (c == '#')
            {
                while (i < text.Length && text[i] != '\n')
                    ++i;
            }
            else if (c == '"')
            {
                var value = new StringBuilder();
                ++i;
                while (true)
                {
                    if (i >= text.Length || text[i] == '\n')
                        throw new FormatException("line " + line + ": unterminated text");
                    char d = text[i++];
                    if (d == '"')
                        break;
                    if (d == '\\' && i < text.Length && (text[i] == '"' || text[i] == '\\'))
                        d = text[i++];
                    value.Append(d);
                }
                tokens.Add(new Token(value.ToString(), true, line));
            }
            else if ("[]{}=".IndexOf(c) >= 0)
            {
                tokens.Add(new Token(c.ToString(), false, line));
                ++i;
            }
            else
            {
                int start = i;
                while (i < text.Length && !char.IsWhiteSpace(text[i]) && "[]{}=,#\"".IndexOf(text[i]) < 0)
                    ++i;
                tokens.Add(new Token(text.Substring(start, i - start), false, line));
            }
        }
        return tokens;
    }

    static Type RecordType(Token t)
    {
        Type type = typeof(ContentsTable).Assembly.GetType(t.text);
        if (type == null)
            throw Error(t, "no content record type \"" + t.text + "\"");
        return type;
    }

    static object ReadValue(Reader reader, Type target)
    {
        Token t = reader.Peek;
        if (t == null)
            throw new FormatException("a value is missing at the end");
        if (!t.quoted && t.text == "null")
        {
            reader.Take();
            return null;
        }
        if (target.IsArray)
        {
            reader.Expect("[");
            Type element = target.GetElementType();
            var values = new List<object>();
            while (!reader.TakeIf("]"))
                values.Add(ReadValue(reader, element));
            Array array = Array.CreateInstance(element, values.Count);
            for (int i = 0; i < values.Count; ++i)
                array.SetValue(values[i], i);
            return array;
        }
        if (target == typeof(string))
        {
            reader.Take();
            if (!t.quoted)
                throw Error(t, "a quoted text expected, found " + t.text);
            return t.text;
        }
        if (target.IsPrimitive)
        {
            reader.Take();
            if (target == typeof(bool))
            {
                if (t.text == "true" || t.text == "false")
                    return t.text == "true";
                throw Error(t, "true or false expected, found " + t.text);
            }
            try
            {
                if (target == typeof(float) || target == typeof(double))
                    return Convert.ChangeType(double.Parse(t.text, CultureInfo.InvariantCulture), target,
                                              CultureInfo.InvariantCulture);
                return Convert.ChangeType(long.Parse(t.text, CultureInfo.InvariantCulture), target,
                                          CultureInfo.InvariantCulture);
            }
            catch (Exception e)
            {
                throw Error(t, "\"" + t.text + "\" is no " + target.Name + " (" + e.Message + ")");
            }
        }
        // A record: an optional class name, then its members in braces.
        Type type = target;
        if (!t.quoted && t.text != "{")
        {
            reader.Take();
            type = RecordType(t);
            if (!target.IsAssignableFrom(type))
                throw Error(t, type.Name + " is no " + target.Name);
        }
        if (type.IsAbstract)
            throw Error(t, "the class of a " + target.Name + " must be named");
        object record = Activator.CreateInstance(type);
        reader.Expect("{");
        while (!reader.TakeIf("}"))
            record = ReadMember(reader, record);
        return record;
    }

    static object ReadMember(Reader reader, object record)
    {
        Token name = reader.Take();
        PropertyInfo property = record.GetType().GetProperty(name.text, BindingFlags.Public | BindingFlags.Instance);
        if (name.quoted || property == null)
            throw Error(name, record.GetType().Name + " has no member \"" + name.text + "\"");
        reader.Expect("=");
        property.SetValue(record, ReadValue(reader, property.PropertyType), null);
        return record;
    }

    static bool IsDirective(Token t)
    {
        return !t.quoted && (t.text == "table" || t.text == "version");
    }

    // The package of a description: its tables in order, each with its category, type index and bytes.
    public static MasterDataPackage Parse(string description)
    {
        var reader = new Reader(Tokenize(description));
        var package = new MasterDataPackage();
        var entries = new List<PackageEntry>();
        while (!reader.AtEnd)
        {
            Token t = reader.Take();
            if (!t.quoted && t.text == "version")
            {
                Token version = reader.Take();
                if (!version.quoted)
                    throw Error(version, "a quoted version text expected");
                package.Version = version.text;
                continue;
            }
            if (t.quoted || t.text != "table")
                throw Error(t, "\"table\" or \"version\" expected, found \"" + t.text + "\"");
            Token category = reader.Take();
            int categoryValue;
            if (!int.TryParse(category.text, NumberStyles.Integer, CultureInfo.InvariantCulture, out categoryValue))
                throw Error(category, "a category number expected");
            Token className = reader.Take();
            Type type = RecordType(className);
            if (!typeof(ContentsTable).IsAssignableFrom(type))
                throw Error(className, type.Name + " is no table");
            int typeIndex = ContentsDatabase.GetTypeIndex(type);
            if (reader.TakeIf("type"))
            {
                Token index = reader.Take();
                if (!int.TryParse(index.text, NumberStyles.Integer, CultureInfo.InvariantCulture, out typeIndex))
                    throw Error(index, "a type index expected");
            }
            else if (typeIndex < 0)
            {
                throw Error(className, type.Name + " is not among the table types");
            }
            object table = Activator.CreateInstance(type);
            while (!reader.AtEnd && !IsDirective(reader.Peek))
                table = ReadMember(reader, table);
            entries.Add(new PackageEntry { Category = categoryValue, TypeIndex = typeIndex, Data = Serialize(table) });
        }
        package.Entries = entries.ToArray();
        return package;
    }

    public static byte[] Serialize(object record)
    {
        using (var stream = new MemoryStream())
        {
            new ContentsTypeModel().Serialize(stream, record);
            return stream.ToArray();
        }
    }

    public static byte[] BuildPackage(string description)
    {
        return Serialize(Parse(description));
    }

    // A system-text file: the one table of the description (a TextTable) alone.
    public static byte[] BuildTextFile(string description)
    {
        MasterDataPackage package = Parse(description);
        if (package.Entries.Length != 1 || ContentsDatabase.GetTableType(package.Entries[0].TypeIndex) != typeof(TextTable))
            throw new FormatException("a system-text file is one TextTable");
        return package.Entries[0].Data;
    }

    // The device copy of a description (version and tables) as the game stores it under the cache folder.
    public static void WriteDeviceCopy(string description, string cacheFolder)
    {
        MasterDataPackage package = Parse(description);
        GlobalSystem saved = GameRoot.System;
        GameRoot.System = new GlobalSystem(cacheFolder, cacheFolder);
        try
        {
            var holder = new ContentStampHolder { Stamp = package.Version ?? "" };
            var stored = new StoredTableEntry[package.Entries.Length];
            for (int i = 0; i < stored.Length; ++i)
            {
                PackageEntry e = package.Entries[i];
                stored[i] = new StoredTableEntry { Category = e.Category, TypeIndex = e.TypeIndex, Data = e.Data };
            }
            holder.Entries = stored;
            if (!holder.Save())
                throw new IOException("the device copy could not be written under " + cacheFolder);
        }
        finally
        {
            GameRoot.System = saved;
        }
    }
}
