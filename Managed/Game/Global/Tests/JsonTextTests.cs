using System.Collections;
using NUnit.Framework;

[TestFixture]
public class JsonTextTests
{
    static readonly object[] Values =
    {
        new object[] { "\"a\\u0041\"", "aA" },
        new object[] { "\"a\\qb\"", "a\b" },
        new object[] { "\"x\\/\\\"\\n\"", "x/\"\n" },
        new object[] { "-0.5", -0.5 },
        new object[] { "0.5", 0.5 },
        new object[] { "1e5", 100000.0 },
        new object[] { "2E-2", 0.02 },
        new object[] { "01", 0.0 },
        new object[] { "1.", 1.0 },
        new object[] { "\b true", true },
        new object[] { "false", false },
        new object[] { "-.5", null },
        new object[] { "1e", null },
        new object[] { "\v1", null },
        new object[] { "tru", null },
        new object[] { "\"open", null },
        new object[] { "\"\\u00G1\"", null },
        new object[] { "null", null },
        new object[] { "", null },
    };

    [TestCaseSource("Values")]
    public void ReadsScalars(string text, object expected)
    {
        Assert.AreEqual(expected, JsonText.Deserialize(text));
    }

    [Test]
    public void ReadsArraysAndObjects()
    {
        var list = (ArrayList)JsonText.Deserialize("[1,]");
        Assert.AreEqual(new object[] { 1.0 }, list.ToArray());
        list = (ArrayList)JsonText.Deserialize(" [ \"a\" , [ ] , {\"k\": nul} ] trailing");
        Assert.AreEqual(3, list.Count);
        Assert.AreEqual("a", list[0]);
        Assert.AreEqual(0, ((ArrayList)list[1]).Count);
        Assert.IsTrue(((Hashtable)list[2]).ContainsKey("k"), "a failed value is kept as null");

        var table = (Hashtable)JsonText.Deserialize("{\"a\":1,\"b\":{\"c\":[true]},\"a\":2}");
        Assert.AreEqual(2.0, table["a"], "a later duplicate key wins");
        Assert.AreEqual(true, ((ArrayList)((Hashtable)table["b"])["c"])[0]);
        Assert.AreEqual(0, ((Hashtable)JsonText.Deserialize("{}")).Count);

        foreach (string bad in new[] { "{\"a\":1,}", "{\"a\" 1}", "{a:1}", "[1 2]", "[1", "{\"a\":1" })
            Assert.IsNull(JsonText.Deserialize(bad), bad);
    }

    [Test]
    public void DeepNestingGivesNullWithoutExhaustingTheStack()
    {
        Assert.IsNull(JsonText.Deserialize(new string('[', 100000)));
        Assert.IsNull(JsonText.Deserialize(new string('[', 65) + new string(']', 65)));
        Assert.IsNotNull(JsonText.Deserialize(new string('[', 64) + new string(']', 64)));
        var objects = new System.Text.StringBuilder();
        for (int i = 0; i < 100000; i++)
            objects.Append("{\"a\":");
        Assert.IsNull(JsonText.Deserialize(objects.ToString()));
    }
}
