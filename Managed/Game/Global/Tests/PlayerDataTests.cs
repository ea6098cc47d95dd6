using System;
using System.Collections.Generic;
using NUnit.Framework;
using Parameter.Account;

[TestFixture]
public class PlayerDataTests
{
    DateTime now = new DateTime(2026, 7, 1, 10, 0, 0);
    GlobalPlayer player;

    [SetUp]
    public void SetUp()
    {
        GameClock.Source = () => now;
        AccountInfo.Now = () => GameClock.Now;
        player = new GlobalPlayer();
        player.Initialize();
        player.ClassRecordEx.CapacityA = 50;
        player.ClassRecordEx.CapacityB = 10;
        GameRoot.Player = player;
        GameRoot.Account = new GlobalAccount { Account = new AccountInfo { SyncTime = now, SecondTime = now } };
    }

    [TearDown]
    public void TearDown()
    {
        GameClock.Source = null;
        GameRoot.Player = null;
        GameRoot.Account = null;
    }

    [TestCase(0, 50, 10)]
    [TestCase(1, 49, 9)]
    [TestCase(300, 49, 9)]
    [TestCase(301, 48, 9)]
    [TestCase(1200, 46, 9)]
    [TestCase(1201, 45, 8)]
    public void RecoveredCounts(int remaining, int expectedA, int expectedB)
    {
        GameRoot.Account.Account.RecoverySecondsA = remaining;
        GameRoot.Account.Account.RecoverySecondsB = remaining;
        Assert.AreEqual(expectedA, player.GetRecoveredCountA());
        Assert.AreEqual(expectedB, player.GetRecoveredCountB());
        Assert.AreEqual(expectedA + "/50", player.FormatRecoveredA());
    }

    [Test]
    public void WithoutAnAccountRecordTheCountIsTheCap()
    {
        GameRoot.Account = null;
        Assert.AreEqual(50, player.GetRecoveredCountA());
        Assert.AreSame(player.ClassProgress, player.ClassProgressByClass[7]);
    }

    static BoostEntry Boost(int kind, int seconds, float rate = 1.5f, ushort type = 13)
    {
        return new BoostEntry
        {
            BoostKey = ItemKeyUtil.Pack(new ItemKey(60, type, 0, 1)), BoostKind = kind, EndTime = seconds, Rate = rate,
        };
    }

    [Test]
    public void BoostQueries()
    {
        Assert.AreEqual(1.0f, player.GetBoostRate(1));
        player.Boosts = new List<BoostEntry> { Boost(1, 600, 2f, 99), Boost(2, 4200, 3f, 16), Boost(1, 600, 1.5f) };
        Assert.AreEqual(1.5f, player.GetBoostRate(1), "another item key is not a boost");
        Assert.AreEqual(2, player.CountActiveBoosts());
        Assert.AreEqual(TimeSpan.FromMinutes(70), player.GetBoostRemaining(0));
        Assert.AreEqual(TimeSpan.FromMinutes(10), player.GetBoostRemaining(1));
        Assert.IsNull(player.GetBoostRemaining(3));

        now = now.AddHours(-1);
        player.RemoveExpiredBoosts();
        Assert.AreEqual(3, player.Boosts.Count, "a clock set back keeps every boost");
        Assert.AreEqual(TimeSpan.FromMinutes(70), player.GetBoostRemaining(0));

        now = now.AddHours(1).AddMinutes(20);
        player.Boosts.Add(Boost(3, 60));
        player.Boosts.Add(Boost(0, 1));
        player.RemoveExpiredBoosts();
        Assert.AreEqual(3, player.Boosts.Count, "two adjacent expired boosts are both removed");
        Assert.AreEqual(0, player.Boosts[2].BoostKind);
        Assert.AreEqual(2, player.Boosts[1].BoostKind);
        player.Boosts = null;
        Assert.IsNull(player.GetBoostRemaining(0));
        Assert.AreEqual(1.0f, player.GetBoostRate(2));
    }

    [Test]
    public void ElapsedTimeNeverWrapsWhenTheClockGoesBack()
    {
        AccountInfo info = GameRoot.Account.Account;
        info.RecoverySecondsA = 900;
        now = now.AddHours(-2);
        Assert.AreEqual(0u, info.GetSecondsSinceSync());
        Assert.AreEqual(0u, info.GetSecondsSinceSecondTime());
        Assert.AreEqual(900, info.GetRecoveryRemainA());
    }
}
