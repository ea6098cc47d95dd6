using NUnit.Framework;

[TestFixture]
public class ItemSubRecordTests
{
    [Test]
    public void StackWords()
    {
        Parameter.Item.Stack.Dynamic stack = Kind3ItemBuilder.DecodeStack(0x1FFFFUL);
        Assert.AreEqual(-1, stack.Count);
        Assert.IsTrue(stack.Flag);
        stack = Kind3ItemBuilder.DecodeStack(0x7UL);
        Assert.AreEqual(7, stack.Count);
        Assert.IsFalse(stack.Flag);
    }

    [TestCase(0, 1)]
    [TestCase(1, 10620)]
    [TestCase(5, 10620)]
    public void DefaultCostumeDetail(int index, int first)
    {
        Parameter.Item.Costume.Spec spec = Kind2ItemBuilder.CreateDefaultDetail(index);
        Assert.AreEqual(new[] { first, 0, 0, 0 }, new[] { spec.Value1, spec.Value2, spec.Value3, spec.Value4 });
    }

    [Test]
    public void CostumeBitsAndPartCodes()
    {
        var record = new ItemParam { Long17 = 1 | 0x1234L << 1 | 0x5678L << 17 | 0x9ABCL << 33, Byte29 = 200 };
        Parameter.Item.Costume.Dynamic bits = Kind2ItemBuilder.DecodeBits(record);
        Assert.IsTrue(bits.Flag);
        Assert.AreEqual(new[] { 0x1234, 0x5678, 0x9ABC }, new[] { bits.ValueA, bits.ValueB, bits.ValueC });
        Assert.AreEqual(200, bits.ExtraByte);
        var log = new ReportLog();
        Assert.AreEqual(39999, Kind6ItemBuilder.CodeFromDetail(record, new ItemKind03Param { Int1 = 39999 }).Code);
        Assert.AreEqual(60000, Kind6ItemBuilder.CodeFromPartNumber(1, 60000).Code);
        CollectionAssert.IsEmpty(log.Numbers);
    }

    [Test]
    public void DiscValueZeroIsNotBuilt()
    {
        ItemCollectionTests.RegisterMasters();
        var log = new ReportLog();
        var record = ItemCollectionTests.Record(9, ItemKeyUtil.Pack(new ItemKey(9, 1, 1, 6)), null, 1);
        Assert.IsNull(Kind9ItemBuilder.Build(record, false));
        Assert.AreEqual("380,379", log.ToString());
        TestTables.Reset();
    }

    // The effect record follows the class code; codes without a record of their own take the three-value one.
    [TestCase(16, typeof(StackSpecN))]
    [TestCase(14, typeof(StackSpecN))]
    [TestCase(4, typeof(StackSpecC))]
    [TestCase(5, typeof(StackSpecC))]
    [TestCase(15, typeof(StackSpecM))]
    public void EffectRecordsByClassCode(int classCode, System.Type expected)
    {
        object detail = expected == typeof(StackSpecN) ? new ItemKind04Param { Int1 = 5, Int2 = 6, Int3 = 7 }
                      : expected == typeof(StackSpecC) ? (object)new ItemKind07Param { Shared1 = 5, Shared2 = 6, Shared3 = 7 }
                      : new ItemKind18Param { Shared1 = 5, Shared2 = 6, Shared3 = 7, Int1 = 8, Int2 = 9, Int3 = 10 };
        Parameter.Item.Stack.Spec effect = Kind3ItemBuilder.BuildEffect(new ItemParam { Detail32 = detail }, classCode, 1);
        Assert.IsInstanceOf(expected, effect);
        Assert.AreEqual(new[] { 5, 6, 7 }, new[] { effect.MaxStack, effect.ValueB, effect.ValueC });
        if (effect is StackSpecM)
            Assert.AreEqual(new[] { 8, 9 }, ((StackSpecM)effect).Values);
        Assert.IsNull(Kind3ItemBuilder.BuildEffect(new ItemParam { Detail32 = new ItemKind06Param() }, classCode, 1));
        Parameter.Item.Stack.Spec none = Kind3ItemBuilder.BuildEffect(new ItemParam(), classCode, 4);
        Assert.AreEqual(new[] { 4, 0, 0 }, new[] { none.MaxStack, none.ValueB, none.ValueC });
    }

    [Test]
    public void ClonesShareNoSubRecord()
    {
        Parameter.Item.Stack.BaseData item = Kind3ItemBuilder.CreateDefault(3, 1);
        item.SpecData = new StackSpecA();
        Parameter.Item.Stack.BaseData copy = item.Clone();
        copy.DynamicData.Count = 9;
        ((StackSpecA)copy.SpecData).Values[0] = 4;
        copy.Flags[0] = true;
        Assert.AreEqual(1, item.DynamicData.Count);
        Assert.AreEqual(0, ((StackSpecA)item.SpecData).Values[0]);
        Assert.IsFalse(item.Flags[0]);
        Assert.AreNotSame(item.Extension.FlagsA, copy.Extension.FlagsA);
    }
}
