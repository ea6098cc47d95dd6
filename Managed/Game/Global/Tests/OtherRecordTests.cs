using System;
using System.Collections.Generic;
using NUnit.Framework;
using Parameter.ChipDictionary;

[TestFixture]
public class OtherRecordTests
{
    [TearDown]
    public void TearDown()
    {
        GameRoot.CharaSetup = null;
        TestTables.Reset();
    }

    [Test]
    public void DictionaryChipStates()
    {
        var chip = new ChipDataForDictionary { StateBits = 0x5 };
        Assert.AreEqual(new[] { true, false, true, false },
                        new[] { chip.HasState0(), chip.HasState1(), chip.HasState2(), chip.HasState3() });
        chip.AllStates = true;
        chip.StateBits = 0;
        Assert.IsTrue(chip.HasState0() && chip.HasState1() && chip.HasState2() && chip.HasState3());
    }

    [Test]
    public void BoxCategoriesFromTheResponse()
    {
        var time = new DateTime(2026, 1, 2);
        var list = new List<BoxGachaCategoryParam>
        {
            new BoxGachaCategoryParam { Int1 = 7, Long2 = 99, Int4 = 3, Text5 = "a", Text14 = "f", Int11 = 2, Int12 = 1,
                                        Int13 = 4, Long17 = (1L << 32) | 5, Time16 = time },
            null,
        };
        List<BoxCategoryRecord> records = DataRecordBuilder.BuildBoxCategories(list);
        Assert.AreEqual(1, records.Count);
        BoxCategoryRecord r = records[0];
        Assert.AreEqual(5, r.Dividend, "the low 32 bits");
        Assert.AreEqual(99, r.OrderValue);
        Assert.AreEqual("a", r.TextA);
        Assert.AreEqual("f", r.TextF);
        Assert.AreEqual(time, r.DateB);
        Assert.AreEqual(0, DataRecordBuilder.BuildBoxCategories(null).Count);

        var state = new BoxLotteryState { Categories = records };
        Assert.AreEqual(1, state.GetDrawCountLimit(), "5 / 3 is 1; the remainder 4 is not below it");
    }

    [Test]
    public void SetupValueOneIsAskedOfTheCharacterSetup()
    {
        Assert.IsFalse(LotteryState.IsSetupValueOne());
        GameRoot.CharaSetup = new GlobalCharaSetup();
        Assert.IsFalse(LotteryState.IsSetupValueOne(), "-1 before the start-up");
        GameRoot.CharaSetup.Initialize();
        Assert.IsTrue(LotteryState.IsSetupValueOne());
    }

    [Test]
    public void WeaponMasterRecordBySubType()
    {
        TestTables.Reset();
        TestTables.Keyed(1005, 77, "Sabre");
        var weapon = new Parameter.Item.Weapon.BaseData { KeyType = 1, KeySub = 2, Serial = (5L << 32) | 77 };
        Assert.AreEqual("Sabre", GlobalItem.FindWeaponRecord(weapon).Text);
        weapon.KeySub = 13;
        Assert.IsNull(GlobalItem.FindWeaponRecord(weapon));
        weapon.KeySub = 1;
        Assert.IsNull(GlobalItem.FindWeaponRecord(weapon), "table 1012 not loaded");
        Assert.IsNull(GlobalItem.FindWeaponRecord(null));
    }

    static Parameter.Item.CommonData[] FurtherStackKinds()
    {
        return new Parameter.Item.CommonData[]
        {
            new Parameter.Item.Recovery.BaseData { DynamicData = new Parameter.Item.Recovery.Dynamic { Count = 5 } },
            new Parameter.Item.Boost.BaseData { DynamicData = new Parameter.Item.Boost.Dynamic { Count = 5 } },
            new Parameter.Item.Ticket.BaseData { DynamicData = new Parameter.Item.Ticket.Dynamic { Count = 5 } },
            new Parameter.Item.Pass.BaseData { DynamicData = new Parameter.Item.Pass.Dynamic { Count = 5 } },
            new Parameter.Item.Stack2.BaseData { DynamicData = new Parameter.Item.Stack2.Dynamic { Count = 5 } },
            new Parameter.Item.Stack3.BaseData { DynamicData = new Parameter.Item.Stack3.Dynamic { Count = 5 } },
            new Parameter.Item.Stack4.BaseData { DynamicData = new Parameter.Item.Stack4.Dynamic { Count = 5 } },
            new Parameter.Item.Stack5.BaseData { DynamicData = new Parameter.Item.Stack5.Dynamic { Count = 5 } },
            new Parameter.Item.Stack6.BaseData { DynamicData = new Parameter.Item.Stack6.Dynamic { Count = 5 } },
            new Parameter.Item.Stack7.BaseData { DynamicData = new Parameter.Item.Stack7.Dynamic { Count = 5 } },
        };
    }

    [Test]
    public void ConsumingLowersTheCountOfEveryStackKind()
    {
        Parameter.Item.CommonData[] items = FurtherStackKinds();
        Assert.AreEqual(10, new HashSet<Type>(Array.ConvertAll(items, i => i.GetType())).Count);
        foreach (Parameter.Item.CommonData item in items)
        {
            var state = (Parameter.Item.StackState)item.GetType().GetField("DynamicData").GetValue(item);
            Assert.IsTrue(Parameter.Item.StackKinds.LowerCount(item, 2), item.GetType().FullName);
            Assert.AreEqual(3, state.Count, item.GetType().FullName);
            Assert.IsTrue(Parameter.Item.StackKinds.LowerCount(item, 7));
            Assert.AreEqual(0, state.Count, "never below 0");
        }
        Assert.AreEqual(5, new Parameter.Item.Recovery.Spec().Values.Length);
        Assert.AreEqual(24, new Parameter.Item.Stack7.Spec().Values.Length);

        var stack = new Parameter.Item.Stack.BaseData { DynamicData = new Parameter.Item.Stack.Dynamic { Count = 4 } };
        Assert.IsTrue(Parameter.Item.StackKinds.LowerCount(stack, 1));
        Assert.AreEqual(3, stack.DynamicData.Count);

        Assert.IsFalse(Parameter.Item.StackKinds.LowerCount(new Parameter.Item.Recovery.BaseData(), 1), "no state");
        Assert.IsFalse(Parameter.Item.StackKinds.LowerCount(new Parameter.Item.Plain(), 1), "not a stack item");
        Assert.IsFalse(Parameter.Item.StackKinds.LowerCount(null, 1));
    }
}

