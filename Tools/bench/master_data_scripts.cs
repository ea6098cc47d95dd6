using System;
using System.Collections.Generic;

namespace VexilBench
{
    // The master-data lookups on loaded tables, each beside the plain work it should cost about as much as:
    // GetText (a hit without escape, a hit with escapes, a miss) against Dictionary<string, string>.TryGetValue on the
    // same keys, and FindById and FindNearest on 10,000 rows against a plain scan of an array of the same records.
    public static class MasterDataBench
    {
        const int TextCount = 2000;
        const int RowCount = 10000;
        const int Probes = 64;

        static readonly Dictionary<string, string> s_Texts = new Dictionary<string, string>(StringComparer.Ordinal);
        static string[] s_HitKeys;
        static string[] s_EscapedKeys;
        static string[] s_MissKeys;
        static Table16Record[] s_Rows;
        static Table200Record[] s_Levels;
        static int[] s_Ids;

        public static int Build()
        {
            var records = new List<TextRecord>();
            var hits = new List<string>();
            var escaped = new List<string>();
            var misses = new List<string>();
            for (int i = 0; i < TextCount; ++i)
            {
                string key = "TEXT_KEY_" + i;
                string text = i % 2 == 0 ? "A plain text number " + i : "A text\\nof two lines " + i;
                records.Add(new TextRecord { Key = new NameKey { Value = key }, Text = text });
                s_Texts.Add(key, text);
                (i % 2 == 0 ? hits : escaped).Add(key);
                misses.Add("MISSING_KEY_" + i);
            }
            s_HitKeys = hits.ToArray();
            s_EscapedKeys = escaped.ToArray();
            s_MissKeys = misses.ToArray();
            ContentsDatabase.RegisterTable(ContentsDatabase.Category.Text, new TextTable { Rows = records.ToArray() });

            s_Rows = new Table16Record[RowCount];
            s_Levels = new Table200Record[RowCount];
            for (int i = 0; i < RowCount; ++i)
            {
                s_Rows[i] = new Table16Record { Id = (uint)i, Name = "row" };
                s_Levels[i] = new Table200Record { Level = 1 + 2 * i };
            }
            ContentsDatabase.RegisterTable(ContentsDatabase.Category.Table16, new Table16 { Rows = s_Rows });
            ContentsDatabase.RegisterTable(ContentsDatabase.Category.Table200, new Table200 { Rows = s_Levels });
            s_Ids = new int[Probes];
            for (int i = 0; i < Probes; ++i)
                s_Ids[i] = (int)((i * 7919L) % RowCount);
            // Both ways must agree.
            return TextHit() == DictHit() && TextMiss() == DictMiss() && FindById() == ScanById() &&
                   FindNearest() == ScanNearest() ? 1 : 0;
        }

        public static int TextHit()
        {
            int length = 0;
            foreach (string key in s_HitKeys)
                length += ContentsDatabase.GetText(key).Length;
            return length;
        }

        public static int TextEscaped()
        {
            int length = 0;
            foreach (string key in s_EscapedKeys)
                length += ContentsDatabase.GetText(key).Length;
            return length;
        }

        public static int TextMiss()
        {
            int length = 0;
            foreach (string key in s_MissKeys)
                length += ContentsDatabase.GetText(key).Length;
            return length;
        }

        static int DictLookups(string[] keys)
        {
            int length = 0;
            foreach (string key in keys)
            {
                string text;
                length += s_Texts.TryGetValue(key, out text) && !string.IsNullOrEmpty(text) ? text.Length : key.Length;
            }
            return length;
        }

        public static int DictHit() { return DictLookups(s_HitKeys); }
        public static int DictEscaped() { return DictLookups(s_EscapedKeys); }
        public static int DictMiss() { return DictLookups(s_MissKeys); }

        // Bytes allocated by one pass of hits without escape and of misses.
        public static int AllocatedByHits()
        {
            long before = GC.GetAllocatedBytesForCurrentThread();
            TextHit();
            return (int)(GC.GetAllocatedBytesForCurrentThread() - before);
        }

        public static int AllocatedByMisses()
        {
            long before = GC.GetAllocatedBytesForCurrentThread();
            TextMiss();
            return (int)(GC.GetAllocatedBytesForCurrentThread() - before);
        }

        public static int FindById()
        {
            int sum = 0;
            foreach (int id in s_Ids)
                sum += (int)ContentsDatabase.FindById16(id).Id;
            return sum;
        }

        public static int ScanById()
        {
            int sum = 0;
            Table16Record[] rows = s_Rows;
            foreach (int id in s_Ids)
            {
                for (int i = 0; i < rows.Length; ++i)
                {
                    if (id >= 0 && rows[i].Id == (uint)id)
                    {
                        sum += (int)rows[i].Id;
                        break;
                    }
                }
            }
            return sum;
        }

        public static int FindNearest()
        {
            int sum = 0;
            foreach (int id in s_Ids)
                sum += ContentsDatabase.FindNearest(2 * id, false).Level;
            return sum;
        }

        // The same rule over the array: the smallest level not below the argument.
        public static int ScanNearest()
        {
            int sum = 0;
            Table200Record[] rows = s_Levels;
            foreach (int id in s_Ids)
            {
                int level = 2 * id;
                Table200Record found = null;
                int bound = 99999;
                for (int i = 0; i < rows.Length; ++i)
                {
                    int l = rows[i].Level;
                    if (l >= level && l < bound)
                    {
                        found = rows[i];
                        bound = l;
                        if (l == level)
                            break;
                    }
                }
                sum += found.Level;
            }
            return sum;
        }
    }
}
