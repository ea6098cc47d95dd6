using System;
using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;
using VexilEngine;

[TestFixture]
public class ContentUtilityTests
{
    [TestCase(0f, 1f)]
    [TestCase(180f, 0.49804f)]
    [TestCase(90f, 0.74902f)]
    [TestCase(270f, 0.74902f)]
    [TestCase(360f, 1f)]
    public void CompassLabelGreyFollowsTheDistanceFromNorth(float heading, float grey)
    {
        Assert.AreEqual(grey, CompassLabel.GreyFor(heading), 1e-5f);
        Assert.AreEqual(CompassLabel.GreyFor(90f), CompassLabel.GreyFor(270f), "both sides alike");
    }

    [Test]
    public void TextInputFilter()
    {
        var cases = new[] {
            Tuple.Create("abcdef", false, 4, "abcd"),
            Tuple.Create("abcdef", false, 10, "abcdef"),
            Tuple.Create("abcdef", false, 0, "abcdef"),
            Tuple.Create("abcdef", false, -3, "abcdef"),
            Tuple.Create("ab\ncd\r\nef", false, 0, "abcdef"),
            Tuple.Create("ab\ncd\r\nef", true, 0, "ab\ncd\r\nef"),
            Tuple.Create("ab\ncd", true, 3, "ab\n"),
            Tuple.Create("ab\ncd", false, 3, "abc"),
        };
        foreach (var c in cases)
            Assert.AreEqual(c.Item4, CommonUtils.FilterText(c.Item1, c.Item2, c.Item3),
                            c.Item1 + " multi " + c.Item2 + " max " + c.Item3);
        Assert.AreEqual("", CommonUtils.FilterText(null, false, 4));
    }

    [Test]
    public void TheOpenedInputReachesTheCallerFiltered()
    {
        Action<Action<string>> saved = CommonUtils.TextInputOpener;
        try
        {
            string got = null;
            CommonUtils.TextInputOpener = filter => filter("abc\ndef");
            CommonUtils.OpenTextInput(text => got = text, false, 4);
            Assert.AreEqual("abcd", got);
        }
        finally
        {
            CommonUtils.TextInputOpener = saved;
        }
    }

    [Test]
    public void CapacityNoticeCases()
    {
        // (excess held, excess stored) -> heading key, or none.
        var cases = new[] {
            Tuple.Create(2, 3, CommonUtils.OverflowKeys[0, 0]),
            Tuple.Create(2, 0, CommonUtils.OverflowKeys[1, 0]),
            Tuple.Create(-1, 3, CommonUtils.OverflowKeys[2, 0]),
            Tuple.Create(0, 0, (string)null),
            Tuple.Create(-5, -1, (string)null),
        };
        foreach (var c in cases)
        {
            ToggleNoticeDialogParam notice = CommonUtils.BuildCapacityNotice(c.Item1, c.Item2);
            string label = c.Item1 + "/" + c.Item2;
            if (c.Item3 == null)
            {
                Assert.IsNull(notice, label);
                continue;
            }
            Assert.AreEqual(c.Item3, notice.message, label);
            Assert.AreEqual(c.Item1 > 0, notice.flag, label);
            Assert.AreEqual(0.5f, notice.overlayAlpha, label);
        }
    }

    [Test]
    public void RecoveryGaugeLayout()
    {
        // count, max -> position x, scale x, scale y
        var cases = new[] {
            Tuple.Create(0, 10, 5f, 100f, 8f),
            Tuple.Create(4, 10, 5f + 20f, 60f, 8f),
            Tuple.Create(10, 10, 5f, 0f, 0f),
            Tuple.Create(12, 10, 5f, 0f, 0f),
        };
        foreach (var c in cases)
        {
            Vector3 position, scale;
            CommonUtils.GaugeLayout(c.Item1, c.Item2, 5, 6, 7, 100, 8, 1, out position, out scale);
            string label = c.Item1 + " of " + c.Item2;
            Assert.AreEqual(c.Item3, position.x, 1e-4, label);
            Assert.AreEqual(6f, position.y, label);
            Assert.AreEqual(c.Item4, scale.x, 1e-4, label);
            Assert.AreEqual(c.Item5, scale.y, label);
        }
    }

    [Test]
    public void RandomKeyFilterKeepsTheRecordsOfOnePickedKey()
    {
        Assert.IsNull(ContentsUtil.MakeRandomKeyFilter(new[] { 4 }), "one key: no filter");
        Assert.IsNull(ContentsUtil.MakeRandomKeyFilter(null));
        var seen = new HashSet<string>();
        for (int i = 0; i < 200 && seen.Count < 2; ++i)
        {
            var records = new List<int> { 4, 7, 4 };
            Predicate<int> filter = ContentsUtil.MakeRandomKeyFilter(new[] { 4, 7 });
            records.RemoveAll(filter);
            string left = string.Join(",", records);
            Assert.That(left == "4,4" || left == "7", left);
            seen.Add(left);
            System.Threading.Thread.Sleep(1);
        }
    }

    [Test]
    public void PlayerValuesAreStoredAsChosen()
    {
        ClientSettings saved = GameRoot.Settings;
        try
        {
            GameRoot.Settings = new ClientSettings { playerValueA = 1, playerValueB = 2, playerValueC = 3 };
            var log = new ReportLog();
            ContentsUtil.ApplyPlayerValues(true, false, true, 10, 20, -30);
            Assert.AreEqual(new[] { 10, 2, -30 }, new[] { GameRoot.Settings.playerValueA, GameRoot.Settings.playerValueB,
                                                          GameRoot.Settings.playerValueC });
            ContentsUtil.ApplyPlayerValues(true, true, false, -1, 21, 0);
            Assert.AreEqual(new[] { 10, 21, -30 }, new[] { GameRoot.Settings.playerValueA, GameRoot.Settings.playerValueB,
                                                           GameRoot.Settings.playerValueC }, "a negative A is not stored");
            Assert.AreEqual("25", log.ToString());
            Assert.IsTrue(GameRoot.ErrorRecorded);
            ContentsUtil.ApplyPlayerValues(false, false, false, -5, 0, 0);
            Assert.AreEqual("25", log.ToString(), "A not chosen: no check");
        }
        finally
        {
            GameRoot.Settings = saved;
            GameRoot.ErrorRecorded = false;
        }
    }

    [Test]
    public void FixedItemFromTheBoxOrADefault()
    {
        bool savedFlag = GameRoot.SharedFlag4;
        try
        {
            GameRoot.Player = new GlobalPlayer();
            var fixedItem = new Parameter.Item.CommonData { KeyType = 60, KeySub = 3, KeyThird = 0, KeyFourth = 1,
                                                            UniqueId = 9 };
            GameRoot.Player.Holdings.Box.Items[8] = new Parameter.Item.CommonData { KeyType = 60, KeySub = 3, KeyFourth = 2 };
            Parameter.Item.CommonData got = null;
            int calls = 0;
            GameRoot.SharedFlag4 = true;
            ContentsUtil.FindFixedItem(item => { got = item; calls++; });
            Assert.AreEqual(1, calls);
            Assert.IsNull(got, "not held: null");
            GameRoot.Player.Holdings.Box.Items[9] = fixedItem;
            ContentsUtil.FindFixedItem(item => got = item);
            Assert.AreSame(fixedItem, got);

            GameRoot.SharedFlag4 = false;
            ContentsUtil.FindFixedItem(item => got = item);
            Assert.AreNotSame(fixedItem, got);
            Assert.AreEqual(new long[] { 100, 0, 1, 0 }, new long[] { got.Count, got.Value1, got.Serial, got.Value2 });
            ContentsUtil.FindFixedItem(null);
        }
        finally
        {
            GameRoot.SharedFlag4 = savedFlag;
            GameRoot.Player = null;
        }
    }

    public sealed class RecordingPlatformHandler : CommonUtils.IPlatformHandler
    {
        public static readonly List<string> Calls = new List<string>();
        public object CallA(object argument) { Calls.Add("A " + argument); return "desktop " + argument; }
        public void CallB(object argument) { Calls.Add("B " + argument); }
    }

    [Test]
    public void PlatformCallsGoByThePlatform()
    {
        Func<int> savedPlatform = CommonUtils.PlatformCode;
        Func<object, object> savedA = CommonUtils.BindingCallA;
        Action<object> savedB = CommonUtils.BindingCallB;
        string savedName = CommonUtils.DesktopHandlerName;
        try
        {
            var binding = new List<string>();
            CommonUtils.BindingCallA = argument => { binding.Add("A " + argument); return 7; };
            CommonUtils.BindingCallB = argument => binding.Add("B " + argument);
            CommonUtils.DesktopHandlerName = typeof(RecordingPlatformHandler).AssemblyQualifiedName;
            CommonUtils.ResetDesktopHandler();
            RecordingPlatformHandler.Calls.Clear();
            var cases = new[] {
                Tuple.Create(8, (object)7), Tuple.Create(11, (object)7), Tuple.Create(2, (object)"desktop x"),
                Tuple.Create(7, (object)"desktop x"), Tuple.Create(1, (object)null), Tuple.Create(0, (object)null),
            };
            foreach (var c in cases)
            {
                CommonUtils.PlatformCode = () => c.Item1;
                Assert.AreEqual(c.Item2, CommonUtils.CallPlatformA("x"), "platform " + c.Item1);
                CommonUtils.CallPlatformB("y");
                object answer = "unset";
                CommonUtils.CallPlatformAsync("x", result => answer = result);
                Assert.AreEqual(c.Item2, answer, "async, platform " + c.Item1);
            }
            Assert.AreEqual(new[] { "A x", "B y", "A x", "A x", "B y", "A x" }, binding.ToArray());
            Assert.AreEqual(new[] { "A x", "B y", "A x", "A x", "B y", "A x" }, RecordingPlatformHandler.Calls.ToArray());

            CommonUtils.DesktopHandlerName = "NoSuchHandlerType";
            CommonUtils.ResetDesktopHandler();
            CommonUtils.PlatformCode = () => 2;
            Assert.IsNull(CommonUtils.CallPlatformA("x"), "no desktop handler: nothing");
            CommonUtils.CallPlatformB("y");
        }
        finally
        {
            CommonUtils.PlatformCode = savedPlatform;
            CommonUtils.BindingCallA = savedA;
            CommonUtils.BindingCallB = savedB;
            CommonUtils.DesktopHandlerName = savedName;
            CommonUtils.ResetDesktopHandler();
        }
    }
}

