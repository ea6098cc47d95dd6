using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using NUnit.Framework;
using ProtoBuf;

namespace ContentsSerializerTests
{
    // Outside bytes that are cut short, malformed or out of range end in exactly the exception listed beside them.
    [TestFixture]
    public class BadInputTests
    {
        public static readonly object[] s_Cases =
        {
            new object[] { "length prefix of 2^31", typeof(ContentsTable), "0A 80 80 80 80 08", typeof(EndOfStreamException) },
            new object[] { "length prefix of 2^63", typeof(ContentsTable), "0A 80 80 80 80 80 80 80 80 80 01",
                           typeof(EndOfStreamException) },
            new object[] { "text longer than the data", typeof(Table235Record), "2A 05 41", typeof(EndOfStreamException) },
            new object[] { "packed block longer than the data", typeof(FigureSectionD), "12 7F 01 02",
                           typeof(EndOfStreamException) },
            new object[] { "varint cut inside a packed block", typeof(FigureSectionD), "12 01 80", typeof(EndOfStreamException) },
            new object[] { "nested length past its parent", typeof(FigureData), "12 02 12 05 41 41 41 41 41",
                           typeof(EndOfStreamException) },
            new object[] { "11-byte varint", typeof(Table233Record), "08 FF FF FF FF FF FF FF FF FF FF 01",
                           typeof(ProtoException) },
            new object[] { "wire type 3", typeof(ContentsTable), "0B", typeof(ProtoException) },
            new object[] { "wire type 4", typeof(Table233Record), "0C", typeof(ProtoException) },
            new object[] { "wire type 6", typeof(Table233Record), "0E", typeof(ProtoException) },
            new object[] { "field 0", typeof(Table233Record), "00 01", typeof(ProtoException) },
            new object[] { "text sent as a varint", typeof(Table235Record), "28 01", typeof(ProtoException) },
            new object[] { "float sent as a varint", typeof(Table233Record), "10 01", typeof(ProtoException) },
            new object[] { "nested record sent as a varint", typeof(FigureData), "08 01", typeof(ProtoException) },
            new object[] { "two different kinds in one headed table", typeof(ContentsTable), "0A 06 BA 01 00 C2 01 00",
                           typeof(ProtoException) },
            new object[] { "a key that changes kind", typeof(ContentsRecord), "BA 03 0A 0A 04 0A 02 08 07 0A 02 12 00",
                           typeof(ProtoException) },
            new object[] { "area table holding a chip record", typeof(ContentsTable), "0A 08 AA 01 05 0A 03 82 01 00",
                           typeof(InvalidCastException) },
            new object[] { "weapon table holding a world group", typeof(ContentsTable), "0A 06 5A 04 12 02 32 00",
                           typeof(InvalidCastException) },
            new object[] { "byte of 256", typeof(ContentsRecord), "B2 02 03 10 80 02", typeof(OverflowException) },
            new object[] { "byte of -1", typeof(ContentsRecord), "B2 02 0B 10 FF FF FF FF FF FF FF FF FF 01",
                           typeof(OverflowException) },
            new object[] { "bool of 2", typeof(ContentsRecord), "F2 01 02 28 02", typeof(OverflowException) },
            new object[] { "16-bit value of 40000", typeof(ContentsRecord), "C2 02 04 28 C0 B8 02", typeof(OverflowException) },
            new object[] { "integer of fixed64 beyond 32 bits", typeof(Table233Record), "09 00 00 00 00 01 00 00 00",
                           typeof(OverflowException) },
            new object[] { "double too large for a float", typeof(Table233Record), "11 00 00 00 00 00 00 E0 7F",
                           typeof(OverflowException) },
        };

        [TestCaseSource("s_Cases")]
        public void FailsWithItsException(string name, Type type, string hex, Type expected)
        {
            Assert.Throws(expected, () => ContentsBytes.Read(ContentsBytes.Hex(hex), type), name);
        }

        // Each of these is one outer field, so any shorter prefix is cut inside it.
        static readonly string[] s_Golden =
        {
            "12 07 0A 05 0A 03 B2 01 00",
            "0A 10 BA 01 0A 0A 08 82 01 05 10 05 1A 01 41 12 01 78",
            "22 02 12 00",
            "12 07 B2 02 04 0A 02 08 02",
        };

        [Test]
        public void EveryCutOfAGoldenMessageIsCutShort()
        {
            foreach (string hex in s_Golden)
            {
                byte[] whole = ContentsBytes.Hex(hex);
                for (int length = 1; length < whole.Length; length++)
                {
                    byte[] cut = whole.Take(length).ToArray();
                    Assert.Throws<EndOfStreamException>(() => ContentsBytes.Read(cut, typeof(ContentsTable)),
                                                        hex + " cut to " + length);
                }
                Assert.IsInstanceOf<ContentsTable>(ContentsBytes.Read(whole, typeof(ContentsTable)));
            }
            byte[] record = ContentsBytes.Hex("BA 03 09 0A 04 0A 02 08 07 12 01 41");
            for (int length = 1; length < record.Length; length++)
                Assert.Throws<EndOfStreamException>(() => ContentsBytes.Read(record.Take(length).ToArray(),
                                                                             typeof(ContentsRecord)));
        }

        [Test]
        public void NestingDeeperThan64Fails()
        {
            Assert.DoesNotThrow(() => Descend(Nested(64)));
            Assert.Throws<ProtoException>(() => Descend(Nested(65)));
        }

        [Test]
        public void ASubMessageNotReadToItsEndFails()
        {
            using (var reader = new ProtoReader(new MemoryStream(ContentsBytes.Hex("0A 02 08 01")), null))
            {
                reader.ReadFieldHeader();
                SubItemToken token = reader.StartSubItem();
                Assert.Throws<ProtoException>(() => reader.EndSubItem(token));
            }
        }

        // `depth` messages, each the field 1 of the one around it.
        static byte[] Nested(int depth)
        {
            var bytes = new List<byte>();
            for (int i = 0; i < depth; i++)
            {
                var outer = new List<byte> { 0x0A };
                int length = bytes.Count;
                while (length >= 0x80)
                {
                    outer.Add((byte)(length | 0x80));
                    length >>= 7;
                }
                outer.Add((byte)length);
                outer.AddRange(bytes);
                bytes = outer;
            }
            return bytes.ToArray();
        }

        static void Descend(byte[] bytes)
        {
            using (var reader = new ProtoReader(new MemoryStream(bytes), null))
                Descend(reader);
        }

        static void Descend(ProtoReader reader)
        {
            while (reader.ReadFieldHeader() > 0)
            {
                SubItemToken token = reader.StartSubItem();
                Descend(reader);
                reader.EndSubItem(token);
            }
        }
    }
}
