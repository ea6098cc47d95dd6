using System;
using System.IO;
using ProtoBuf;

namespace VexilFuzz
{
    // Reads fuzzed bytes as each document kind the game reads from outside: a master-data table, figure data, figure
    // settings, the stored master-data copy, a colour palette and a map's lighting values.
    public static class ContentsFuzz
    {
        static readonly Type[] s_Kinds =
        {
            typeof(ContentsTable), typeof(FigureData), typeof(FigureSettingBook), typeof(StoredMasterData),
            typeof(ColorPalette), typeof(ValueSettings),
        };

        // 0 when each kind was read (then written, read and written again to the same bytes) or refused with one of
        // the reader's own errors; 1 after any other exception, 2 when a record does not write back the same.
        // `features` gets a count for every shape the accepted records wrote back (field paths, nesting) and for
        // every kind of refusal, so the fuzzer can tell inputs that reach new code from ones that do not.
        public static int Read(byte[] data, byte[] features)
        {
            var model = new ContentsTypeModel();
            for (int k = 0; k < s_Kinds.Length; k++)
            {
                Type kind = s_Kinds[k];
                uint seed = (uint)(k + 1) * 0x9E3779B1u;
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
                    NoteShape(features, first, 0, first.Length, seed, 0);
                }
                catch (EndOfStreamException error)
                {
                    NoteRefusal(features, seed, 1, error);
                }
                catch (OverflowException error)
                {
                    NoteRefusal(features, seed, 2, error);
                }
                catch (InvalidCastException error)
                {
                    NoteRefusal(features, seed, 3, error);
                }
                catch (ProtoException error)
                {
                    NoteRefusal(features, seed, 4, error);
                }
                catch (Exception error)
                {
                    Console.Error.WriteLine("reading " + kind.Name + ": " + error);
                    return 1;
                }
            }
            return 0;
        }

        static void Bump(byte[] features, uint hash)
        {
            int index = (int)(hash % (uint)features.Length);
            if (features[index] < 255)
                features[index]++;
        }

        static uint Mix(uint a, uint b)
        {
            uint h = (a ^ b) * 0x85EBCA6Bu;
            return h ^ (h >> 13);
        }

        // The refusal's kind and the words of its message before the first number.
        static void NoteRefusal(byte[] features, uint seed, uint kind, Exception error)
        {
            uint hash = Mix(seed, kind);
            foreach (char c in error.Message)
            {
                if (char.IsDigit(c))
                    break;
                hash = Mix(hash, c);
            }
            Bump(features, hash);
        }

        // Every field of the written bytes, keyed by its path of field headers; a length-delimited field whose bytes
        // read as a message is walked as one.
        static void NoteShape(byte[] features, byte[] bytes, int start, int end, uint path, int depth)
        {
            int position = start;
            while (position < end)
            {
                ulong tag;
                if (!TryVarint(bytes, ref position, end, out tag))
                    return;
                uint here = Mix(path, (uint)tag);
                Bump(features, here);
                int fieldEnd;
                if (!TrySkip(bytes, ref position, end, (int)(tag & 7), out fieldEnd))
                    return;
                if ((tag & 7) == 2 && depth < 16 && IsMessage(bytes, fieldEnd, position))
                    NoteShape(features, bytes, fieldEnd, position, here, depth + 1);
            }
        }

        static bool IsMessage(byte[] bytes, int start, int end)
        {
            int position = start;
            while (position < end)
            {
                ulong tag;
                int ignored;
                if (!TryVarint(bytes, ref position, end, out tag) || tag < 8 || !TrySkip(bytes, ref position, end, (int)(tag & 7), out ignored))
                    return false;
            }
            return position == end;
        }

        // Moves past a field's value; for a length-delimited one, `valueStart` is where its bytes begin.
        static bool TrySkip(byte[] bytes, ref int position, int end, int wireType, out int valueStart)
        {
            valueStart = position;
            ulong value;
            switch (wireType)
            {
                case 0:
                    return TryVarint(bytes, ref position, end, out value);
                case 1:
                    position += 8;
                    return position <= end;
                case 5:
                    position += 4;
                    return position <= end;
                case 2:
                    if (!TryVarint(bytes, ref position, end, out value) || value > (ulong)(end - position))
                        return false;
                    valueStart = position;
                    position += (int)value;
                    return true;
                default:
                    return false;
            }
        }

        static bool TryVarint(byte[] bytes, ref int position, int end, out ulong value)
        {
            value = 0;
            for (int shift = 0; shift < 70 && position < end; shift += 7)
            {
                byte b = bytes[position++];
                value |= (ulong)(b & 0x7F) << shift;
                if (b < 0x80)
                    return true;
            }
            return false;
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
