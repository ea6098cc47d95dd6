using Krel.Common.O.Response;
using NUnit.Framework;

// The dispatcher's reading of decoded answers and its local results, without a connection.
[TestFixture]
public class CommResultTests
{
    [TestCase("0", 0)]
    [TestCase(" 12 ", 12)]
    [TestCase("+5", 5)]
    [TestCase("-1", -1)]
    [TestCase("2147483647", 2147483647)]
    [TestCase("2147483648", 3000)]
    [TestCase("abc", 3000)]
    [TestCase("1.5", 3000)]
    [TestCase("", 3000)]
    [TestCase(null, 3000)]
    public void StatusTextsReadAsSigned32BitDecimals(string text, int expected)
    {
        Assert.AreEqual(expected, CommManager.ParseResultCode(text));
    }

    static ResponseRoot Root(Response record, bool hasResponse = true)
    {
        return new ResponseRoot { response = record, hasResponse = hasResponse };
    }

    static LoginResponse Login(string status)
    {
        return new LoginResponse { header = new ResponseHeader { statusCode = status, session = "s1", message = "m",
                                                                 resultFlag = 2 } };
    }

    [Test]
    public void AnAnswerGivesItsHeaderAndRecord()
    {
        LoginResponse value;
        LoginResponse record = Login("135");
        CommResult result = CommManager.ReadAnswer(Root(record), out value);
        Assert.AreSame(record, value);
        Assert.AreEqual(135, result.StatusCode);
        Assert.AreEqual("s1", result.SessionValue);
        Assert.AreEqual("m", result.Message);
        Assert.IsTrue(result.HeaderFlag);

        result = CommManager.ReadAnswer(Root(Login("0"), false), out value);
        Assert.AreEqual(0, result.StatusCode);
        Assert.IsNull(value, "no record without the root's flag");
    }

    [Test]
    public void UnreadableAnswersAreTheLocalFailure()
    {
        var cases = new[] {
            null, Root(null), Root(new LoginResponse()), Root(Login("abc")), Root(Login(null)),
            Root(new GetShipListResponse { header = new ResponseHeader { statusCode = "0" } }),
        };
        foreach (ResponseRoot root in cases)
        {
            LoginResponse value;
            CommResult result = CommManager.ReadAnswer(root, out value);
            Assert.AreEqual(3000, result.StatusCode);
            Assert.AreEqual(CommManager.UnreadableAnswerText, result.Message);
            Assert.AreEqual("", result.SessionValue);
            Assert.IsNull(value);
        }
    }

    [Test]
    public void LocalResults()
    {
        CommResult success = CommManager.MakeSuccessResult();
        Assert.AreEqual(new object[] { 0, "", "", false },
                        new object[] { success.StatusCode, success.SessionValue, success.Message, success.HeaderFlag });
        Assert.AreEqual(3000, CommManager.MakeRefusedResult().StatusCode);
        Assert.AreEqual(0, CommManager.ParseResultCode(ProtocolRequest.FlagFalse), "an answer not decoded is a success");
    }

    [TestCase("fig.bin", true)]
    [TestCase("A-b_c.9", true)]
    [TestCase("../x", false)]
    [TestCase("a..b", false)]
    [TestCase("..", false)]
    [TestCase("a/b", false)]
    [TestCase("a\\b", false)]
    [TestCase("", false)]
    [TestCase(null, false)]
    [TestCase("a b", false)]
    [TestCase("a%2f", false)]
    public void FileNamesMustBePlain(string name, bool plain)
    {
        Assert.AreEqual(plain, CommManager.IsPlainName(name));
    }

    [Test]
    public void ShopRecordsStartWithTheirDefaultsAndCopy()
    {
        var search = new CommManager.SearchMyShopItemParam().SetText1("a").SetNumber(3, 7);
        CommManager.SearchMyShopItemParam copy = search.Copy();
        search.SetText1("b").SetNumber(3, 9);
        Assert.AreEqual("a", copy.GetText1());
        Assert.AreEqual(7u, copy.GetNumber(3));
        Assert.AreEqual(1u, copy.GetNumber(8));
        Assert.AreEqual("", copy.GetText2());
        var listing = new CommManager.PurchaseMyShopItemParam();
        Assert.AreEqual(1, listing.Number6);
        Assert.AreEqual(0L, listing.ItemSerial);
    }
}
