using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Text;

namespace CommTests
{
    /// <summary>Fixtures written at build time, and the text forms the tests compare values in.</summary>
    static class TestSupport
    {
        public static string FixturePath(string name)
        {
            string dir = Path.GetDirectoryName(typeof(TestSupport).Assembly.Location);
            return Path.Combine(Path.Combine(dir, "CommFixtures"), name);
        }

        public static byte[] Hex(string text)
        {
            text = text.Replace(" ", "");
            var bytes = new byte[text.Length / 2];
            for (int i = 0; i < bytes.Length; ++i)
                bytes[i] = byte.Parse(text.Substring(2 * i, 2), NumberStyles.HexNumber);
            return bytes;
        }

        static string HexOf(byte[] bytes)
        {
            var sb = new StringBuilder(bytes.Length * 2);
            foreach (byte b in bytes)
                sb.Append(b.ToString("x2"));
            return sb.ToString();
        }

        /// <summary>An unpacked tree with the kind of every value: i int, u uint, l long, U ulong, f/d float bits,
        /// s UTF-8 hex, b bool, nil; map keys sorted.</summary>
        public static string DumpTree(object value)
        {
            if (value == null)
                return "nil";
            if (value is bool)
                return (bool)value ? "b:1" : "b:0";
            if (value is int)
                return "i:" + ((int)value).ToString(CultureInfo.InvariantCulture);
            if (value is uint)
                return "u:" + ((uint)value).ToString(CultureInfo.InvariantCulture);
            if (value is long)
                return "l:" + ((long)value).ToString(CultureInfo.InvariantCulture);
            if (value is ulong)
                return "U:" + ((ulong)value).ToString(CultureInfo.InvariantCulture);
            if (value is float)
                return "f:" + HexOf(BigEndian(BitConverter.GetBytes((float)value)));
            if (value is double)
                return "d:" + HexOf(BigEndian(BitConverter.GetBytes((double)value)));
            if (value is string)
                return "s:" + HexOf(Encoding.UTF8.GetBytes((string)value));
            var list = value as List<object>;
            if (list != null)
                return "[" + string.Join(",", list.Select(DumpTree).ToArray()) + "]";
            var map = value as Dictionary<string, object>;
            if (map != null)
                return "{" + string.Join(",", map.Keys.OrderBy(k => k, StringComparer.Ordinal)
                                                  .Select(k => DumpTree(k) + "=" + DumpTree(map[k])).ToArray()) + "}";
            throw new ArgumentException("not an unpacked value: " + value.GetType());
        }

        static byte[] BigEndian(byte[] bytes)
        {
            if (BitConverter.IsLittleEndian)
                Array.Reverse(bytes);
            return bytes;
        }

        /// <summary>A record as lines "path=value", fields base first in declaration order (the fixtures' form).</summary>
        public static List<string> DumpRecord(object record)
        {
            var lines = new List<string>();
            DumpValue(record, "", lines);
            return lines;
        }

        static void DumpValue(object value, string path, List<string> lines)
        {
            if (value == null)
            {
                lines.Add(path + "=null");
                return;
            }
            Type type = value.GetType();
            if (type.IsArray || value is IList)
            {
                var items = (IList)value;
                lines.Add(path + "=[" + items.Count + "]");
                for (int i = 0; i < items.Count; ++i)
                    DumpValue(items[i], path + "[" + i + "]", lines);
                return;
            }
            if (type.IsClass && type != typeof(string))
            {
                lines.Add(path + "=" + type.Name);
                foreach (FieldInfo field in FieldsOf(type))
                    DumpValue(field.GetValue(value), path + "." + field.Name, lines);
                return;
            }
            lines.Add(path + "=" + Scalar(value));
        }

        static string Scalar(object value)
        {
            if (value is bool)
                return (bool)value ? "true" : "false";
            if (value is float)
                return "f:" + HexOf(BigEndian(BitConverter.GetBytes((float)value)));
            if (value is DateTime)
                return ((DateTime)value).Ticks.ToString(CultureInfo.InvariantCulture);
            if (value is string)
                return (string)value;
            return Convert.ToString(value, CultureInfo.InvariantCulture);
        }

        static IEnumerable<FieldInfo> FieldsOf(Type type)
        {
            var chain = new List<Type>();
            for (Type t = type; t != null && t != typeof(object); t = t.BaseType)
                chain.Insert(0, t);
            return chain.SelectMany(t => t.GetFields(BindingFlags.Public | BindingFlags.Instance | BindingFlags.DeclaredOnly)
                                          .OrderBy(f => f.MetadataToken));
        }

        /// <summary>A record's decoder, found by name (the tests only; the library itself never reflects).</summary>
        public static object Decode(Type type, Dictionary<string, object> map)
        {
            MethodInfo method = type.GetMethod("FromDictionary", BindingFlags.Public | BindingFlags.Static | BindingFlags.DeclaredOnly);
            try
            {
                return method.Invoke(null, new object[] { map });
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }

        /// <summary>A map built from alternating keys and values.</summary>
        public static Dictionary<string, object> Map(params object[] keysAndValues)
        {
            var map = new Dictionary<string, object>();
            for (int i = 0; i < keysAndValues.Length; i += 2)
                map.Add((string)keysAndValues[i], keysAndValues[i + 1]);
            return map;
        }

        public static List<object> List(params object[] items)
        {
            return new List<object>(items);
        }
    }
}
