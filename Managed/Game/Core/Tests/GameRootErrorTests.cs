using NUnit.Framework;

[TestFixture]
public class GameRootErrorTests
{
    [Test]
    public void OnlyTheFirstFailureIsRecorded()
    {
        Assert.IsFalse(GameRoot.ReportErrorOnce(true, 5, null, false));
        Assert.IsFalse(GameRoot.ReportErrorOnce(false, 5, null, true));
        Assert.IsFalse(GameRoot.ErrorRecorded);
        Assert.IsTrue(GameRoot.ReportErrorOnce(false, 5, "detail", false));
        StringAssert.Contains("10005", GameRoot.ErrorMessage);
        Assert.IsTrue(GameRoot.ReportErrorOnce(false, 159, null, false));
        StringAssert.Contains("10005", GameRoot.ErrorMessage);
        StringAssert.DoesNotContain("10159", GameRoot.ErrorMessage);
        Assert.IsFalse(GameRoot.ReportErrorOnce(true, 7, null, false));
        Assert.IsFalse(GameRoot.ReportErrorOnce(false, 7, null, true));
    }
}
