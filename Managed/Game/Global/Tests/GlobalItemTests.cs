using System.Collections.Generic;
using NUnit.Framework;
using Parameter.Item;

[TestFixture]
public class GlobalItemTests
{
    ReportLog log;
    EquipmentRecord record;

    [SetUp]
    public void SetUp()
    {
        GameRoot.Player = new GlobalPlayer();
        GameRoot.Friend = new GlobalFriend();
        record = GameRoot.Player.Holdings;
        log = new ReportLog();
    }

    [TearDown]
    public void TearDown()
    {
        GameRoot.Player = null;
        GameRoot.Friend = null;
    }

    T Hold<T>(T item, long id, int keyType, int keySub, int category) where T : CommonData
    {
        item.UniqueId = id;
        item.KeyType = (ushort)keyType;
        item.KeySub = (ushort)keySub;
        item.Category = category;
        record.Box.Items[id] = item;
        return item;
    }

    [Test]
    public void InvalidIdsReportOnceAndGiveNone()
    {
        Assert.IsNull(GlobalItem.GetItem(1));
        Assert.AreEqual("", log.ToString());
        Assert.IsNull(GlobalItem.GetItem(0));
        Assert.IsNull(GlobalItem.GetItem(-5));
        Assert.AreEqual("159,159", log.ToString());
        StringAssert.Contains("10159", GameRoot.ErrorMessage);
    }

    [Test]
    public void ChipsBeyondCapacityAreFlaggedInIdOrder()
    {
        var chips = new List<CommonData>();
        foreach (long id in new long[] { 50, 10, 40, 20, 30 })
            chips.Add(Hold(new CommonData(), id, 51, 1, 21));
        record.Box.ChipCapacity = 2;
        GlobalItem.RefreshChipOverCapacity();
        var flagged = new List<long>();
        foreach (CommonData chip in chips)
            if (chip.OverCapacity)
                flagged.Add(chip.UniqueId);
        flagged.Sort();
        Assert.AreEqual(new long[] { 30, 40, 50 }, flagged.ToArray());
        Assert.IsTrue(GlobalItem.IsChipBoxOver());

        record.Box.ChipCapacity = 5;
        GlobalItem.RefreshChipOverCapacity();
        Assert.IsFalse(GlobalItem.IsChipBoxOver());
        Assert.IsFalse(chips.Exists(c => c.OverCapacity));
        Assert.AreEqual(5, GlobalItem.CountChipItems());
        Assert.AreEqual(0, GlobalItem.CountNonChipItems());
    }

    [Test]
    public void NonChipFlagsWithinAndOverAreOpposite()
    {
        Hold(new CommonData(), 1, 3, 1, 2);
        Hold(new CommonData(), 2, 3, 1, 2);
        Hold(new CommonData(), 3, 51, 1, 21);
        foreach (int capacity in new[] { 0, 1, 2, 3 })
        {
            record.Box.Capacity = capacity;
            GlobalItem.RefreshItemOverCapacity();
            Assert.AreEqual(capacity < 2, GlobalItem.IsItemBoxOver(), "capacity " + capacity);
            Assert.AreNotEqual(GlobalItem.IsItemBoxOver(), GlobalItem.IsItemBoxWithin());
            Assert.IsFalse(record.Box.Items[3].OverCapacity, "chips are left alone");
        }
    }

    [Test]
    public void LookGroupTwoWearsItsCostumeInTheBodySlot()
    {
        Hold(new Parameter.Item.Costume.BaseData(), 7, 2, 1, 1);
        Hold(new Parameter.Item.Parts.BaseData(), 8, 6, 1, 18);
        GameRoot.Player.Character.LookGroup = 2;
        record.BodySlot.Set(true, 7);
        Assert.IsTrue(GlobalItem.HasCostumeEquipped());
        Assert.AreEqual(7, GlobalItem.GetCostumeItem().UniqueId);
        Assert.IsTrue(GlobalItem.IsItemInUse(7));

        GlobalItem.SetCostumeSlot(true, 9);
        Assert.AreEqual(9, record.CostumeSlot.ItemId);
        Assert.AreEqual(7, record.BodySlot.ItemId, "the costume setter never writes the body slot");

        // A parts item counts as in use in the body slot only while no costume is worn.
        record.BodySlot.Set(true, 8);
        Assert.IsFalse(GlobalItem.HasCostumeEquipped());
        Assert.IsTrue(GlobalItem.IsItemInUse(8));
        GameRoot.Player.Character.LookGroup = 0;
        record.CostumeSlot.Set(true, 7);
        Assert.IsTrue(GlobalItem.HasCostumeEquipped());
        Assert.IsFalse(GlobalItem.IsItemInUse(8));
    }

    [Test]
    public void EquipStateFollowsCapacityPermissionAndUse()
    {
        var weapon = Hold(new Parameter.Item.Weapon.BaseData { Extension = new ItemExtension() }, 5, 1, 1, 0);
        weapon.Extension.SwitchA = true;
        weapon.Extension.FlagsA[0] = true;
        Assert.AreEqual(0, GlobalItem.GetEquipState(5));
        GlobalItem.SetMainEquippedItem(0, true, 5);
        Assert.AreEqual(3, GlobalItem.GetEquipState(5));
        Assert.AreSame(weapon, GlobalItem.GetMainEquippedItem(0));
        GameRoot.Player.Character.Kind = 1; // the kind-1 permission is clear
        Assert.AreEqual(2, GlobalItem.GetEquipState(5));
        Assert.AreEqual(0, GlobalItem.CanCurrentCharacterEquipWeapon(5));
        weapon.OverCapacity = true;
        Assert.AreEqual(1, GlobalItem.GetEquipState(5));
        Assert.AreEqual(0, GlobalItem.CanCurrentCharacterEquipWeapon(99));
    }

    [Test]
    public void ChipSlotsAndListsReadTheRecord()
    {
        Hold(new CommonData(), 11, 51, 2, 21);
        Hold(new CommonData(), 12, 5, 4, 17);
        GlobalItem.SetEquippedItem(1, 4, true, 11);
        Assert.IsTrue(GlobalItem.IsEquippedByAnyCharacter(11));
        Assert.IsTrue(GlobalItem.IsEquippedInSlot(1, 11, 4));
        Assert.IsFalse(GlobalItem.IsEquippedByCharacter(0, 11));
        Assert.AreEqual(11, GlobalItem.GetEquippedItem(1, 4).UniqueId);
        GlobalItem.SetEquippedItem(1, 4, false, 11);
        Assert.IsNull(GlobalItem.GetEquippedItem(1, 4), "a cleared flag hides the id");
        GlobalItem.SetEquippedItem(2, 5, true, 11);
        Assert.IsFalse(GlobalItem.IsEquippedByAnyCharacter(11), "slot 5 is not a player chip slot");

        GlobalItem.SetGearItem3(true, 12);
        Assert.IsTrue(GlobalItem.IsItemInUse(12));
        Assert.AreEqual(new long[] { 12 }, GlobalItem.GetItemsOfType(5).ToArray());
        Assert.AreEqual(new long[] { 11 }, GlobalItem.GetItemIdsOfCategory(21).ToArray());
        Assert.AreEqual(0, GlobalItem.GetItemsOfTypeAndSub(5, 3).Count);
        Assert.AreEqual(3, GlobalItem.GetCharacterCount());

        GameRoot.Friend.Equipment.Box.Items[11] = new CommonData { UniqueId = 11 };
        GameRoot.Friend.Equipment.EquipSets[0].SubSlots[0].Set(true, 11);
        Assert.AreEqual(11, GlobalItem.GetFriendEquippedItem(0, 0).UniqueId);
        Assert.IsNull(GlobalItem.GetFriendItem(0));
        Assert.AreEqual("", log.ToString());
    }
}
