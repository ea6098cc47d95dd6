using System;
using System.IO;
using ProtoBuf;

namespace VexilFuzz
{
    // Reads fuzzed bytes as each document kind the game reads from outside: a master-data table, figure data, figure
    // settings, the stored master-data copy and a colour palette.
    public static class ContentsFuzz
    {
        static readonly Type[] s_Kinds =
        {
            typeof(ContentsTable), typeof(FigureData), typeof(FigureSettingBook), typeof(StoredMasterData),
            typeof(ColorPalette),
        };

        // 0 when each kind was read (then written, read and written again to the same bytes) or refused with one of
        // the reader's own errors; 1 after any other exception, 2 when a record does not write back the same.
        public static int Read(byte[] data)
        {
            var model = new ContentsTypeModel();
            foreach (Type kind in s_Kinds)
            {
                try
                {
                    object record = model.Deserialize(new MemoryStream(data, 0, data.Length, false, true), null, kind);
                    byte[] first = Write(model, record);
                    byte[] second = Write(model, model.Deserialize(new MemoryStream(first), null, kind));
                    if (!Same(first, second))
                    {
                        Console.Error.WriteLine(kind.Name + " does not write back the same bytes");
                        return 2;
                    }
                }
                catch (EndOfStreamException)
                {
                }
                catch (OverflowException)
                {
                }
                catch (InvalidCastException)
                {
                }
                catch (ProtoException)
                {
                }
                catch (Exception error)
                {
                    Console.Error.WriteLine("reading " + kind.Name + ": " + error);
                    return 1;
                }
            }
            return 0;
        }

        // Writes one filled document of each kind into `folder`, for the fuzzer to start from.
        public static void WriteSeeds(string folder)
        {
            var model = new ContentsTypeModel();
            var course = new Table55
            {
                Stamp = 9, Label = "trial/", Names1 = new[] { "a", "" }, Names2 = new[] { "b" },
                Nodes = new[]
                {
                    new Table55Group
                    {
                        Nodes = new[]
                        {
                            new Table55SubGroup
                            {
                                Nodes = new[]
                                {
                                    new Table55Entry
                                    {
                                        Value1 = 1, Value2 = uint.MaxValue,
                                        Row = new Table50Record { Id = 3, Value3 = new[] { true, false }, Name = "n", Value6 = -1 },
                                    },
                                },
                            },
                        },
                    },
                },
            };
            var text = new TextTable
            {
                Rows = new[]
                {
                    new TextRecord { Key = new QuintKey { Values = new[] { 1, -2, 3 } }, Text = "t" },
                    new TextRecord { Key = new NameKey { Value = "k" } },
                },
            };
            var figure = new FigureData
            {
                Appearances = new[] { new FigureSectionA { Value1 = 1, Value5 = 0.5f } },
                Bodies = new[] { new FigureSectionB { Value2 = "b", Value15 = 2f, Value30 = -3 } },
                Clothings = new[] { new FigureSectionC { Value5 = 5 } },
                Colors = new[] { new FigureSectionD { Value2 = new[] { 0, 1 }, Value4 = new[] { -1 } } },
            };
            var book = new FigureSettingBook
            {
                Sets = new[]
                {
                    new FigureSettingGroup
                    {
                        Name = "g", Shapes = new[] { new FigureSetting { BoneName = "bone", ScaleX = 1.5f, RotationD = -1f } },
                    },
                },
            };
            var package = new MasterDataPackage
            {
                Version = "1",
                Entries = new[]
                {
                    new PackageEntry { Category = 200, TypeIndex = 1, Data = Write(model, new Table200 { Rows = new[] { new Table200Record { Level = 2, Value9 = 1f } } }) },
                },
            };
            var stored = new StoredMasterData
            {
                Version = "1",
                Entries = new[] { new StoredTableEntry { Category = 3, TypeIndex = 4, Data = Write(model, package) } },
            };
            var palette = new ColorPalette
            {
                Palette0 = new[] { new ColorValue { A = 1f, R = 0.25f }, new ColorValue() },
                Palette6 = new[] { new ColorValue { G = 0.5f } },
            };
            object[] seeds = { course, text, package, figure, book, stored, palette };
            for (int i = 0; i < seeds.Length; i++)
                File.WriteAllBytes(Path.Combine(folder, "seed-" + seeds[i].GetType().Name), Write(model, seeds[i]));
        }

        static byte[] Write(ContentsTypeModel model, object record)
        {
            var stream = new MemoryStream();
            model.Serialize(stream, record);
            return stream.ToArray();
        }

        static bool Same(byte[] a, byte[] b)
        {
            if (a.Length != b.Length)
                return false;
            for (int i = 0; i < a.Length; i++)
            {
                if (a[i] != b[i])
                    return false;
            }
            return true;
        }
    }
}
