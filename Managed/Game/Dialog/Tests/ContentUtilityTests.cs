using System;
using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;
using VexilEngine;

[TestFixture]
public class ContentUtilityTests
{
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
}
