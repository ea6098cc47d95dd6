using System.Collections.Generic;
using NUnit.Framework;
using Parameter.Item;

[TestFixture]
public class ItemCollectionTests
{
    ReportLog log;

    static long Key(int kind, int type, int variant, int id)
    {
        return ItemKeyUtil.Pack(new ItemKey((ushort)kind, (ushort)type, (ushort)variant, (ushort)id));
    }

    // A server item of the given key with a catalogue number and a grade.
    internal static ItemParam Record(long uniqueId, long key, object detail = null, long packedA = 0,
                                     string number = "2010001")
    {
        return new ItemParam { UniqueId = uniqueId, ItemKey = key, Count = 1, SerialText = number, Long17 = packedA,
                               Detail32 = detail, Text4 = "item" };
    }

    internal static void RegisterMasters()
    {
        TestTables.Reset();
        TestTables.Item(337, "Coat", 2, 1, 0, 5);
        TestTables.Item(385, "Potion", 3, 1, 0, 1);
        TestTables.Item(394, "Ether", 3, 7, 0, 2);
        TestTables.Item(339, "Arm", 6, 1, 0, 3);
        TestTables.Item(404, "Pebble", 7, 9, 0, 4);
        TestTables.Item(345, "Disc", 9, 1, 1, 6);
        TestTables.Item(322, "Token", 10, 1, 0, 7);
    }

    [SetUp]
    public void SetUp()
    {
        RegisterMasters();
        log = new ReportLog();
    }

    [TearDown]
    public void TearDown() { TestTables.Reset(); }

    static CharaInfoParam List(byte itemCount, int chipCount, params ItemParam[] records)
    {
        return new CharaInfoParam { List13 = new List<ItemParam>(records), Byte15 = itemCount, Int16 = chipCount };
    }

    [Test]
    public void KindsAreFiledByUniqueId()
    {
        ItemBox box = ItemKeyUtil.BuildCollection(List(6, 1,
            Record(1, Key(2, 1, 0, 5), new ItemKind02Param { Int1 = 11, Int2 = 12, Int3 = 13, Int4 = 14 }),
            Record(2, Key(3, 1, 0, 1), new ItemKind05Param { Shared1 = 99, Int7 = 70 }, 3),
            Record(3, Key(6, 1, 0, 3), new ItemKind03Param { Int1 = 40001 }),
            Record(4, Key(7, 9, 0, 4)),
            Record(5, Key(9, 1, 1, 6), null, 0x3),
            Record(6, Key(10, 1, 0, 7), null, 1)));
        Assert.AreEqual("", log.ToString());
        Assert.AreEqual(6, box.Items.Count);
        Assert.IsFalse(box.ItemsOver || box.ItemsWithin || box.ChipsOver);
        var coat = (Parameter.Item.Costume.BaseData)box.Items[1];
        Assert.AreEqual("Coat", coat.Name);
        Assert.AreEqual(1, coat.Category);
        Assert.AreEqual(2010001, coat.Serial);
        Assert.AreEqual(new[] { 11, 12, 13, 14 },
                        new[] { coat.SpecData.Value1, coat.SpecData.Value2, coat.SpecData.Value3, coat.SpecData.Value4 });
        var potion = (Parameter.Item.Stack.BaseData)box.Items[2];
        Assert.AreEqual(3, potion.DynamicData.Count);
        Assert.IsInstanceOf<StackSpecA>(potion.SpecData);
        Assert.AreEqual(99, potion.SpecData.MaxStack);
        Assert.AreEqual(70, ((StackSpecA)potion.SpecData).Values[6]);
        Assert.AreEqual(40001, ((Parameter.Item.Parts.BaseData)box.Items[3]).SpecData.Code);
        Assert.IsInstanceOf<Plain>(box.Items[4]);
        Assert.AreEqual(1, ((Parameter.Item.Disc.BaseData)box.Items[5]).DynamicData.Value);
        Assert.IsTrue(((Parameter.Item.Token.BaseData)box.Items[6]).DynamicData.Flag);
    }

    [Test]
    public void SecondRecordOfAnIdIsADuplicateAndTheFirstStays()
    {
        var collection = new ItemBox();
        ItemKeyUtil.AddItem(ref collection, Record(1, Key(2, 1, 0, 5), new ItemKind02Param { Int1 = 1 }));
        ItemKeyUtil.AddItem(ref collection, Record(1, Key(2, 1, 0, 5), new ItemKind02Param { Int1 = 2 }));
        Assert.AreEqual("232", log.ToString());
        Assert.AreEqual(1, ((Parameter.Item.Costume.BaseData)collection.Items[1]).SpecData.Value1);
    }

    [TestCase(3, 4, 7, "")]
    [TestCase(6, 4, 10, "")]
    [TestCase(6, 5, 6, "254")]
    [TestCase(-1, 5, 4, "")]
    public void StacksOfOneIdMergeUpToTheMaximum(int first, int second, int count, string reports)
    {
        var collection = new ItemBox();
        var detail = new ItemKind07Param { Shared1 = 10 };
        ItemKeyUtil.AddItem(ref collection, Record(8, Key(3, 7, 0, 2), detail, (ushort)first));
        ItemKeyUtil.AddItem(ref collection, Record(8, Key(3, 7, 0, 2), detail, (ushort)second));
        Assert.AreEqual(reports, log.ToString());
        Assert.AreEqual(1, collection.Items.Count);
        Assert.AreEqual(count, ((Parameter.Item.Stack.BaseData)collection.Items[8]).DynamicData.Count);
    }

    [Test]
    public void StackSumsAreAddedInThirtyTwoBits()
    {
        var collection = new ItemBox();
        var detail = new ItemKind07Param { Shared1 = int.MaxValue };
        ItemKeyUtil.AddItem(ref collection, Record(8, Key(3, 7, 0, 2), detail, 30000));
        ItemKeyUtil.AddItem(ref collection, Record(8, Key(3, 7, 0, 2), detail, 30000));
        Assert.AreEqual("254", log.ToString());
        Assert.AreEqual(30000, ((Parameter.Item.Stack.BaseData)collection.Items[8]).DynamicData.Count);
    }

    [Test]
    public void KindsWithoutAnAdderAreReportedAndStillCounted()
    {
        ItemBox box = ItemKeyUtil.BuildCollection(List(1, 1, Record(1, Key(4, 1, 0, 1))));
        Assert.AreEqual("222", log.ToString());
        Assert.IsNotNull(box);
        Assert.AreEqual(0, box.Items.Count);
        Assert.IsFalse(box.ItemsWithin);
    }

    [TestCase(11, "221,211")]
    [TestCase(0, "221,211")]
    public void UndefinedKindsEndTheList(int kind, string reports)
    {
        Assert.IsNull(ItemKeyUtil.BuildCollection(List(1, 1, Record(1, Key(kind, 1, 0, 1)))));
        Assert.AreEqual(reports, log.ToString());
    }

    [TestCase(0, 1)]
    [TestCase(1, 0)]
    public void MissingCountsGiveNoCollection(int items, int chips)
    {
        Assert.IsNull(ItemKeyUtil.BuildCollection(List((byte)items, chips)));
        Assert.AreEqual("210", log.ToString());
        log = new ReportLog();
        ItemBox empty = ItemKeyUtil.BuildCollection(new CharaInfoParam { List13 = null });
        Assert.AreEqual(0, empty.Items.Count);
        Assert.AreEqual("212", log.ToString());
    }

    [Test]
    public void CountsAboveAndBelowTheStatedCounts()
    {
        ItemBox box = ItemKeyUtil.BuildCollection(List(3, 1, Record(1, Key(7, 9, 0, 4)),
                                                              Record(2, Key(51, 1, 0, 4)), Record(3, Key(51, 1, 0, 4))));
        Assert.IsTrue(box.ItemsWithin);
        Assert.IsFalse(box.ItemsOver);
        Assert.IsTrue(box.ChipsOver);
    }

    [Test]
    public void ItemsWithoutMasterRecordAreFiledAsPlaceholders()
    {
        var collection = new ItemBox();
        // The item table of the key is registered but holds no record of it.
        ContentsDatabase.RegisterTable((ContentsDatabase.Category)338, new QuadKeyTable());
        ItemParam record = Record(5, Key(2, 2, 0, 77), new ItemKind02Param());
        record.FlagByte9 = 1;
        ItemKeyUtil.AddItem(ref collection, record);
        Assert.AreEqual("", log.ToString());
        var placeholder = (Parameter.Item.Stack.BaseData)collection.Items[5];
        Assert.AreEqual(-1, placeholder.Category);
        Assert.AreEqual(3, placeholder.KeyType);
        Assert.AreEqual(new[] { true, false, true, false, false, false, false, false }, placeholder.Flags);
        Assert.IsFalse(placeholder.MasterMissing);
        Assert.AreEqual(1, placeholder.SpecData.MaxStack);
    }

    // Bad input: builders answer none and the collection reports, nothing throws.
    [TestCase(2, 1, 5, "12a", "230")]
    [TestCase(6, 1, 3, "", "240")]
    [TestCase(7, 9, 4, "x", "574")]
    [TestCase(9, 1, 6, "99999999999999999999", "246")]
    [TestCase(10, 1, 7, null, "249")]
    [TestCase(3, 1, 1, "12a", "409,252")]
    public void UnparsableNumbersAreNotBuilt(int kind, int type, int id, string number, string reports)
    {
        var collection = new ItemBox();
        object detail = kind == 2 ? new ItemKind02Param() : kind == 6 ? (object)new ItemKind03Param() : null;
        ItemKeyUtil.AddItem(ref collection, Record(1, Key(kind, type, kind == 9 ? 1 : 0, id), detail, 3, number));
        Assert.AreEqual(reports, log.ToString());
        Assert.AreEqual(0, collection.Items.Count);
    }

    [Test]
    public void DetailsOfAnotherClassAreNotBuilt()
    {
        var collection = new ItemBox();
        ItemKeyUtil.AddItem(ref collection, Record(1, Key(3, 1, 0, 1), new ItemKind06Param(), 1));
        ItemKeyUtil.AddItem(ref collection, Record(2, Key(2, 1, 0, 5), new ItemKind03Param(), 1));
        ItemKeyUtil.AddItem(ref collection, Record(3, Key(2, 1, 0, 5), null, 1));
        Assert.AreEqual("252,347,230,233", log.ToString());
        Assert.AreEqual(0, collection.Items.Count);
    }

    static CharaLookParam Chara(int bodyType, int outfit, int second, int third)
    {
        return new CharaLookParam { Code5 = (byte)bodyType, UShort27 = (ushort)outfit, UShort33 = (ushort)second,
                                    UShort34 = (ushort)third,
                                    UTriple15 = new UShortTripleParam { UShort1 = 7, UShort2 = 8, UShort3 = 9 } };
    }

    [Test]
    public void DefaultOutfitCollections()
    {
        ItemBox plain = ItemKeyUtil.BuildDefaultOutfitCollection(Chara(0, 15000, 0, 0));
        Assert.AreEqual("", log.ToString());
        Assert.AreEqual(1, plain.Capacity);
        var outfit = (Parameter.Item.Costume.BaseData)plain.Items[2002];
        Assert.AreEqual(new[] { 2, 2, 0, 9999 }, new int[] { outfit.KeyType, outfit.KeySub, outfit.KeyThird, outfit.KeyFourth });
        Assert.AreEqual(new[] { 7, 8, 9 }, new[] { outfit.DynamicData.ValueA, outfit.DynamicData.ValueB, outfit.DynamicData.ValueC });
        Assert.AreEqual(15000, outfit.SpecData.Value1);

        ItemBox alternative = ItemKeyUtil.BuildDefaultOutfitCollection(Chara(2, 45000, 50000, 40000));
        Assert.AreEqual("", log.ToString());
        Assert.AreEqual(3, alternative.Capacity);
        var body = (Parameter.Item.Parts.BaseData)alternative.Items[2002];
        Assert.AreEqual(6, body.KeyType);
        Assert.AreEqual(45000, body.SpecData.Code);
        var second = (Parameter.Item.Parts.BaseData)alternative.Items[2003];
        Assert.AreEqual(3, second.KeySub);
        Assert.AreEqual(40000, second.SpecData.Code);
        var third = (Parameter.Item.Parts.BaseData)alternative.Items[2004];
        Assert.AreEqual(6, third.KeySub);
        Assert.AreEqual(50000, third.SpecData.Code);
    }

    [TestCase(2, 45000, 40000, 12345, "214")]
    [TestCase(0, 25000, 0, 0, "213")]
    public void DefaultOutfitsWithoutKeys(int bodyType, int outfit, int second, int third, string reports)
    {
        Assert.IsNull(ItemKeyUtil.BuildDefaultOutfitCollection(Chara(bodyType, outfit, second, third)));
        Assert.AreEqual(reports, log.ToString());
    }
}
