using System;
using System.Collections.Generic;
using Krel.Common.O.Response;
using Parameter.Item;

namespace VexilFuzz
{
    /// <summary>
    /// One fuzzing input: the bytes are read in order as the fields of server records (running out of bytes gives
    /// zeros). The first byte picks the builders to run: item lists into a collection, a character's default
    /// outfit, rewards, event reward entries and lottery prizes, the quest list merge, quest orders with their
    /// extra information, or the text filter. The builders report their refusals through the game's error check; no
    /// exception may leave them.
    /// </summary>
    public static class GameRecordsFuzz
    {
        sealed class Bytes
        {
            readonly byte[] data;
            int position;

            public Bytes(byte[] data) { this.data = data; position = 1; }

            public byte Byte() { return position < data.Length ? data[position++] : (byte)0; }
            public ushort UShort() { return (ushort)(Byte() | Byte() << 8); }
            public int Int() { return UShort() | UShort() << 16; }
            public long Long() { return (uint)Int() | (long)Int() << 32; }
            public bool More { get { return position < data.Length; } }

            public string Text()
            {
                int length = Byte() % 8;
                var chars = new char[length];
                for (int i = 0; i < length; i++)
                {
                    byte b = Byte();
                    chars[i] = b < 0x80 ? (char)b : (char)(0xFF60 + b % 0x40);
                }
                return Byte() == 0xFF ? null : new string(chars);
            }
        }

        static bool s_TablesReady;

        static void RegisterTables()
        {
            if (s_TablesReady)
                return;
            s_TablesReady = true;
            int[] categories = { 337, 338, 385, 371, 394, 339, 340, 404, 345, 322 };
            foreach (int category in categories)
            {
                var rows = new List<QuadKeyRecord>();
                for (int id = 0; id < 4; id++)
                {
                    rows.Add(new QuadKeyRecord { Key = new QuadKey { Values = new[] { 2, 1, 0, id } }, Text = "a" });
                    rows.Add(new QuadKeyRecord { Key = new QuadKey { Values = new[] { 3, 1, 0, id } }, Text = "b" });
                    rows.Add(new QuadKeyRecord { Key = new QuadKey { Values = new[] { 3, 7, 0, id } }, Text = "c" });
                    rows.Add(new QuadKeyRecord { Key = new QuadKey { Values = new[] { 6, 1, 0, id } }, Text = "d" });
                    rows.Add(new QuadKeyRecord { Key = new QuadKey { Values = new[] { 7, 1, 0, id } }, Text = "e" });
                    rows.Add(new QuadKeyRecord { Key = new QuadKey { Values = new[] { 9, 1, 1, id } }, Text = "f" });
                    rows.Add(new QuadKeyRecord { Key = new QuadKey { Values = new[] { 10, 1, 0, id } }, Text = "g" });
                }
                ContentsDatabase.RegisterTable((ContentsDatabase.Category)category,
                                               new QuadKeyTable { Rows = rows.ToArray() });
            }
            ContentsDatabase.RegisterTable((ContentsDatabase.Category)4001, new NameListTable
            {
                Rows = new[] { new NameListRecord { Text = "ab" }, new NameListRecord { Text = "" },
                               new NameListRecord { Text = "ｶﾞ" } },
            });
            ContentsDatabase.RegisterTable((ContentsDatabase.Category)4000, new NameListTable
            {
                Rows = new[] { new NameListRecord { Text = "cd" } },
            });
        }

        static readonly ushort[] s_Kinds = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 51, 60, 254, 0, 11 };

        static object Detail(Bytes b)
        {
            switch (b.Byte() % 12)
            {
                case 0: return null;
                case 1: return new ItemKind02Param { Int1 = b.Int() };
                case 2: return new ItemKind03Param { Int1 = b.Int() };
                case 3: return new ItemKind05Param { Shared1 = b.Int(), Int7 = b.Int() };
                case 4: return new ItemKind06Param { Shared1 = b.Int() };
                case 5: return new ItemKind07Param { Shared1 = b.Int() };
                case 6: return new ItemKind04Param { Int1 = b.Int() };
                case 7: return new ItemKind18Param { Shared1 = b.Int() };
                case 8: return new ItemKind17Param();
                case 9: return new ItemKind00Param();
                case 10: return new ItemKind15Param { Shared1 = b.Int() };
                default: return new ItemKind01Param();
            }
        }

        static ItemParam Item(Bytes b)
        {
            byte pick = b.Byte();
            long key = pick < 0xC0
                ? ItemKeyUtil.Pack(new ItemKey(s_Kinds[pick % s_Kinds.Length], (ushort)(b.Byte() % 9),
                                               (ushort)(b.Byte() % 3), (ushort)(b.Byte() % 5)))
                : b.Long();
            byte numberKind = b.Byte();
            string number = numberKind % 4 == 0 ? b.Text() : (b.Int() % 2000000).ToString();
            return new ItemParam
            {
                UniqueId = b.Byte() % 6 - 1, ItemKey = key, Count = b.Byte(), SerialText = number, Long17 = b.Long(),
                Long18 = b.Long(), Byte22 = b.Byte(), Int26 = b.Int(), FlagByte9 = b.Byte(), OverCapacity = b.Byte(),
                Detail32 = Detail(b), Text4 = "t",
            };
        }

        static List<ItemParam> Items(Bytes b)
        {
            if (b.Byte() == 0xFF)
                return null;
            var list = new List<ItemParam>();
            int count = b.Byte() % 8;
            for (int i = 0; i < count; i++)
                list.Add(b.Byte() == 0xFE ? null : Item(b));
            return list;
        }

        static FriendItemParam Friend(Bytes b)
        {
            byte pick = b.Byte();
            if (pick == 0xFF)
                return null;
            ushort kind = s_Kinds[pick % s_Kinds.Length];
            object detail = b.Byte() % 3 == 0 ? null : b.Byte() % 2 == 0 ? (object)new FriendItemKindAParam { Int13 = b.Byte() }
                                                                           : new FriendItemKindBParam { Int9 = b.Byte() };
            return new FriendItemParam
            {
                Long1 = ItemKeyUtil.Pack(new ItemKey(kind, (ushort)(b.Byte() % 14), 0, (ushort)(b.Byte() % 5))),
                Text3 = b.Byte() % 4 == 0 ? b.Text() : "1", Byte4 = b.Byte(), Long7 = b.Long(), Detail12 = detail,
            };
        }

        static QuestParam Stage(Bytes b, int areaId)
        {
            return new QuestParam
            {
                UInt1 = (uint)(b.Byte() % 4), UInt2 = b.Byte() % 4 == 0 ? (uint)b.Int() : (uint)areaId, Text3 = b.Text(),
                Code4 = b.Byte(), Int10 = b.Int(), Int24 = b.Byte() % 3 == 0 ? b.Int() : b.Byte(), Code14 = b.Byte(),
                Bytes = b.Byte() % 2 == 0 ? null : new byte[b.Byte() % 4],
                Detail = b.Byte() % 2 == 0 ? null : new QuestDetailParam
                {
                    EntriesA = b.Byte() % 2 == 0 ? null : new List<QuestDetailEntryParam> { new QuestDetailEntryParam() },
                    EntriesB = new List<QuestDetailEntryParam>(),
                },
            };
        }

        static QuestGroupParam Area(Bytes b)
        {
            if (b.Byte() == 0xFF)
                return null;
            int id = b.Byte() % 5 - 1;
            var area = new QuestGroupParam
            {
                Int1 = id, Code2 = (byte)(b.Byte() % 7), Code3 = b.Byte(), Code7 = b.Byte(), Code8 = b.Byte(),
                Quests = new List<QuestParam>(),
            };
            switch (b.Byte() % 4)
            {
                case 1: area.ItemSet = new QuestItemTableParam { Entries = new List<QuestItemParam> { new QuestItemParam() } }; break;
                case 2: area.ItemSet = new QuestItemListParam(); break;
                case 3: area.ItemSet = new QuestItemTableParam(); break;
            }
            int stages = b.Byte() % 4;
            for (int i = 0; i < stages; i++)
                area.Quests.Add(Stage(b, id));
            return area;
        }

        static List<QuestGroup> s_Held;

        static OrderEntryParam Wave(Bytes b)
        {
            var wave = new OrderEntryParam
            {
                Code1 = b.Byte(), Code2 = b.Byte(), Code3 = b.Byte(), Byte12 = b.Byte(), Pairs = new List<NumberPairParam>(),
            };
            int pairs = b.Byte() % 8;
            for (int i = 0; i < pairs; i++)
                wave.Pairs.Add(b.Byte() == 0xFF ? null : new NumberPairParam { UInt1 = (uint)b.Int(), UInt2 = b.Byte() });
            if (b.Byte() % 2 == 1)
                wave.Detail = new OrderEntryDetailParam { ULong1 = (ulong)b.Long() };
            if (b.Byte() % 2 == 1)
                wave.ItemEntry = new OrderEntryItemParam { Text2 = b.Text(), Item = b.Byte() % 2 == 0 ? null : Item(b) };
            return wave;
        }

        public static int Read(byte[] data, byte[] features)
        {
            if (data.Length == 0)
                return 0;
            RegisterTables();
            GameRoot.ErrorRecorded = false;
            DataRecordBuilder.Logger = message => { };
            if (GameRoot.Player == null)
            {
                GameRoot.Player = new GlobalPlayer();
                GameRoot.RewardResult = new GlobalRewardResult();
                GameRoot.LotteryState = new GlobalLotteryState();
            }
            var b = new Bytes(data);
            int pick = data[0] % 8;
            string what;
            switch (pick)
            {
                case 0:
                {
                    var info = new CharaInfoParam { List13 = Items(b), Byte15 = b.Byte(), Int16 = b.Byte() };
                    ItemBox box = ItemKeyUtil.BuildCollection(info);
                    what = box == null ? "none" : "items " + box.Items.Count;
                    break;
                }
                case 1:
                {
                    var chara = new CharaLookParam
                    {
                        Code5 = (byte)(b.Byte() % 4), UShort27 = b.UShort(), UShort33 = b.UShort(), UShort34 = b.UShort(),
                        UTriple15 = b.Byte() % 2 == 0 ? null : new UShortTripleParam(),
                    };
                    ItemBox box = ItemKeyUtil.BuildDefaultOutfitCollection(chara);
                    what = box == null ? "none" : "outfit " + box.Items.Count;
                    break;
                }
                case 2:
                {
                    if (b.Byte() % 8 == 0)
                        GameRoot.Player = new GlobalPlayer();
                    int count;
                    switch (b.Byte() % 4)
                    {
                        case 0:
                            count = DataRecordBuilder.ApplyItemRewards(new DoBoxGachaResponse
                            {
                                list1 = Items(b), list2 = Items(b), value3 = (byte)(b.Byte() % 3),
                            }).Count;
                            break;
                        case 1:
                            count = DataRecordBuilder.ApplyItemList(new ItemListResponse { Items = Items(b) }).Count;
                            break;
                        case 2:
                        {
                            var entries = b.Byte() == 0xFF ? null : new List<EventRewardEntryParam>();
                            int n = b.Byte() % 4;
                            for (int i = 0; entries != null && i < n; i++)
                                entries.Add(b.Byte() == 0xFF ? null : new EventRewardEntryParam
                                {
                                    Long8 = b.Long(), Time15 = new DateTime(b.Long() & 0x7FFFFFFFFFFFL), Int17 = b.Int(),
                                });
                            List<Parameter.Reward.ResultEntry> results = DataRecordBuilder.BuildRewardEntries(entries);
                            count = results != null ? results.Count : 0;
                            break;
                        }
                        default:
                            count = DataRecordBuilder.ApplyLotteryItems(new DoGachaResponse
                            {
                                list2 = Items(b), list3 = Items(b), value4 = (byte)(b.Byte() % 3),
                            }).Count;
                            break;
                    }
                    what = "rewards " + count;
                    break;
                }
                case 3:
                {
                    var list = new QuestGroupListParam { Groups = new List<QuestGroupParam>() };
                    int areas = b.Byte() % 5;
                    for (int i = 0; i < areas; i++)
                        list.Groups.Add(Area(b));
                    QuestGroupPairParam pair = b.Byte() % 2 == 0 ? null
                                                                 : new QuestGroupPairParam { GroupA = Area(b), GroupB = Area(b) };
                    List<QuestGroup> merged = DataRecordBuilder.MergeQuestAreas(list, pair, b.Byte() % 3 == 0 ? null : s_Held,
                                                                                b.Byte() % 2 == 0);
                    if (merged != null)
                        s_Held = merged.Count > 16 ? null : merged;
                    what = merged == null ? "refused" : "areas " + merged.Count;
                    break;
                }
                case 4:
                {
                    var order = new QuestOrderParam
                    {
                        Code1 = (byte)(b.Byte() % 3), Byte2 = (byte)(b.Byte() % 6), Pairs = new List<NumberPairParam>(),
                        Entries = b.Byte() == 0xFF ? null : new List<OrderEntryParam>(),
                    };
                    int pairs = b.Byte() % 7;
                    for (int i = 0; i < pairs; i++)
                        order.Pairs.Add(new NumberPairParam { UInt1 = (uint)b.Int(), UInt2 = b.Byte() });
                    int waves = b.Byte() % 5;
                    for (int i = 0; waves > 0 && order.Entries != null && i < waves; i++)
                        order.Entries.Add(Wave(b));
                    QuestGroupHead head = DataRecordBuilder.BuildQuestOrder(order);
                    foreach (QuestDetail wave in head.Details)
                        EnemyTable.BuildWaveLineup(head, wave);
                    DataRecordBuilder.BuildWaveOrder(new UrgentQuestOrderParam { Entries = order.Entries });
                    var extra = new QuestExtraInfoParam
                    {
                        Detail = b.Byte() % 4 == 0 ? null : new QuestExtraDetailParam { Int7 = b.Int(), Int8 = b.Int() },
                        Entries = b.Byte() % 3 == 0 ? null : new List<QuestExtraEntryParam>(),
                    };
                    int members = b.Byte() % 4;
                    for (int i = 0; extra.Entries != null && i < members; i++)
                        extra.Entries.Add(b.Byte() == 0xFF ? null : new QuestExtraEntryParam { Int5 = b.Int(), Int6 = b.Int() });
                    DataRecordBuilder.BuildQuestExtraInfo(extra);
                    what = "waves " + head.Details.Count;
                    break;
                }
                case 6:
                {
                    var info = new CharaInfoParam
                    {
                        List13 = Items(b), Byte15 = b.Byte(), Int16 = b.Byte(), Byte5 = b.Byte(),
                        Words4 = b.Byte() % 2 == 0 ? null : new CharaWordsParam { ULong1 = (ulong)(b.Byte() % 6), ULong4 = b.Byte() },
                        List6 = new List<CharaJobParam> { new CharaJobParam { ULong1 = (ulong)(b.Byte() % 6) } },
                        List3 = new List<CharaStatusParam> { new CharaStatusParam { UShort5 = b.Byte() } },
                    };
                    EquipmentRecord set = DataRecordBuilder.BuildEquipmentSet(b.Byte() % 4, info);
                    DataRecordBuilder.BuildClassRecordEx(b.Byte() - 1, info);
                    DataRecordBuilder.BuildStateRecord(b.Byte(), info);
                    var slot = new MagParam { Int18 = b.Int(), Byte17 = b.Byte(), Byte19 = b.Byte(), Int20 = b.Int() };
                    if (GameRoot.Mag == null)
                    {
                        GameRoot.Mag = new GlobalMag();
                        GameRoot.Mag.Initialize();
                    }
                    CharaSlotBuilder.StoreSlot(b.Byte() % GlobalMag.SlotCount, b.Byte() == 0 ? null : slot);
                    what = set == null ? "no equipment" : "equipment";
                    break;
                }
                case 7:
                {
                    var chara = new CharaLookParam { Code5 = b.Byte(), Code6 = b.Byte(), Code3 = b.Byte(), UShort27 = b.UShort(),
                                                     UShort33 = b.UShort(), UShort34 = b.UShort(), UShort32 = b.UShort() };
                    FriendItemParam first = Friend(b);
                    FriendItemParam second = Friend(b);
                    EquipmentRecord set = ItemKeyUtil.BuildFriendEquipmentSet(chara, 0, first, second);
                    DataRecordBuilder.BuildFigure(chara);
                    what = set.Box == null ? "no friend box" : "friend items " + set.Box.Items.Count;
                    break;
                }
                default:
                {
                    var chars = new char[data.Length - 1];
                    for (int i = 1; i < data.Length; i++)
                        chars[i - 1] = data[i] < 0xA0 ? (char)data[i] : (char)(0xFF00 + data[i]);
                    string text = new string(chars);
                    string masked = TextFilter.MaskMatches(text);
                    if (masked.Length != text.Length)
                        throw new InvalidOperationException("the masked text changed its length");
                    what = masked == text ? "clean" : "masked";
                    TextFilter.HasOnlyWordCharacters(text);
                    break;
                }
            }
            FuzzFeatures.Note(features, "pick" + pick, what + (GameRoot.ErrorRecorded ? " reported" : ""));
            return 0;
        }
    }
}
