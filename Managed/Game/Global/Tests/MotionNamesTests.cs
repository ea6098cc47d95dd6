using NUnit.Framework;

[TestFixture]
public class MotionNamesTests
{
    [Test]
    public void TableSizes()
    {
        Assert.AreEqual(10, MotionNames.GetTableSizeA(15));
        Assert.AreEqual(11, MotionNames.GetTableSizeA(14));
        Assert.AreEqual(34, MotionNames.GetTableSizeB(0));
        Assert.AreEqual(6, MotionNames.GetTableSizeB(16));
        Assert.AreEqual(0, MotionNames.GetTableSizeB(17));
        Assert.AreEqual(0, MotionNames.GetTableSizeA(-1));
    }

    [Test]
    public void NamesAreTokensJoinedByUnderscores()
    {
        var log = new ReportLog();
        Assert.AreEqual("", MotionNames.GetKindToken(2, true));
        string kindZero = MotionNames.GetTypeMotionNameA(0, false, 3, 0);
        Assert.IsTrue(kindZero.StartsWith("pc_" + MotionNames.GetKindToken(0, false)));
        Assert.AreNotEqual(MotionNames.GetKindToken(1, false), MotionNames.GetKindToken(1, true));
        Assert.AreEqual("pc_" + MotionNames.GetTypeMotionNameB(2, false, 0, 33).Substring(3),
                        MotionNames.GetTypeMotionNameB(2, true, 0, 33));
        string common = MotionNames.GetCommonMotionName(1, true, 28);
        Assert.AreEqual(4, common.Split('_').Length);
        Assert.IsTrue(MotionNames.IsListedThirdToken(MotionNames.GetCommonMotionName(2, false, 0)));
        Assert.IsFalse(MotionNames.IsListedThirdToken(kindZero));
        Assert.IsFalse(MotionNames.IsListedThirdToken("pc"));
        Assert.AreEqual("pc_cmn_run", MotionNames.ReplaceSecondToken("pc_m_run"));

        Assert.AreEqual("pc_" + MotionNames.GetKindToken(0, false), MotionNames.GetTypeMotionNameA(0, false, 17, 0));
        Assert.AreEqual("160", log.ToString());
        MotionNames.GetTypeMotionNameB(0, false, -1, 0);
        Assert.AreEqual("160,161", log.ToString());
        Assert.IsTrue(GameRoot.ErrorMessage.Contains("10160"), "only the first report is kept");
    }
}
