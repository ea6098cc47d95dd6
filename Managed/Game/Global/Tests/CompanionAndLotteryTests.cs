using System;
using System.Collections.Generic;
using NUnit.Framework;
using VexilEngine;

[TestFixture]
public class CompanionAndLotteryTests
{
    DateTime now = new DateTime(2026, 3, 1, 8, 0, 0);
    GlobalMag mag;
    ReportLog log;

    [SetUp]
    public void SetUp()
    {
        GameClock.Source = () => now;
        GameRoot.Player = new GlobalPlayer();
        mag = new GlobalMag();
        mag.Initialize();
        log = new ReportLog();
    }

    [TearDown]
    public void TearDown()
    {
        GameClock.Source = null;
        GameRoot.Player = null;
    }

    CompanionStatusRecord Held(int slot, int countdown)
    {
        var status = new CompanionStatusRecord();
        status.Countdown = countdown;
        mag.StatusRecords[slot] = status;
        return status;
    }

    [Test]
    public void CountdownsFollowWholeSecondsSinceTheLastAdvance()
    {
        CompanionStatusRecord first = Held(0, 600);
        CompanionStatusRecord second = Held(1, 5);
        CompanionStatusRecord beyond = Held(2, 50);
        mag.Count = 2;

        mag.AdvanceTimers();
        Assert.AreEqual(600, first.Countdown, "the first advance only records the time");
        now = now.AddSeconds(12.7);
        mag.AdvanceTimers();
        Assert.AreEqual(588, first.Countdown);
        Assert.AreEqual(0, second.Countdown, "never below 0");
        Assert.AreEqual(50, beyond.Countdown, "slots from Count on are left alone");
        now = now.AddMilliseconds(500);
        mag.AdvanceTimers();
        Assert.AreEqual(588, first.Countdown, "under a second changes nothing");
        now = now.AddHours(-1);
        mag.AdvanceTimers();
        Assert.AreEqual(588, first.Countdown, "a clock set back changes nothing");
    }

    [Test]
    public void ColourIsOwnTintOrWhatTheCharacterWears()
    {
        mag.BaseRecords[0] = new CompanionBaseRecord { OwnColour = true, ColourValue1 = 120, ColourValue2 = 10000, ColourValue3 = 10000 };
        Color own = mag.GetColor(0);
        Assert.AreEqual(0f, own.r, 1e-5);
        Assert.AreEqual(1f, own.g, 1e-5);

        mag.BaseRecords[1] = new CompanionBaseRecord { OwnColour = false };
        Color white = mag.GetColor(1);
        Assert.AreEqual(new[] { 1f, 1f, 1f, 1f }, new[] { white.r, white.g, white.b, white.a }, "nothing worn");
        GameRoot.Player.Character.LookGroup = 2;
        white = mag.GetColor(1);
        Assert.AreEqual(1f, white.b);
        Assert.AreEqual("", log.ToString(), "an empty slot reports nothing");

        GameRoot.Player.Character.LookGroup = 0;
        var costume = new Parameter.Item.Costume.BaseData
        {
            UniqueId = 4, KeyType = 2, DynamicData = new Parameter.Item.Costume.Dynamic { ValueA = 240, ValueB = 10000, ValueC = 10000 },
        };
        GameRoot.Player.Holdings.Box.Items[4] = costume;
        GameRoot.Player.Holdings.CostumeSlot.Set(true, 4);
        Color worn = mag.GetColor(1);
        Assert.AreEqual(1f, worn.b, 1e-5);
        Assert.AreEqual(0f, worn.r, 1e-5);
        Assert.AreSame(costume, GlobalMag.GetLastColorCostume());
    }

    static BoxCategoryRecord Box(long order, int exclusion = 0)
    {
        return new BoxCategoryRecord { OrderValue = order, ExclusionValue = exclusion };
    }

    [Test]
    public void NewestAndOldestBoxes()
    {
        var state = new BoxLotteryState { Categories = new List<BoxCategoryRecord> { Box(0), Box(5), Box(9), Box(3) } };
        Assert.IsTrue(state.IsNewestCategory(state.Categories[2]));
        Assert.IsFalse(state.IsNewestCategory(state.Categories[1]));
        Assert.IsTrue(state.IsOldestCategory(state.Categories[3]));
        Assert.IsFalse(state.IsOldestCategory(Box(9, 1)));
        Assert.IsFalse(state.IsNewestCategory(Box(9, 1)));
        Assert.IsTrue(BoxLotteryState.HasNoOrderValue(state.Categories[0]));
    }

    [TestCase(35, 3, 0, 1, 10, 10)]
    [TestCase(35, 3, 0, 1, 4, 4)]
    [TestCase(35, 3, 1, 1, 4, 10)]
    [TestCase(5, 10, 0, 0, 0, 0)]
    [TestCase(-1, 1000000000, 0, 0, 0, 4)]
    [TestCase(7, 0, 0, 0, 0, 0)]
    [TestCase(7, -2, 0, 0, 0, 0)]
    public void DrawCountLimit(int dividend, int divisor, int drawCount, int countLimit, int remainder, int expected)
    {
        var state = new BoxLotteryState
        {
            Categories = new List<BoxCategoryRecord>
            {
                new BoxCategoryRecord
                {
                    Dividend = dividend, Divisor = divisor, DrawCount = drawCount, CountLimit = countLimit,
                    Remainder = remainder,
                },
            },
        };
        Assert.AreEqual(expected, state.GetDrawCountLimit());
    }
}
