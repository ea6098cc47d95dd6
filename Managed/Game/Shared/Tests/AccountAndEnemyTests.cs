using System;
using System.Collections.Generic;
using Krel.Common.O.Response;
using NUnit.Framework;
using Parameter.Account;

[TestFixture]
public class AccountInfoTests
{
    DateTime now = new DateTime(2026, 1, 2, 3, 4, 5);

    [SetUp]
    public void SetUp() { AccountInfo.Now = () => now; }

    [TearDown]
    public void TearDown()
    {
        AccountInfo.Now = () => GameClock.Now;
        GameRoot.System = null;
    }

    [TestCase(5u, 7, 0)]
    [TestCase(7u, 5, 2)]
    [TestCase(7u, 0, 7)]
    [TestCase(7u, 7, 0)]
    [TestCase(0xFFFFFFFFu, 1, -2)]
    public void PendingCountIsTheServerCountLessTheHeldEntries(uint server, int held, int pending)
    {
        GameRoot.System = new GlobalSystem("/tmp", "/tmp") { HeldEntries = new List<object>(new object[held]) };
        AccountInfo info = AccountInfoBuilder.FromServer(new GetLobbyInfoResponse { value10 = server });
        Assert.AreEqual(pending, info.PendingCount);
    }

    [Test]
    public void ServerRecordsAreConverted()
    {
        GameRoot.lastAccountUpdateTicks = 0;
        var response = new GetLobbyInfoResponse
        {
            text1 = "name",
            banners = new List<InfoLinkParam>
            {
                new InfoLinkParam { Text1 = "a", Byte3 = 1 }, new InfoLinkParam { Text1 = "" },
                new InfoLinkParam { Text1 = "c" },
            },
            infoEntries = new List<InfoListParam>
            {
                new InfoListParam { Int1 = 4, Text2 = "t", Byte3 = 1,
                                    Entries = new List<InfoTextPairParam> { new InfoTextPairParam { Text1 = "x", Text2 = "y" } } },
                new InfoListParam { Text2 = "u" },
                new InfoListParam { Entries = new List<InfoTextPairParam>() },
            },
            counterA = 1000000000, counterC = 1000, recoverySecondsA = 600, recoverySecondsB = 1201,
            smallCounterA = 1, smallCounterB = 2, smallCounterC = 3, smallCounterD = 5,
        };
        AccountInfo info = AccountInfoBuilder.FromServer(response);
        Assert.AreEqual("name", info.Text);
        Assert.AreEqual(new[] { "a", "c" }, info.EntryList.ConvertAll(e => e.Text).ToArray());
        Assert.AreEqual(3, info.GroupList.Count);
        Assert.AreEqual(4, info.GroupList[0].Number);
        Assert.IsTrue(info.GroupList[0].Flag);
        Assert.AreEqual("y", info.GroupList[0].Pairs[0].Second);
        Assert.IsNull(info.GroupList[1].Pairs);
        Assert.AreEqual(0, info.GroupList[2].Pairs.Count);
        Assert.AreEqual(now, info.SyncTime);
        Assert.AreEqual(now.Ticks, GameRoot.lastAccountUpdateTicks);
        Assert.AreEqual(new uint[] { 1, 5, 2, 3 }, new[] { info.ValueE, info.ValueF, info.ValueG, info.ValueH });
        Assert.AreEqual(999999999u, info.GetCappedValueA());
        Assert.AreEqual(999u, info.GetCappedValueC());
        Assert.AreEqual("5:00", info.FormatRecoveryRemainA());
        now = now.AddSeconds(1);
        Assert.AreEqual(599, info.GetRecoveryRemainA());
        Assert.AreEqual("20:00", info.FormatRecoveryRemainB());
        now = now.AddSeconds(1000);
        Assert.AreEqual(0, info.GetRecoveryRemainA());
        Assert.AreEqual("0:00", info.FormatRecoveryRemainA());
    }

    [Test]
    public void GroupListOfNoneStillStampsTheUpdate()
    {
        GameRoot.lastAccountUpdateTicks = 0;
        Assert.IsNull(AccountInfoBuilder.ConvertGroups(null));
        Assert.AreEqual(now.Ticks, GameRoot.lastAccountUpdateTicks);
        Assert.Throws<ArgumentNullException>(() => AccountInfoBuilder.ConvertEntries(null));
    }

    [Test]
    public void PlaceholdersAreIndependentWithEqualValues()
    {
        AccountInfo a = AccountInfoBuilder.CreatePlaceholder();
        AccountInfo b = AccountInfoBuilder.CreatePlaceholder();
        Assert.AreNotSame(a.GroupList, b.GroupList);
        Assert.AreEqual(2, a.GroupList.Count);
        Assert.IsFalse(a.GroupList[0].Flag);
        Assert.IsTrue(a.GroupList[1].Flag);
        Assert.AreEqual(0u, a.ValueD);
        Assert.AreEqual(new uint[] { 100, 100, 100, 1, 1, 1, 1 },
                        new[] { a.ValueA, a.ValueB, a.ValueC, a.ValueE, a.ValueF, a.ValueG, a.ValueH });
        Assert.AreEqual(80, a.ValueQ);
        Assert.AreEqual(0, a.PendingCount);
        a.ValueA = 0xFFFFFFFF;
        Assert.AreEqual(999999999u, a.GetCappedValueA());
        Assert.AreEqual(100u, b.GetCappedValueA());
    }
}

[TestFixture]
public class EnemyTableTests
{
    [TestCase(1122, 2, 41, typeof(EnemyAct_1122_02), true)]
    [TestCase(1122, 0, 39, typeof(EnemyAct_1120), true)]
    [TestCase(210, 0, 18, typeof(EnemyAct_0309), true)]
    [TestCase(101, 5, 0, typeof(EnemyAct_0101), false)]
    [TestCase(1519, 4, 69, typeof(EnemyAct_1518_01), true)]
    [TestCase(9101, -1, 78, typeof(EnemyAct_9101), false)]
    [TestCase(1122, 7, -1, null, false)]
    [TestCase(1518, 9, -1, null, false)]
    [TestCase(310, -1, -1, null, false)]
    public void ActEntries(int kind, int sub, int index, Type act, bool variant)
    {
        Assert.AreEqual(79, EnemyTable.ActCount);
        EnemyTable.ActEntry entry = EnemyTable.FindActEntry(kind, sub);
        Assert.AreEqual(index, entry == null ? -1 : EnemyTable.IndexOf(entry));
        if (entry == null)
            return;
        Assert.AreEqual(variant, entry.Variant);
        Assert.IsInstanceOf(act, EnemyTable.CreateAct(entry));
    }

    [Test]
    public void EnemyNumbersAndLineups()
    {
        Assert.AreEqual(1122, EnemyTable.GetKindNumber(1021122));
        Assert.AreEqual(2, EnemyTable.GetVariantDigit(1021122));
        Assert.AreEqual(1, EnemyTable.GetSeriesDigit(1021122));
        Assert.IsTrue(EnemyTable.IsSeries9(9009101));
        var wave = new QuestDetail
        {
            KindB = 7, StageIds = new[] { 1000101, 1000102, 1000103, 9009101, 1000105 },
            StageCounts = new[] { 2, 0, -1, 1, 0 },
        };
        QuestInfo lineup = EnemyTable.BuildWaveLineup(new QuestGroupHead { Source = new QuestEntry { ValueA = 6 } }, wave);
        Assert.IsTrue(lineup.SpecialKind);
        Assert.AreEqual(new[] { 101, 101, 9101 }, lineup.Stages.ConvertAll(e => e.StageNumber).ToArray());
        Assert.IsTrue(lineup.Stages[2].IsNineStage);
        Assert.AreEqual(6, lineup.Stages[0].StageValue);
        Assert.IsTrue(EnemyTable.LineupContainsKind(lineup, 9101));
        Assert.IsFalse(EnemyTable.LineupContainsKind(null, 9101));
        wave.KindB = 4;
        Assert.IsFalse(EnemyTable.BuildWaveLineup(null, wave).SpecialKind);
        QuestStage entry = EnemySpawnEntryFactory.CreateDefault();
        Assert.AreEqual(1, entry.StageValue);
    }
}
