using System;
using System.Collections.Generic;
using System.Linq;
using System.Reflection;
using NUnit.Framework;

namespace ContentsSerializerTests
{
    // Every content record type, filled with values of every member kind, writes, reads back as the same type and
    // writes the same bytes again.
    [TestFixture]
    public class RoundTripTests
    {
        static readonly Type[] s_Types = typeof(ContentsTable).Assembly.GetExportedTypes()
                                                                       .OrderBy(t => t.Name).ToArray();

        [Test]
        public void TheModelKnowsEveryRecordType()
        {
            var model = new ContentsTypeModel();
            Assert.AreEqual(187, s_Types.Length);
            var byKey = s_Types.GroupBy(t => model.GetKey(t)).ToDictionary(g => g.Key, g => g.Count());
            Assert.AreEqual(6, byKey[164]);
            Assert.AreEqual(14, byKey[165]);
            Assert.AreEqual(67, byKey[166]);
            Assert.AreEqual(81, byKey[167]);
            for (int key = 168; key <= 186; key++)
                Assert.AreEqual(1, byKey[key], "key " + key);
            Assert.AreEqual(23, byKey.Count);
        }

        [Test]
        public void FilledRecordsRoundTripByteForByte()
        {
            var failures = new List<string>();
            foreach (Type type in s_Types)
            {
                int seed = type.Name.Length;
                object record = Fill(type, 0, ref seed);
                byte[] first = ContentsBytes.Write(record);
                object read = ContentsBytes.Read(first, type);
                byte[] second = ContentsBytes.Write(read);
                if (read.GetType() != type)
                    failures.Add(type.Name + " read back as " + read.GetType().Name);
                else if (!first.SequenceEqual(second))
                    failures.Add(type.Name + ": " + ContentsBytes.ToHex(first) + " then " + ContentsBytes.ToHex(second));
                else if (first.Length == 0 && type.GetProperties().Length > 0)
                    failures.Add(type.Name + " wrote nothing");
            }
            Assert.IsEmpty(failures, string.Join("\n", failures));
        }

        static object Fill(Type type, int depth, ref int seed)
        {
            object record = Activator.CreateInstance(type);
            foreach (PropertyInfo property in type.GetProperties())
                property.SetValue(record, ValueOf(property.PropertyType, depth, ref seed));
            return record;
        }

        static object ValueOf(Type type, int depth, ref int seed)
        {
            seed++;
            bool odd = seed % 2 == 1;
            if (type == typeof(int)) return odd ? -seed : seed * 1000;
            if (type == typeof(uint)) return odd ? uint.MaxValue - (uint)seed : (uint)seed;
            if (type == typeof(long)) return odd ? -(long)seed << 40 : (long)seed;
            if (type == typeof(short)) return (short)(odd ? -seed : seed * 100);
            if (type == typeof(byte)) return (byte)(odd ? 255 : seed % 200 + 1);
            if (type == typeof(bool)) return true;
            if (type == typeof(float)) return odd ? -seed - 0.25f : seed * 1.5e10f;
            if (type == typeof(string)) return odd ? "" : "text " + seed + " \u00e9\u3042";
            if (type == typeof(byte[])) return odd ? new byte[0] : new byte[] { 0, 1, (byte)seed, 255 };
            if (type.IsArray)
            {
                Type element = type.GetElementType();
                Array array = Array.CreateInstance(element, element == typeof(bool) ? 3 : 2);
                for (int i = 0; i < array.Length; i++)
                {
                    object value = element == typeof(bool) ? (object)(i == 1) : ValueOf(element, depth + 1, ref seed);
                    array.SetValue(value, i);
                }
                return array;
            }
            if (depth > 6)
                return type.IsValueType ? Activator.CreateInstance(type) : null;
            // A member declared as a family root holds one of its leaf types.
            Type[] leaves = s_Types.Where(t => type.IsAssignableFrom(t) && !s_Types.Any(u => u.BaseType == t)).ToArray();
            Type chosen = leaves.Contains(type) ? type : leaves[seed % leaves.Length];
            return Fill(chosen, depth + 1, ref seed);
        }
    }
}
