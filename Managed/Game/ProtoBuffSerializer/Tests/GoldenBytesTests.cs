using System;
using NUnit.Framework;

namespace ContentsSerializerTests
{
    // Records written through the model give these exact bytes, and the bytes read back into the same record.
    [TestFixture]
    public class GoldenBytesTests
    {
        public static readonly object[] s_Cases =
        {
            new object[] { "table holding one default record", new Table200 { Rows = new[] { new Table200Record() } },
                           "12 07 0A 05 0A 03 B2 01 00" },
            new object[] { "table with no records", new Table200(), "12 02 0A 00" },
            new object[] { "plain record of an integer and a float", new Table233Record { Value1 = 1, Value2 = 0.5f },
                           "08 01 15 00 00 00 3F" },
            new object[] { "negative integer, zero float", new Table233Record { Value1 = -1 },
                           "08 FF FF FF FF FF FF FF FF FF 01" },
            new object[] { "headed table with a label",
                           new Table100 { Label = "x", Rows = new[] { new Table100Record { Id = 5, Name = "A" } } },
                           "0A 10 BA 01 0A 0A 08 82 01 05 10 05 1A 01 41 12 01 78" },
            new object[] { "text record with a number key",
                           new TextRecord { Key = new NumberKey { Value = 7 }, Text = "A" },
                           "BA 03 09 0A 04 0A 02 08 07 12 01 41" },
            new object[] { "record of one float", new Table204Record { Value1 = 1.0f }, "D2 01 05 0D 00 00 80 3F" },
            new object[] { "record of a level and a float", new Table200Record { Level = 3, Value2 = 0.5f },
                           "B2 01 07 08 03 15 00 00 00 3F" },
            new object[] { "package with no entries and an empty version", new MasterDataPackage { Version = "" },
                           "22 02 12 00" },
            new object[] { "stored copy with an empty version", new StoredMasterData { Version = "" }, "0A 00" },
            new object[] { "palette of one all-zero colour",
                           new ColorPalette { Palette0 = new[] { new ColorValue() } }, "0A 00" },
            new object[] { "colour of alpha and red", new ColorValue { A = 1f, R = 0.5f },
                           "0D 00 00 80 3F 25 00 00 00 3F" },
            new object[] { "entry of a level and two experience values",
                           new Table213Record { Level = 3, Experience = new[] { 0, 100 } },
                           "8A 02 06 08 03 10 00 10 64" },
            new object[] { "largest unsigned value", new Table234Record { Value1 = uint.MaxValue },
                           "08 FF FF FF FF 0F" },
        };

        [TestCaseSource("s_Cases")]
        public void WritesAndReadsBack(string name, object record, string hex)
        {
            byte[] written = ContentsBytes.Write(record);
            Assert.AreEqual(hex, ContentsBytes.ToHex(written), name);
            object read = ContentsBytes.Read(written, record.GetType());
            Assert.AreEqual(record.GetType(), read.GetType(), name);
            Assert.AreEqual(hex, ContentsBytes.ToHex(ContentsBytes.Write(read)), name);
        }

        [Test]
        public void EmptyTableReadsBackWithNullRecords()
        {
            var table = (Table200)ContentsBytes.Read(ContentsBytes.Hex("12 02 0A 00"), typeof(ContentsTable));
            Assert.IsNull(table.Rows);
        }

        [Test]
        public void HeadedTableReadsBackItsRecordAndLabel()
        {
            var table = ContentsBytes.Read<ContentsTable>("0A 10 BA 01 0A 0A 08 82 01 05 10 05 1A 01 41 12 01 78") as Table100;
            Assert.IsNotNull(table);
            Assert.AreEqual("x", table.Label);
            Assert.AreEqual(0L, table.Stamp);
            Assert.AreEqual(1, table.Rows.Length);
            Assert.AreEqual(5u, table.Rows[0].Id);
            Assert.AreEqual("A", table.Rows[0].Name);
        }
    }
}
