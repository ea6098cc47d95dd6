using System;
using System.Collections.Generic;
using NUnit.Framework;

[TestFixture]
public class PlayerRecordTests
{
    ReportLog log;

    [SetUp]
    public void SetUp()
    {
        TestTables.Reset();
        TestTables.Item(337, "Coat", 2, 1, 0, 5);
        TestTables.Item(303, "Sword", 1, 1, 0, 7);
        log = new ReportLog();
    }

    [TearDown]
    public void TearDown()
    {
        GameRoot.Account = null;
        Parameter.Account.AccountInfo.Now = () => GameClock.Now;
        TestTables.Reset();
    }

    static ItemParam Coat(long id)
    {
        return new ItemParam { UniqueId = id, ItemKey = ItemKeyUtil.Pack(new ItemKey(2, 1, 0, 5)), Count = 1,
                               SerialText = "1", Detail32 = new ItemKind02Param() };
    }

    [TestCase(2, false, true)]
    [TestCase(0, true, false)]
    public void EquipmentFromTheCharacterDetail(int bodyType, bool costume, bool body)
    {
        var detail = new CharaInfoParam
        {
            List13 = new List<ItemParam> { Coat(11), Coat(12), Coat(13) }, Byte15 = 3, Int16 = 1, Byte5 = 2,
            List6 = new List<CharaJobParam> { new CharaJobParam { ULong1 = 11, ULong2 = 0, ULong3 = 99 } },
            Words4 = new CharaWordsParam { ULong1 = 12, ULong2 = 77, ULong4 = 13, ULong5 = 13 },
        };
        EquipmentRecord set = DataRecordBuilder.BuildEquipmentSet(bodyType, detail);
        Assert.AreEqual(2, set.CurrentCharacter);
        Assert.AreEqual(new[] { true, false, false }, new[] { set.EquipSets[0].MainSlot.Equipped,
                                                              set.EquipSets[0].SubSlots[0].Equipped,
                                                              set.EquipSets[0].SubSlots[1].Equipped });
        Assert.AreEqual(0, set.EquipSets[0].SubSlots[1].ItemId);
        Assert.IsFalse(set.EquipSets[1].MainSlot.Equipped);
        Assert.IsTrue(set.GearSlot1.Equipped);
        Assert.IsFalse(set.GearSlot2.Equipped);
        Assert.AreEqual(costume, set.CostumeSlot.Equipped);
        Assert.AreEqual(body, set.BodySlot.Equipped);
        Assert.AreEqual(body, set.PartsSlot2.Equipped);
        Assert.IsNull(DataRecordBuilder.BuildEquipmentSet(0, new CharaInfoParam { List13 = new List<ItemParam>() }));
        Assert.AreEqual("210,482", log.ToString());
    }

    [Test]
    public void FriendEquipmentKeepsItsDisplayedItems()
    {
        var chara = new CharaLookParam { Code5 = 0, UShort27 = 15000 };
        var sword = new FriendItemParam { Long1 = ItemKeyUtil.Pack(new ItemKey(1, 1, 0, 7)), Text3 = "1010001", Byte4 = 1,
                                          Long6 = 5, Detail12 = new FriendItemKindBParam() };
        var skipped = new FriendItemParam { Long1 = 0, Long6 = 8 };
        EquipmentRecord set = ItemKeyUtil.BuildFriendEquipmentSet(chara, 0, sword, skipped);
        Assert.AreEqual("", log.ToString());
        Assert.AreEqual(1000, sword.Long6);
        Assert.AreEqual(8, skipped.Long6);
        Assert.AreEqual(new long[] { 1000, 1002 }, new List<long>(set.Box.Items.Keys).ToArray());
        Assert.AreEqual(2, set.Box.Capacity);
        Assert.AreEqual(1000, set.EquipSets[0].MainSlot.ItemId);
        Assert.IsFalse(set.EquipSets[0].SubSlots[0].Equipped);
        Assert.AreEqual(1002, set.CostumeSlot.ItemId);

        Assert.IsNull(ItemKeyUtil.BuildFriendCollection(chara, new FriendItemParam { Long1 = 11 }, null));
        Assert.AreEqual("215", log.ToString());
    }

    [Test]
    public void BoostListsAreNeverNone()
    {
        var now = new DateTime(2026, 3, 4);
        Parameter.Account.AccountInfo.Now = () => now;
        GameRoot.Account = new GlobalAccount();
        GameRoot.Account.Initialize();
        List<BoostEntry> none = DataRecordBuilder.BuildList(null);
        Assert.AreEqual(0, none.Count);
        Assert.AreEqual(now, GameRoot.Account.Account.SecondTime);
        List<BoostEntry> boosts = DataRecordBuilder.BuildList(new List<TimedEntryParam>
        {
            new TimedEntryParam { Int2 = 5, Float3 = 1.5f }, new TimedEntryParam { Int2 = 4, Int5 = 60 },
        });
        Assert.AreEqual(new[] { 0, 4 }, boosts.ConvertAll(b => b.BoostKind).ToArray());
        Assert.AreEqual(60, boosts[1].EndTime);
    }

    [Test]
    public void FiguresAndClassRecords()
    {
        var chara = new CharaLookParam { Code5 = 5, Code3 = 8, UShort32 = 0 };
        chara.STriple53.Short1 = 4;
        CharacterRecord figure = DataRecordBuilder.BuildFigure(chara);
        Assert.AreEqual(new[] { -1, -1, 0 }, new[] { figure.LookGroup, figure.ClassId, figure.ExtraValue1 });
        chara.UShort32 = 3;
        Assert.AreEqual(4, DataRecordBuilder.BuildFigure(chara).ExtraValue1);
        var detail = new CharaInfoParam { Long1 = 9, Int16 = 3, UShort10 = 40, UShort12 = 50,
                                          List3 = new List<CharaStatusParam> { new CharaStatusParam { UShort5 = 0, Int2 = 6 } } };
        ClassLevelRecord ex = DataRecordBuilder.BuildClassRecordEx(9, detail);
        Assert.AreEqual(new[] { 0, 40, 50 }, new[] { ex.Level, ex.CapacityA, ex.CapacityB });
        ClassProgressRecord state = DataRecordBuilder.BuildStateRecord(0, detail);
        Assert.AreEqual(new long[] { 6, 9, 3 }, new long[] { state.ValueA, state.Amount, state.ValueC });
        Assert.AreEqual(new[] { 0, 1, 2, 0, -1 }, new[] { DataRecordBuilder.ToModeIndex(0), DataRecordBuilder.ToModeIndex(1),
                                                          DataRecordBuilder.ToModeIndex(2), DataRecordBuilder.ToModeIndex(3),
                                                          DataRecordBuilder.ToModeIndex(4) });
        Assert.AreEqual("", log.ToString());
    }
}

[TestFixture]
public class ShortClassListTests
{
    [Test]
    public void MissingClassEntriesGiveEmptyRecords()
    {
        var logged = new List<string>();
        DataRecordBuilder.Logger = logged.Add;
        try
        {
            var detail = new CharaInfoParam { List3 = new List<CharaStatusParam>(), UShort9 = 7 };
            ClassLevelRecord record = DataRecordBuilder.BuildClassRecord(3, detail);
            Assert.AreEqual(new[] { 0, 0, 7 }, new[] { record.Level, record.LevelValue2, record.CapacityA });
            Assert.AreEqual(new[] { 0, 0, 0, 0, 0, 0, 0 }, DataRecordBuilder.BuildClassValues(9, detail).Values);
            Assert.AreEqual(2, logged.Count);
        }
        finally
        {
            DataRecordBuilder.Logger = message => { };
        }
    }
}
