using System;
using NUnit.Framework;

[TestFixture]
public class ItemKeyTests
{
    [SetUp]
    public void SetUp() { TestTables.Reset(); }

    [Test]
    public void PackingTheUnpackedKeyGivesTheValueBack()
    {
        var random = new Random(35);
        var values = new long[] { 0, -1, long.MinValue, long.MaxValue, 1, 0x0001000200030004L };
        foreach (long x in values)
            Assert.AreEqual(x, ItemKeyUtil.Pack(ItemKeyUtil.Unpack(x)), x.ToString("X"));
        for (int i = 0; i < 1000; i++)
        {
            var bytes = new byte[8];
            random.NextBytes(bytes);
            long x = BitConverter.ToInt64(bytes, 0);
            Assert.AreEqual(x, ItemKeyUtil.Pack(ItemKeyUtil.Unpack(x)));
        }
        ItemKey top = ItemKeyUtil.Unpack(long.MinValue);
        Assert.AreEqual(new ushort[] { 0, 0, 0, 32768 }, new[] { top.Kind, top.Type, top.Variant, top.Id });
        ItemKey key = ItemKeyUtil.Unpack(0x0004000300020001L);
        Assert.AreEqual(new ushort[] { 1, 2, 3, 4 }, new[] { key.Kind, key.Type, key.Variant, key.Id });
    }

    [TestCase(1, 0, 0)]
    [TestCase(2, 7, 1)]
    [TestCase(3, 8, 16)]
    [TestCase(3, 24, 14)]
    [TestCase(3, 5, 15)]
    [TestCase(3, 1, 2)]
    [TestCase(3, 0, 16)]
    [TestCase(3, 25, 16)]
    [TestCase(4, 1, -1)]
    [TestCase(8, 1, -1)]
    [TestCase(0, 0, -1)]
    [TestCase(5, 3, 17)]
    [TestCase(7, 3, 22)]
    [TestCase(9, 1, 19)]
    [TestCase(10, 1, 20)]
    [TestCase(51, 4, 21)]
    [TestCase(52, 4, -1)]
    public void ItemClassByKindAndType(int kind, int type, int expected)
    {
        Assert.AreEqual(expected, ItemKeyUtil.GetItemClass(new ItemKey((ushort)kind, (ushort)type, 0, 1)));
    }

    static string Describe(ItemKey key)
    {
        return key == null ? "none" : string.Format("({0},{1},{2},{3})", key.Kind, key.Type, key.Variant, key.Id);
    }

    [TestCase(45000, true, "(6,1,0,9999)")]
    [TestCase(45000, false, "(2,1,0,9999)")]
    [TestCase(55000, true, "(6,2,0,9999)")]
    [TestCase(15000, true, "(2,2,0,9999)")]
    [TestCase(25000, true, "none")]
    [TestCase(25000, false, "none")]
    [TestCase(-5, false, "(2,1,0,9999)")]
    [TestCase(-10000, false, "none")]
    [TestCase(60000, false, "none")]
    public void OutfitKeys(int partNumber, bool alternativeBody, string expected)
    {
        Assert.AreEqual(expected, Describe(ItemKeyUtil.MakeOutfitKey(partNumber, alternativeBody)));
    }

    [Test]
    public void BodyPartKeys()
    {
        Assert.AreEqual("none", Describe(ItemKeyUtil.MakeSecondPartKey(12345)));
        Assert.AreEqual("(6,3,0,9999)", Describe(ItemKeyUtil.MakeSecondPartKey(40000)));
        Assert.AreEqual("(6,4,0,9999)", Describe(ItemKeyUtil.MakeSecondPartKey(50000)));
        Assert.AreEqual("(6,6,0,9999)", Describe(ItemKeyUtil.MakeThirdPartKey(59999)));
        Assert.AreEqual("(6,5,0,9999)", Describe(ItemKeyUtil.MakeThirdPartKey(40001)));
        Assert.AreEqual("none", Describe(ItemKeyUtil.MakeThirdPartKey(5)));
    }

    [TestCase(0, -1)]
    [TestCase(8, -1)]
    [TestCase(1, 0)]
    [TestCase(7, 6)]
    [TestCase(255, -1)]
    public void UseModeOfServerItems(int useMode, int mode)
    {
        var record = new ItemParam { Byte22 = (byte)useMode, Int23 = 5, Int26 = 0x8000, Int27 = 0xFF00, Byte24 = 0,
                                     Byte25 = 3 };
        ItemExtension flags = ItemKeyUtil.DecodeUseFlags(record);
        Assert.AreEqual(mode, flags.Mode);
        Assert.AreEqual(5, flags.Count);
        Assert.AreEqual(new[] { true, false, false, false }, flags.FlagsA);
        Assert.AreEqual(new[] { true, true, true, true, true, true, true, true }, flags.FlagsB);
        Assert.IsFalse(flags.SwitchA);
        Assert.IsTrue(flags.SwitchB);
    }

    [Test]
    public void DefaultUseFlags()
    {
        ItemExtension flags = ItemKeyUtil.CreateDefaultUseFlags();
        Assert.AreEqual(new[] { true, true, true, true }, flags.FlagsA);
        Assert.AreEqual(8, flags.FlagsB.Length);
        CollectionAssert.DoesNotContain(flags.FlagsB, false);
        Assert.AreEqual(0, flags.Mode);
        Assert.AreEqual(1, flags.Count);
        Assert.IsTrue(flags.SwitchA && flags.SwitchB);
        ItemExtension copy = flags.Clone();
        copy.FlagsA[0] = false;
        Assert.IsTrue(flags.FlagsA[0]);
    }

    [Test]
    public void ChipNamesComeFromTheTableOfTheChipType()
    {
        TestTables.Keyed(1005, 77, "Chip seventy-seven");
        // The package registers every chip table; chip type 1's holds no record 77.
        ContentsDatabase.RegisterTable((ContentsDatabase.Category)1012, new KeyedRecordTable());
        var log = new ReportLog();
        Assert.AreEqual("Chip seventy-seven", ItemKeyUtil.GetChipName(2, 77));
        CollectionAssert.IsEmpty(log.Numbers);
        Assert.IsNotNull(ItemKeyUtil.GetChipName(1, 77));
        CollectionAssert.AreEqual(new[] { 326 }, log.Numbers);
    }
}
