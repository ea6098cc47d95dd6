using System;
using System.IO;
using NUnit.Framework;
using ProtoBuf;

namespace ContentsSerializerTests
{
    // The rules every record follows on the wire: what is left out, how arrays and nested records are read, and how
    // the family layers dispatch.
    [TestFixture]
    public class EncodingRulesTests
    {
        public static readonly object[] s_Written =
        {
            new object[] { "-0.0 is not written", new Table233Record { Value2 = -0.0f }, "" },
            new object[] { "NaN is written", new Table233Record { Value2 = float.NaN }, "15 00 00 C0 FF" },
            new object[] { "the empty text is written", new Table235Record { Value5 = "" }, "2A 00" },
            new object[] { "a null text is not", new Table235Record(), "" },
            new object[] { "null record elements are dropped",
                           new FigureSettingBook { Sets = new[] { null, new FigureSettingGroup { Name = "a" }, null } },
                           "0A 03 0A 01 61" },
            new object[] { "zero elements of integer arrays are written",
                           new FigureSectionD { Value2 = new[] { 0, 0, 5 } }, "10 00 10 00 10 05" },
            new object[] { "null text elements are dropped", new Table3001Record { Text3 = new[] { "a", null, "" } },
                           "D2 03 05 1A 01 61 1A 00" },
            new object[] { "an empty array writes nothing", new Table230Record { Value4 = new int[0] }, "92 03 00" },
            new object[] { "a family root is an empty message", new ContentsRecord(), "" },
            new object[] { "a base of tables carries its subtype under its tag", new RecordListTable(), "12 00" },
            new object[] { "stamp and label follow the headed table's kind",
                           new Table0 { Stamp = -2, Label = "" },
                           "0A 0F 1A 00 08 FE FF FF FF FF FF FF FF FF 01 12 00" },
            new object[] { "a record of its own is nested without a family layer",
                           new Table233 { Parameter = new Table233Record { Value1 = 2 } }, "12 07 B2 02 04 0A 02 08 02" },
            new object[] { "a byte block of zero length is written", new StoredTableEntry { Data = new byte[0] }, "1A 00" },
            new object[] { "a single-record table without its record", new Table230(), "12 03 82 02 00" },
            new object[] { "a stored copy with no version and no entries",
                           new StoredMasterData { Entries = new StoredTableEntry[0] }, "" },
        };

        [TestCaseSource("s_Written")]
        public void Writes(string name, object record, string hex)
        {
            Assert.AreEqual(hex, ContentsBytes.ToHex(ContentsBytes.Write(record)), name);
        }

        [Test]
        public void LongNestedMessagesTakeLongerLengthPrefixes()
        {
            foreach (int length in new[] { 127, 300, 70000 })
            {
                var name = new string('a', length);
                byte[] bytes = ContentsBytes.Write(new FigureSettingBook { Sets = new[] { new FigureSettingGroup { Name = name } } });
                string expected = length == 127 ? "0A 81 01 0A 7F 61" : length == 300 ? "0A AF 02 0A AC 02 61" : "0A F4 A2 04 0A F0 A2 04 61";
                StringAssert.StartsWith(expected, ContentsBytes.ToHex(bytes));
                Assert.AreEqual(name, ContentsBytes.Read<FigureSettingBook>(ContentsBytes.ToHex(bytes)).Sets[0].Name);
            }
        }

        [Test]
        public void NaNAndEmptyTextReadBack()
        {
            Assert.IsTrue(float.IsNaN(ContentsBytes.Read<Table233Record>("15 00 00 C0 FF").Value2));
            Assert.AreEqual("", ContentsBytes.Read<Table235Record>("2A 00").Value5);
            Assert.IsNull(ContentsBytes.Read<Table235Record>("").Value5);
            Assert.AreEqual(0, ContentsBytes.Read<StoredTableEntry>("1A 00").Data.Length);
        }

        [Test]
        public void PackedAndUnpackedArraysReadAlike()
        {
            CollectionAssert.AreEqual(new[] { 0, 0, 5 }, ContentsBytes.Read<FigureSectionD>("10 00 10 00 10 05").Value2);
            CollectionAssert.AreEqual(new[] { 0, 0, 5 }, ContentsBytes.Read<FigureSectionD>("12 03 00 00 05").Value2);
            CollectionAssert.AreEqual(new[] { 1, -1, 2 },
                                      ContentsBytes.Read<FigureSectionD>("10 01 12 0A FF FF FF FF FF FF FF FF FF 01 10 02").Value2);
            // One run mixing a varint, a fixed32 and a packed block of two.
            CollectionAssert.AreEqual(new[] { 1, 2, 3, 4 },
                                      ContentsBytes.Read<FigureSectionD>("10 01 15 02 00 00 00 12 02 03 04").Value2);
            var trial = (Table50Record)ContentsBytes.Read<ContentsRecord>("7A 05 18 00 1A 01 01");
            CollectionAssert.AreEqual(new[] { false, true }, trial.Value3);
        }

        [Test]
        public void SeparatedRunsAppendInOrder()
        {
            // Bodies, then an appearance, then Bodies again.
            var data = ContentsBytes.Read<FigureData>("12 02 08 01 0A 00 12 02 08 02");
            Assert.AreEqual(2, data.Bodies.Length);
            Assert.AreEqual(1, data.Bodies[0].Value1);
            Assert.AreEqual(2, data.Bodies[1].Value1);
            Assert.AreEqual(1, data.Appearances.Length);
            // Byte blocks join their occurrences.
            var grade = (Table225Record)ContentsBytes.Read<ContentsRecord>("EA 02 07 12 02 01 02 12 01 03");
            CollectionAssert.AreEqual(new byte[] { 1, 2, 3 }, grade.Data);
        }

        [Test]
        public void ReadingIntoAnExistingRecordAppendsAndFillsNestedRecordsInPlace()
        {
            var existing = new Table232Record { Value1 = new[] { 1 } };
            var read = ContentsBytes.Read("0A 02 05 07", existing);
            Assert.AreSame(existing, read);
            CollectionAssert.AreEqual(new[] { 1, 5, 7 }, read.Value1);

            var key = new NumberKey { Value = 7 };
            var pick = new PickRecord { Key = key, Text3 = "kept" };
            var filled = ContentsBytes.Read("0A 04 0A 02 08 09 10 03", pick);
            Assert.AreSame(key, filled.Key);
            Assert.AreEqual(9, key.Value);
            Assert.AreEqual(3, filled.Value2);
            Assert.AreEqual("kept", filled.Text3);

            var table = new Table100 { Rows = new[] { new Table100Record(), new Table100Record() } };
            var grown = (Table100)ContentsBytes.Read(ContentsBytes.Hex("0A 10 BA 01 0A 0A 08 82 01 05 10 05 1A 01 41 12 01 78"),
                                                     typeof(ContentsTable), table);
            Assert.AreSame(table, grown);
            Assert.AreEqual(3, grown.Rows.Length);
            Assert.AreEqual("A", grown.Rows[2].Name);
        }

        [Test]
        public void RepeatedSingleRecordsMergeIntoOne()
        {
            Assert.IsNull(((Table230)ContentsBytes.Read<ContentsTable>("12 03 82 02 00")).Row);
            var table = (Table230)ContentsBytes.Read<ContentsTable>(
                "12 15 82 02 12 0A 07 92 03 04 08 01 20 00 0A 07 92 03 04 10 02 20 05");
            Assert.AreEqual(1, table.Row.Value1);
            Assert.AreEqual(2, table.Row.Value2);
            CollectionAssert.AreEqual(new[] { 0, 5 }, table.Row.Value4);
            // A key given twice: the second message continues the first key.
            var text = (TextRecord)ContentsBytes.Read<ContentsRecord>("BA 03 0E 0A 06 2A 04 08 01 08 02 0A 04 2A 02 08 03");
            CollectionAssert.AreEqual(new[] { 1, 2, 3 }, ((QuintKey)text.Key).Values);
            var stored = ContentsBytes.Read<StoredMasterData>("");
            Assert.IsNull(stored.Version);
            Assert.IsNull(stored.Entries);
        }

        [Test]
        public void StampAndLabelBeforeTheKindMergeIntoTheSubtype()
        {
            var table = ContentsBytes.Read<ContentsTable>("0A 08 08 05 12 01 78 BA 01 00") as Table100;
            Assert.IsNotNull(table);
            Assert.AreEqual(5L, table.Stamp);
            Assert.AreEqual("x", table.Label);

            var existing = new HeaderedTable { Stamp = 3 };
            var merged = ContentsBytes.Read(ContentsBytes.Hex("0A 03 BA 01 00"), typeof(ContentsTable), existing) as Table100;
            Assert.IsNotNull(merged);
            Assert.AreEqual(3L, merged.Stamp);
        }

        [Test]
        public void UndeclaredFieldsAreSkippedAtEveryLevel()
        {
            // Field 3 of the object table, field 20 inside a record, field 40 inside the headed table.
            var table = ContentsBytes.Read<ContentsTable>("0A 16 7A 11 0A 01 61 1A 02 7A 7A 12 01 62 3A 05 6A 03 A0 01 01 C0 02 01") as Table41;
            Assert.IsNotNull(table);
            CollectionAssert.AreEqual(new[] { "a" }, table.Names1);
            CollectionAssert.AreEqual(new[] { "b" }, table.Names2);
            Assert.AreEqual(1, table.Rows.Length);
            Assert.AreEqual(typeof(Table41Record), table.Rows[0].GetType());
            // An unknown key kind leaves a plain key.
            Assert.AreEqual(typeof(RecordKey), ContentsBytes.Read<PickRecord>("0A 02 30 01").Key.GetType());
        }

        [Test]
        public void KeysAndDispatch()
        {
            var model = new ProbeModel();
            Assert.AreEqual(-1, model.GetKey(typeof(string)));
            Assert.AreEqual(-1, model.GetKey(typeof(object)));
            Assert.AreEqual(166, model.GetKey(typeof(Table200Record)));
            Assert.AreEqual(167, model.GetKey(typeof(Table200)));
            Assert.AreEqual(176, model.GetKey(typeof(ColorValue)));
            Assert.IsNull(model.ReadWithKey(187, ""));
            Assert.AreEqual("", model.WriteWithKey(187, new Table200()));
            Assert.AreEqual("08 01", model.WriteWithKey(4, new NumberKey { Value = 1 }));
            Assert.Throws<InvalidCastException>(() => model.WriteWithKey(4, new NameKey()));
            Assert.Throws<InvalidCastException>(() => model.WriteWithKey(176, new Table200()));
            Assert.Throws<InvalidCastException>(() => model.ReadWithKey(179, "", new ColorValue()));
            Assert.IsInstanceOf<ColorValue>(ContentsBytes.Read(new byte[0], typeof(ColorValue)));
            Assert.Throws<InvalidOperationException>(() => ContentsBytes.Write("not a record"));
            Assert.Throws<InvalidOperationException>(() => ContentsBytes.Read(new byte[0], typeof(string)));
        }

        [Test]
        public void AnUnknownSubtypeFailsToWrite()
        {
            var error = Assert.Throws<InvalidOperationException>(() =>
                ContentsBytes.Write(new Table200 { Rows = new Table200Record[] { new DerivedRecord() } }));
            StringAssert.Contains("DerivedRecord", error.Message);
            Assert.Throws<InvalidOperationException>(() => ContentsBytes.Write(new DerivedTable()));
        }

        [Test]
        public void ValueRecordsAreNeverNullInArrays()
        {
            var palette = ContentsBytes.Read<ColorPalette>("0A 00 12 05 0D 00 00 80 3F");
            Assert.AreEqual(1, palette.Palette0.Length);
            Assert.AreEqual(0f, palette.Palette0[0].A);
            Assert.AreEqual(1f, palette.Palette1[0].A);
            Assert.IsNull(palette.Palette3);
            var stored = ContentsBytes.Read<StoredMasterData>("12 00 12 04 08 02 1A 00");
            Assert.AreEqual(2, stored.Entries.Length);
            Assert.AreEqual(2, stored.Entries[1].Category);
            Assert.IsNull(stored.Entries[0].Data);
        }

        [Test]
        public void IntegersAndFloatsAcceptTheirOtherWireTypes()
        {
            Assert.AreEqual(-2, ContentsBytes.Read<Table233Record>("0D FE FF FF FF").Value1);
            Assert.AreEqual(7, ContentsBytes.Read<Table233Record>("09 07 00 00 00 00 00 00 00").Value1);
            Assert.AreEqual(1.0f, ContentsBytes.Read<Table233Record>("11 00 00 00 00 00 00 F0 3F").Value2);
            Assert.IsTrue(float.IsPositiveInfinity(
                ContentsBytes.Read<Table233Record>("11 00 00 00 00 00 00 F0 7F").Value2));
        }

        [Test]
        public void SeparateStreamsRunOnSeparateThreads()
        {
            // The model keeps no state of its own: threads that each read and write their own streams agree.
            const string hex = "0A 10 BA 01 0A 0A 08 82 01 05 10 05 1A 01 41 12 01 78";
            var failures = new System.Collections.Concurrent.ConcurrentBag<string>();
            var threads = new System.Threading.Thread[4];
            for (int t = 0; t < threads.Length; t++)
            {
                int seed = t;
                threads[t] = new System.Threading.Thread(() =>
                {
                    for (int i = 0; i < 300; i++)
                    {
                        var table = new Table3001Record { Id = seed * 1000 + i, Text3 = new[] { "t" + i, "\u00e9" } };
                        var read = (Table3001Record)ContentsBytes.Read(ContentsBytes.Write(table), typeof(ContentsRecord));
                        if (read.Id != table.Id || read.Text3[0] != table.Text3[0] || read.Text3[1] != "\u00e9")
                            failures.Add("record " + table.Id);
                        if (ContentsBytes.ToHex(ContentsBytes.Write(ContentsBytes.Read<ContentsTable>(hex))) != hex)
                            failures.Add("table " + i);
                    }
                });
                threads[t].Start();
            }
            foreach (var thread in threads)
                thread.Join();
            Assert.IsEmpty(failures);
        }

        class DerivedRecord : Table200Record
        {
        }

        class DerivedTable : Table200
        {
        }

        // Reaches the model's key dispatch, which only the stream entry points call otherwise.
        class ProbeModel : ContentsTypeModel
        {
            public object ReadWithKey(int key, string hex, object existing = null)
            {
                using (var reader = new ProtoReader(new MemoryStream(ContentsBytes.Hex(hex)), this))
                    return Deserialize(key, existing, reader);
            }

            public string WriteWithKey(int key, object value)
            {
                var stream = new MemoryStream();
                using (var writer = new ProtoWriter(stream, this))
                {
                    Serialize(key, value, writer);
                    writer.Close();
                }
                return ContentsBytes.ToHex(stream.ToArray());
            }
        }
    }
}
