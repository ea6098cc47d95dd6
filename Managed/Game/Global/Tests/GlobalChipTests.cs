using NUnit.Framework;
using Chip = Parameter.Item.Chip;

[TestFixture]
public class GlobalChipTests
{
    GlobalChip chips;
    EquipmentRecord record;

    [SetUp]
    public void SetUp()
    {
        GameRoot.Player = new GlobalPlayer();
        GameRoot.Friend = new GlobalFriend();
        record = GameRoot.Player.Holdings;
        chips = new GlobalChip();
    }

    [TearDown]
    public void TearDown()
    {
        GameRoot.Player = null;
        GameRoot.Friend = null;
    }

    static Chip.BaseData NewChip(long id, int cost)
    {
        return new Chip.BaseData
        {
            UniqueId = id, KeyType = 51, Category = 21, StaticData = new Chip.Static(),
            DynamicData = new Chip.Dynamic(), SpecData = new Chip.Spec { Value5 = cost },
        };
    }

    Chip.BaseData Equip(long id, int cost, int slot)
    {
        Chip.BaseData chip = NewChip(id, cost);
        record.Box.Items[id] = chip;
        if (slot >= 0)
            record.EquipSets[0].SubSlots[slot].Set(true, id);
        return chip;
    }

    [Test]
    public void WeaponGroupBytesFollowTheStoredOrder()
    {
        Chip.BaseData chip = NewChip(1, 0);
        for (int i = 0; i < 18; i++)
            chip.DynamicData.SkillsA[i] = (byte)(100 + i);
        int[] expected = { 101, 103, 102, 109, 110, 108, 100, 104, 105, 112, 106, 107, 111, 113, 114, 116, 117 };
        for (int group = 0; group <= 16; group++)
            Assert.AreEqual(expected[group], GlobalItem.GetChipValueForWeaponKind(group, chip), "group " + group);
        Assert.AreEqual(0, GlobalItem.GetChipValueForWeaponKind(17, chip));
        Assert.AreEqual(0, GlobalItem.GetChipValueForWeaponKind(-1, chip));

        Assert.AreEqual(115, GlobalItem.GetChipValueForWeapon(chip, false), "no main weapon: the default byte");
        record.EquipSets[0].MainSlot.Set(true, 9);
        Assert.AreEqual(0, GlobalItem.GetChipValueForWeapon(chip, false), "a weapon that is not held");
        record.Box.Items[9] = new Parameter.Item.Weapon.BaseData { UniqueId = 9, StaticData = new Parameter.Item.Weapon.Static { Index = 3 } };
        Assert.AreEqual(109, GlobalItem.GetChipValueForWeapon(chip, false));
    }

    [Test]
    public void ClassBonusScalesStatsByTheSinglePrecisionFactor()
    {
        Chip.BaseData chip = NewChip(1, 0);
        chip.DynamicData.StatA = 7;
        chip.DynamicData.StatB = 100;
        chip.DynamicData.StatC = 5;
        GameRoot.Player.Character.ClassId = 3;
        Assert.AreEqual(7, chips.GetClassScaledStatA(chip));
        chip.DynamicData.SkillsB[3] = 1;
        Assert.AreEqual(8, chips.GetClassScaledStatA(chip));
        Assert.AreEqual(120, chips.GetClassScaledStatB(chip));
        Assert.AreEqual(6, chips.GetClassScaledStatC(chip));
        GameRoot.Player.Character.ClassId = 8;
        Assert.IsFalse(chips.HasClassBonus(chip));
        Assert.AreEqual(1.0f, chips.GetClassFactor(chip));
    }

    [Test]
    public void MovingAChipSwapsItsCostWithTheTargetSlot()
    {
        Equip(1, 10, 1);
        Equip(3, 2, 3);
        Equip(4, 5, 0);
        Assert.AreEqual(17, chips.GetEquippedCost(0));
        // Moving chip 1 (cost 10) from slot 1 to slot 3: slot 3 counts it, slot 1 counts the former slot-3 chip.
        Assert.IsTrue(chips.FitsCostAfterPlacing(0, 17, 3, 1));
        Assert.IsFalse(chips.FitsCostAfterPlacing(0, 16, 3, 1));
        Equip(7, 8, -1);
        Assert.IsFalse(chips.CanAddWithinCost(0, 24, 7));
        Assert.IsTrue(chips.CanAddWithinCost(0, 25, 7));
        Assert.AreEqual(8, chips.GetRemainingCost(0, 25));

        GameRoot.Player.ClassProgress.ValueC = 100;
        Assert.AreEqual(4, chips.GetChipEquipState(1, 1));
        Assert.AreEqual(2, chips.GetChipEquipState(7, 4), "no weapon value");
        GameRoot.Player.ClassProgress.ValueC = 10;
        Assert.AreEqual(3, chips.GetChipEquipState(7, 4));
        record.Box.Items[7].OverCapacity = true;
        Assert.AreEqual(1, chips.GetChipEquipState(7, 4));
    }

    [TestCase(-1, -1, 0, false)]
    [TestCase(-1, 10, 10, true)]
    [TestCase(-1, 10, 11, false)]
    [TestCase(5, 10, 4, false)]
    [TestCase(5, 10, 5, true)]
    [TestCase(0, -1, 3, false)]
    public void EffectWindows(int first, int last, int counter, bool active)
    {
        Chip.BaseData chip = Equip(1, 0, 2);
        chip.ChipExtra = new ChipExtra
        {
            WindowFirst = first, WindowLast = last,
            Entries = new[] { new ChipExtraInfo { Kind = 2, Value2 = 3, Value3 = 4, Text1 = "t" } },
        };
        ChipExtraInfo[] effects = chips.GetActiveSlotEffects(2, counter);
        Assert.AreEqual(active, effects != null);
        if (active)
        {
            Assert.AreNotSame(chip.ChipExtra.Entries[0], effects[0]);
            Assert.AreEqual(new[] { 2, 3, 4 }, new[] { effects[0].Kind, effects[0].Value2, effects[0].Value3 });
            Assert.IsNull(effects[0].Text1);
        }
    }

    [Test]
    public void SlotQueriesReadTheirSlot()
    {
        Chip.BaseData own = Equip(1, 0, 0);
        own.StaticData.Value2 = 33;
        own.StaticData.Value13 = 1;
        own.StaticData.Value18 = 2;
        Assert.AreEqual(33, chips.GetSlotChipValue(0));
        Assert.AreEqual(2, chips.GetSlotChipInt1(0), "slot 0 reads the second set");
        Assert.AreEqual(0, chips.GetSlotChipValue(-1));
        Assert.IsNull(chips.GetActiveSlotEffects(-1, 0));

        Chip.BaseData partner = NewChip(50, 0);
        partner.StaticData.Value13 = 7;
        partner.StaticData.Value18 = 8;
        partner.KeyFourth = 12;
        GameRoot.Friend.Equipment.Box.Items[50] = partner;
        GameRoot.Friend.Equipment.EquipSets[0].SubSlots[0].Set(true, 50);
        Assert.AreEqual(7, chips.GetSlotChipInt1(5), "slot 5 is the partner's first chip slot with the first set");
        Assert.AreEqual(12, chips.GetSlotChipFourthKey(5));
    }
}
