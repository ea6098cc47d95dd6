using System;
using System.IO;
using ProtoBuf;

namespace VexilBench
{
    // A master-data package of 60 list tables holding 50,000 rows in all (five record kinds: floats, integers with a
    // name and a byte block, integer arrays, texts and text arrays, 16-bit values), and two ways over its bytes: the
    // content serializer making every table, and a walk with the same reader that skips every field of every record.
    public static class ContentsBench
    {
        const int TableCount = 60;
        const int RowCount = 50000;

        static readonly ContentsTypeModel s_Model = new ContentsTypeModel();
        static byte[] s_Package;

        public static int PackageBytes { get { return s_Package == null ? 0 : s_Package.Length; } }

        public static int Build()
        {
            var entries = new PackageEntry[TableCount];
            int row = 0;
            for (int t = 0; t < TableCount; t++)
            {
                int count = RowCount / TableCount + (t < RowCount % TableCount ? 1 : 0);
                entries[t] = new PackageEntry { Category = 200 + t, TypeIndex = t % 5, Data = Write(MakeTable(t % 5, count, ref row)) };
            }
            s_Package = Write(new MasterDataPackage { Entries = entries });
            return row;
        }

        // Reads the package and every table in it; returns the number of rows made.
        public static int Deserialize()
        {
            var package = (MasterDataPackage)s_Model.Deserialize(Stream(s_Package), null, typeof(ContentsTable));
            int rows = 0;
            foreach (PackageEntry entry in package.Entries)
            {
                var table = (RecordListTable)s_Model.Deserialize(Stream(entry.Data), null, typeof(ContentsTable));
                rows += RowsOf(table);
            }
            return rows;
        }

        // Visits the same bytes with the reader alone: the package's layers and each table's layers down to the rows,
        // whose fields are skipped one by one. Returns the number of rows passed.
        public static int Walk()
        {
            int rows = 0;
            using (var reader = new ProtoReader(Stream(s_Package), null))
                Walk(reader, 3, ref rows, true);
            return rows;
        }

        // Managed heap bytes held by one loaded package and all its tables, and the most the heap grew to while
        // loading them, both above the heap before the load.
        public static long HeldBytes;
        public static long PeakBytes;

        public static void MeasureMemory()
        {
            long before = GC.GetTotalMemory(true);
            long peak = before;
            var package = (MasterDataPackage)s_Model.Deserialize(Stream(s_Package), null, typeof(ContentsTable));
            var tables = new object[package.Entries.Length];
            for (int i = 0; i < tables.Length; i++)
            {
                tables[i] = s_Model.Deserialize(Stream(package.Entries[i].Data), null, typeof(ContentsTable));
                peak = Math.Max(peak, GC.GetTotalMemory(false));
            }
            HeldBytes = GC.GetTotalMemory(true) - before;
            // The samples taken while loading can miss objects the collector has not counted yet; what is held at
            // the end was there at the peak too.
            PeakBytes = Math.Max(peak - before, HeldBytes);
            GC.KeepAlive(tables);
        }

        static void Walk(ProtoReader reader, int levels, ref int rows, bool package)
        {
            while (reader.ReadFieldHeader() > 0)
            {
                if (package && levels == 0 && reader.FieldNumber == 3)
                {
                    // A package entry's table: its own message, walked the same way.
                    byte[] data = reader.AppendBytes(null);
                    using (var table = new ProtoReader(data, 0, data.Length, null, 0))
                        Walk(table, 4, ref rows, false);
                }
                else if (levels > 0 && reader.WireType == WireType.String)
                {
                    SubItemToken token = reader.StartSubItem();
                    Walk(reader, levels - 1, ref rows, package);
                    reader.EndSubItem(token);
                    if (!package && levels == 1)
                        rows++;
                }
                else
                {
                    reader.SkipField();
                }
            }
        }

        static ContentsTable MakeTable(int kind, int count, ref int row)
        {
            switch (kind)
            {
                case 0:
                {
                    var rows = new Table200Record[count];
                    for (int i = 0; i < count; i++, row++)
                        rows[i] = new Table200Record { Level = row, Value2 = row * 0.5f, Value3 = 1f, Value9 = -2.25f, Value17 = row };
                    return new Table200 { Rows = rows };
                }
                case 1:
                {
                    var rows = new Table226Record[count];
                    for (int i = 0; i < count; i++, row++)
                        rows[i] = new Table226Record { Id = row, Value2 = -row, Value3 = 7, Name = "mag " + row, Value7 = 3, Flag = 1 };
                    return new Table226 { Rows = rows };
                }
                case 2:
                {
                    var rows = new Table213Record[count];
                    for (int i = 0; i < count; i++, row++)
                        rows[i] = new Table213Record { Level = (byte)(row % 200 + 1), Experience = new[] { row, 0, 100 }, NextExperience = new[] { 5, row } };
                    return new Table213 { Rows = rows };
                }
                case 3:
                {
                    var rows = new Table3001Record[count];
                    for (int i = 0; i < count; i++, row++)
                        rows[i] = new Table3001Record { Id = row, Text2 = "period " + row, Text3 = new[] { "from", "to " + row } };
                    return new Table3001 { Rows = rows };
                }
                default:
                {
                    var rows = new Table220Record[count];
                    for (int i = 0; i < count; i++, row++)
                        rows[i] = new Table220Record { Id = row, Value2 = 1, Value5 = -3, Value6 = (short)(row % 30000), Value13 = 9 };
                    return new Table220 { Rows = rows };
                }
            }
        }

        static int RowsOf(RecordListTable table)
        {
            var t200 = table as Table200;
            if (t200 != null) return t200.Rows.Length;
            var t226 = table as Table226;
            if (t226 != null) return t226.Rows.Length;
            var t213 = table as Table213;
            if (t213 != null) return t213.Rows.Length;
            var t3001 = table as Table3001;
            if (t3001 != null) return t3001.Rows.Length;
            return ((Table220)table).Rows.Length;
        }

        static MemoryStream Stream(byte[] bytes)
        {
            return new MemoryStream(bytes, 0, bytes.Length, false, true);
        }

        static byte[] Write(object value)
        {
            var stream = new MemoryStream();
            s_Model.Serialize(stream, value);
            return stream.ToArray();
        }
    }
}
