using NUnit.Framework;
using Weapon = Parameter.Item.Weapon;

[TestFixture]
public class BattleStatusTests
{
    // Equipment calculations with fixed results.
    class FixedEquipCalc : EquipStatusCalc
    {
        public int LevelA, LevelB, ValueBonus0;
        public float Extra;
        public override void Compute(EquipmentRecord equipment, ClassProgressRecord progress, int classId, int character,
                                     bool flag)
        {
            base.Compute(equipment, progress, classId, character, flag);
            LevelBonus.Level = LevelA;
            LevelBonus.LevelValue2 = LevelB;
            ValueBonus.Values[0] = ValueBonus0;
            StatusBonus.Values[0] = 50.0f;
            StatusBonus.Values[8] = 20.0f;
            ExtraStatus.Values[2] = Extra;
            Elements = new[] { 1, 2, 3, 4, 5, 6 };
        }
    }

    class FixedSetCalc : EquipSetBonusCalc
    {
        public int LevelB;
        public override void Compute(EquipmentRecord equipment, int character)
        {
            base.Compute(equipment, character);
            LevelBonus.LevelValue2 = LevelB;
            ValueBonus.Values[0] = 5;
            StatusBonus.Values[0] = 30.0f;
        }
    }

    class RecordingPartnerCalc : PartnerEquipStatusCalc
    {
        public int CountedB;
        public override void Compute(EquipmentRecord equipment, ClassProgressRecord progress, int classId, int character)
        {
            base.Compute(equipment, progress, classId, character);
            CountedB = progress.ValueB;
            ValueBonus.Values[1] = 7;
        }
    }

    GlobalPlayer player;
    GlobalFriend friend;

    [SetUp]
    public void SetUp()
    {
        player = new GlobalPlayer();
        player.Initialize();
        player.ClassRecord.Level = 40;
        player.ClassRecordEx.Level = 120;
        player.ClassRecordEx.LevelValue2 = 60;
        GameRoot.Player = player;
        friend = new GlobalFriend();
        friend.Initialize();
        GameRoot.Friend = friend;
    }

    [TearDown]
    public void TearDown()
    {
        GameRoot.Player = null;
        GameRoot.Friend = null;
    }

    [Test]
    public void RefreshWithoutBonusesStartsAtTheMaximum()
    {
        var status = new PlayerBattleStatus();
        status.Refresh(false);
        Assert.AreEqual(120, status.Current.Level);
        Assert.AreEqual(120, status.Maximum.Level);
        Assert.AreEqual(0, status.Current.LevelValue2);
        Assert.AreEqual(player.ClassValues.Values, status.Values.Values);
        Assert.AreEqual(new[] { 1.0f, 1.0f, 1.0f }, status.Multipliers.Values);
        Assert.AreEqual(new float[9], status.StatusTotal.Values);
        Assert.AreSame(player.Holdings, status.Equipment);
        Assert.AreNotSame(player.BaseRecord, status.Profile);
        Assert.AreEqual(player.BaseRecord.NameText, status.Profile.NameText);
        Assert.AreEqual(1000000, status.Progress.Amount);
    }

    [Test]
    public void BonusesAddToMaximaAndValuesAndCurrentValuesStayInRange()
    {
        var equip = new FixedEquipCalc { LevelA = 30, LevelB = 40, ValueBonus0 = 100, Extra = 300.0f };
        var set = new FixedSetCalc { LevelB = 35 };
        var status = new PlayerBattleStatus { EquipCalc = equip, SetCalc = set };
        status.Refresh(true);
        Assert.AreEqual(150, status.Maximum.Level);
        Assert.AreEqual(150, status.Current.Level);
        Assert.AreEqual(60, status.Current.LevelValue2, "40 + 35 is cut to the maximum, which gets no bonus");
        Assert.AreEqual(1105, status.Values.Values[0]);
        Assert.AreEqual(80.0f, status.StatusTotal.Values[0]);
        Assert.AreEqual(300.0f, status.ExtraStatus.Values[2]);
        Assert.AreEqual(3, status.Element3);

        status.AddCurrentA(-500);
        Assert.AreEqual(0, status.Current.Level);
        status.AddCurrentA(1000);
        Assert.AreEqual(150, status.Current.Level);
        status.SetCurrentA(20);
        status.RestoreCurrentA();
        Assert.AreEqual(150, status.Current.Level);
        status.SetCurrentB(-1);
        Assert.AreEqual(0, status.Current.LevelValue2);
        status.AddCurrentC(1000);
        Assert.AreEqual(status.Maximum.CapacityA, status.Current.CapacityA);

        status.Current.LevelValue2 = 3;
        equip.LevelB = 10;
        status.RefreshForRetry();
        Assert.AreEqual(60, status.Current.LevelValue2, "the retry recomputes the second value from the kept bonuses");
        Assert.AreEqual(150, status.Current.Level);

        AttackInfo info = status.BuildAttackInfo();
        Assert.AreEqual(250.0f, info.Limit, "the largest extra status, at most 250");
        Assert.AreEqual(1000.0f, info.Base[0], "class values without equipment");
        Assert.AreEqual(new float[3], info.ElementsA, "no main weapon");
        Assert.AreEqual(1.0f, info.Multipliers[0]);
        Assert.AreEqual(1.0f, info.Rates[0], "no boost");
        Assert.AreEqual(1105.0f, info.Stats[0]);

        BattleStatusInfo statusInfo = status.BuildStatusInfo();
        Assert.AreEqual(0.8f, statusInfo.Status[0], 1e-6);
        Assert.AreEqual(0.2f, statusInfo.StatusBlock[5], 1e-6);
        Assert.AreEqual(10.0f, statusInfo.Values[0]);
    }

    [Test]
    public void ElementsFollowTheMainWeaponsGroups()
    {
        var status = new PlayerBattleStatus { EquipCalc = new FixedEquipCalc() };
        var weapon = new Weapon.BaseData
        {
            UniqueId = 3, KeyType = 1,
            SpecData = new Weapon.Spec { StatA = 0, StatA2 = 0, StatB = 0, StatB2 = 0, StatC = 0, StatC2 = 0 },
        };
        player.Holdings.Box.Items[3] = weapon;
        player.Holdings.EquipSets[0].MainSlot.Set(true, 3);
        status.Refresh(false);
        AttackInfo info = status.BuildAttackInfo();
        Assert.AreEqual(new float[3], info.ElementsA);
        Assert.AreEqual(new float[3], info.ElementsB);
        weapon.SpecData.StatB = 1;
        weapon.SpecData.StatC2 = 4;
        info = status.BuildAttackInfo();
        Assert.AreEqual(new[] { 0f, 3f, 0f }, info.ElementsA);
        Assert.AreEqual(new[] { 0f, 0f, 6f }, info.ElementsB);
    }

    [Test]
    public void StatusLimitTable()
    {
        Assert.AreEqual(250.0f, EquipStatusCalc.StatusSetLimit(new StatusSetB { Values = new[] { 1f, 300f, 0f, 0f, 0f, 0f } }));
        Assert.AreEqual(0.0f, EquipStatusCalc.StatusSetLimit(new StatusSetB { Values = new[] { -1f, -3f, -2f, -9f, -1f, -5f } }));
        Assert.AreEqual(120.5f, EquipStatusCalc.StatusSetLimit(new StatusSetB { Values = new[] { 1f, 120.5f, 0f, 0f, 0f, 0f } }));
    }

    [Test]
    public void PartnerCountsAtMostTenAboveThePlayer()
    {
        var calc = new RecordingPartnerCalc();
        var partner = new PartnerBattleStatus { EquipCalc = calc };
        friend.ClassProgress.ValueB = 25;
        player.ClassProgress.ValueB = 12;
        partner.Refresh();
        Assert.AreEqual(22, calc.CountedB);
        Assert.AreEqual(25, friend.ClassProgress.ValueB);
        Assert.AreSame(friend.Profile, partner.Profile);
        Assert.AreEqual(107, partner.Values.Values[1]);
        partner.Refresh();
        Assert.AreEqual(107, partner.Values.Values[1], "the bonuses are not added twice");
        Assert.AreEqual(100, friend.ClassValues.Values[1], "the partner's own record is unchanged");

        AttackInfo info = partner.BuildAttackInfo();
        Assert.AreEqual(1.0f, info.Multipliers[1]);
        Assert.AreEqual(100.0f, info.Scalar);
        partner.Members.Add(1);
        partner.ClearMembers();
        Assert.AreEqual(0, partner.Members.Count);
    }
}
