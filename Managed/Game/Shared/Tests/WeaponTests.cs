using System.Collections.Generic;
using NUnit.Framework;
using Weapon = Parameter.Item.Weapon;

[TestFixture]
public class WeaponTests
{
    ReportLog log;

    static long Key(int kind, int type, int variant, int id)
    {
        return ItemKeyUtil.Pack(new ItemKey((ushort)kind, (ushort)type, (ushort)variant, (ushort)id));
    }

    static void Names(int category, params object[] numbersAndTexts)
    {
        var rows = new List<NumberKeyRecord>();
        for (int i = 0; i < numbersAndTexts.Length; i += 2)
            rows.Add(new NumberKeyRecord { Key = new NumberKey { Value = (int)numbersAndTexts[i] },
                                           Text = (string)numbersAndTexts[i + 1] });
        ContentsDatabase.RegisterTable((ContentsDatabase.Category)category, new NumberKeyTable { Rows = rows.ToArray() });
    }

    static void Special(int category, string key, string text, string subText)
    {
        var row = new QuadKeyRecord { Key = new NameKey { Value = key }, Text = text, SubText = subText };
        ContentsDatabase.RegisterTable((ContentsDatabase.Category)category, new QuadKeyTable { Rows = new[] { row } });
    }

    [SetUp]
    public void SetUp()
    {
        TestTables.Reset();
        TestTables.Item(303, "Sword", 1, 1, 0, 7);
        ContentsDatabase.RegisterTable(ContentsDatabase.Category.Table220, new Table220
        {
            Rows = new[] { new Table220Record { Id = 511, Value3 = 4, Value4 = 5, Value5 = 10, Value8 = 99, Value9 = 11 } },
        });
        ContentsDatabase.RegisterTable(ContentsDatabase.Category.Table223, new Table223
        {
            Rows = new[]
            {
                new Table223Record { Id = 1, Value2 = 8, Value6 = 3 }, new Table223Record { Id = 2, Value2 = 10, Value6 = 2 },
                new Table223Record { Id = 3, Value2 = 0, Value6 = 2 },
            },
        });
        Names(398, 511, "Edge");
        Names(400, 1, "Eight", 2, "Ten", 3, "None");
        Names(413, 0, "Five");
        log = new ReportLog();
    }

    [TearDown]
    public void TearDown() { TestTables.Reset(); }

    [TestCase(0x3FFUL, 1, 511)]
    [TestCase(0xE00UL, 0, 0)]
    [TestCase(0x800UL, 4, 0)]
    [TestCase(0xA00UL, 5, 0)]
    public void AbilityCodes(ulong word, int kind, int id)
    {
        AbilityCode code = AbilityBuilder.Decode(word);
        Assert.AreEqual(new[] { kind, id }, new[] { code.Kind, code.Id });
    }

    [Test]
    public void AbilityRecords()
    {
        var edge = (AbilityInfo1)AbilityBuilder.Build(0x3FF);
        Assert.AreEqual("Edge", edge.Name);
        Assert.AreEqual(new[] { 511, 4, 5 }, new[] { edge.Id, edge.ValueA, edge.ValueB });
        Assert.AreEqual(new[] { 10, 0, 0, 0, 11, 0, 0, 0, 0 }, edge.Params);
        Assert.AreEqual(1, edge.AttributeKind);
        Assert.IsNull(AbilityBuilder.Build(0xE00));
        Assert.IsNull(AbilityBuilder.Build(0x3FE));
        Assert.IsInstanceOf<AbilityInfo5>(AbilityBuilder.Build(0xA00));
        var eight = (AbilityInfo3)AbilityBuilder.Build(0x601);
        Assert.AreEqual(new float[] { 0, 0, 0, 0, 0, 0, 0, 0, 3 }, eight.Bonus);
        var ten = (AbilityInfo3)AbilityBuilder.Build(0x602);
        CollectionAssert.AreEqual(new float[] { 2, 2, 2, 2, 2, 2, 2, 2, 2 }, ten.Bonus);
        var none = (AbilityInfo3)AbilityBuilder.Build(0x603);
        CollectionAssert.DoesNotContain(none.Bonus, 2f);
        Special(402, "-7", "Minus seven", "below");
        WeaponAttachment special = AbilityBuilder.BuildSpecial(-7);
        Assert.AreEqual(new[] { "Minus seven", "below" }, new[] { special.AttachmentText, special.AttachmentValue });
        Assert.IsNull(AbilityBuilder.BuildSpecial(7));
        CollectionAssert.IsEmpty(log.Numbers);
    }

    static ItemParam Sword(long id, long packedA = 0, long packedB = 0)
    {
        return new ItemParam
        {
            UniqueId = id, ItemKey = Key(1, 1, 0, 7), Count = 2, SerialText = "1010001", Long17 = packedA, Long18 = packedB,
            Byte29 = 9, Detail32 = new ItemKind00Param { Int1 = 5, Int9 = 6, Int11 = 3, Int19 = 19 },
        };
    }

    [Test]
    public void WeaponsFromServerRecords()
    {
        long packedA = 1 | 6L << 1 | 3L << 5 | 4L << 12 | 0x3FFL << 27 | 0xE00L << 39;
        var collection = new ItemBox();
        ItemKeyUtil.AddItem(ref collection, Sword(1, packedA, 0xA00));
        ItemKeyUtil.AddItem(ref collection, Sword(1));
        Assert.AreEqual("225", log.ToString());
        var sword = (Weapon.BaseData)collection.Items[1];
        Assert.AreEqual("Sword", sword.Name);
        Assert.AreEqual(0, sword.StaticData.Index);
        Weapon.Dynamic set = sword.DynamicData;
        Assert.IsTrue(set.Marked);
        Assert.AreEqual(new[] { 5, 3, 4, 9 }, new[] { set.GradeIndex, set.ValueA, set.Level, set.ExtraByte });
        Assert.AreEqual(2, set.Attributes.Count);
        Assert.AreEqual(5, set.Attributes[1].AttributeKind);
        Assert.IsNull(set.Attachment);
        Assert.AreEqual(new[] { 5, -1, 19 }, new[] { sword.SpecData.StatA, sword.SpecData.SlotIndex, sword.SpecData.ValueJ });
        Assert.AreEqual(3.0f, sword.SpecData.RateC);
        Assert.AreEqual(1.0f, sword.SpecData.StatAScale);
        Weapon.BaseData copy = sword.Clone();
        Assert.AreNotSame(sword.Extension.FlagsA, copy.Extension.FlagsA);
        Assert.AreEqual(sword.Extension.FlagsA, copy.Extension.FlagsA);
    }

    [Test]
    public void SpecialIdTakesItsNameFromTheTextRecord()
    {
        Special(397, "WEAPON_SPECIAL", "Special", null);
        ItemParam record = Sword(3);
        record.ItemKey = Key(1, 2, 0, 65534);
        record.Count = 0;
        Weapon.BaseData sword = Kind1ItemBuilder.Build(record, (ItemKind00Param)record.Detail32, false);
        Assert.AreEqual("Special", sword.Name);
        Assert.IsFalse(sword.MasterMissing);
        Assert.AreEqual("", log.ToString());
    }

    [Test]
    public void EquippedWeapons()
    {
        var collection = new ItemBox();
        var record = new FriendItemParam { Long1 = Key(1, 1, 0, 7), Text3 = "1010001", Byte4 = 1, Long6 = 1000, Long7 = 1,
                                           Detail12 = new FriendItemKindBParam { Int1 = 8 } };
        ItemKeyUtil.AddEquippedKind1Item(ref collection, record);
        var sword = (Weapon.BaseData)collection.Items[1000];
        Assert.AreEqual(8, sword.SpecData.StatA);
        Assert.IsTrue(sword.DynamicData.Marked);
        Assert.AreEqual(0, sword.Value2);
        record.Detail12 = null;
        ItemKeyUtil.AddEquippedKind1Item(ref collection, record);
        Assert.AreEqual("229", log.ToString());
    }
}

[TestFixture]
public class GearTests
{
    [SetUp]
    public void SetUp() { TestTables.Reset(); TestTables.Item(319, "Ring", 5, 2, 0, 4); }

    [TearDown]
    public void TearDown() { TestTables.Reset(); }

    [TestCase(0, "264")]
    [TestCase(5, "264")]
    [TestCase(2, "")]
    public void GearItems(int type, string reports)
    {
        var log = new ReportLog();
        var record = new ItemParam
        {
            UniqueId = 4, ItemKey = ItemKeyUtil.Pack(new ItemKey(5, (ushort)type, 0, 4)), Count = 0, SerialText = "5",
            Long17 = 1, Byte29 = 3,
            Detail32 = new ItemKind01Param { Int1 = 2, Int3 = 30, Int6 = 6, Int14 = 14, Int15 = 1234, Int18 = 18 },
        };
        var box = new ItemBox();
        ItemKeyUtil.AddItem(ref box, record);
        Assert.AreEqual(reports == "" ? "" : reports + ",236", log.ToString());
        if (reports != "")
            return;
        var ring = (Parameter.Item.Gear.BaseData)box.Items[4];
        Assert.AreEqual("Ring", ring.Name);
        Assert.IsTrue(ring.DynamicData.Marked);
        Assert.AreEqual(0, ring.DynamicData.Level);
        Assert.AreEqual(0, ring.DynamicData.Entries.Count);
        Assert.AreEqual(3, ring.DynamicData.ExtraByte);
        Assert.AreEqual("1234", ring.SpecData.ModelText);
        Assert.AreEqual(new[] { 2, 0, 30, 18 }, new[] { ring.SpecData.ValueA, ring.SpecData.ValueB, ring.SpecData.StatA, ring.SpecData.ValueC });
        Assert.AreEqual(1.0f, ring.SpecData.StatBScale);
        Assert.AreEqual(new float[] { 6, 0, 0, 0, 0, 0, 0, 0, 14 }, ring.SpecData.Rates);
    }
}
