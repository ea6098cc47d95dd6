using NUnit.Framework;

[TestFixture]
public class SharedHelperTests
{
    [Test]
    public void FrameTimeConversions()
    {
        var f = new FrameTime();
        f.SetFrame(0.02f);
        Assert.AreEqual(1.0f, f.FrameStep, 1e-6);
        f.SetFrame(1f / 30f);
        Assert.AreEqual(1.6667f, f.FrameStep, 1e-4);
        Assert.AreEqual(1.0f, f.FramesToSeconds(50));
        Assert.AreEqual(0.5f, f.Frames60ToSeconds(30));
        Assert.AreEqual(25f, f.SecondsToFrames(0.5f));
    }

    [TestCase("https://game.example/api/", true)]
    [TestCase("http://127.0.0.1:8080/", true)]
    [TestCase("http://localhost/", true)]
    [TestCase("http://[::1]:9000/", true)]
    [TestCase("http://game.example/", false)]
    [TestCase("file:///etc/passwd", false)]
    [TestCase("ftp://game.example/", false)]
    [TestCase("https:///nohost", false)]
    [TestCase("not an address", false)]
    [TestCase("", false)]
    [TestCase(null, false)]
    public void ServerAddressesMustBeSecureOrLocal(string address, bool accepted)
    {
        Assert.AreEqual(accepted, ServerUrls.IsAcceptable(address));
    }

    [Test]
    public void ServiceHostReplacement()
    {
        string a = ServerUrls.ServerA, state = ServerUrls.ServiceStateServer;
        Assert.IsFalse(ServerUrls.ApplyServiceHosts("http://game.example", "https://c.example"));
        Assert.AreEqual(a, ServerUrls.ServerA);
        Assert.IsTrue(ServerUrls.ApplyServiceHosts("https://h1.example", "https://h2.example"));
        Assert.AreEqual("https://h1.example" + ServerUrls.SuffixA, ServerUrls.ServerA);
        Assert.AreEqual("https://h1.example" + ServerUrls.SuffixB, ServerUrls.ServerB);
        Assert.AreEqual("https://h2.example" + ServerUrls.SuffixContent, ServerUrls.ContentServer);
        Assert.AreEqual(state, ServerUrls.ServiceStateServer);
    }

    [Test]
    public void ContentAddressByPlatform()
    {
        StringAssert.StartsWith("file://", ClientInfo.ContentUrlFor(2, 8, "/data"));
        StringAssert.Contains("/data", ClientInfo.ContentUrlFor(2, 8, "/data"));
        StringAssert.StartsWith(ServerUrls.ContentServer, ClientInfo.ContentUrlFor(0, 8, "/data"));
        Assert.AreEqual(ClientInfo.ContentUrlFor(7, 0, "/d"), ClientInfo.ContentUrlFor(0, 8, "/d"));
        Assert.AreEqual("1.2.3", ClientInfo.VersionText(1, 2, 3));
    }
}

[TestFixture]
public class WebViewMarginTests
{
    [TestCase(960, 640, 30, 52, 30, 70)]
    [TestCase(1136, 640, 118, 52, 118, 70)]
    [TestCase(1024, 768, 32, 97, 32, 116)]
    [TestCase(480, 320, 15, 26, 15, 35)]
    public void DefaultMarginsOnScreens(int w, int h, int l, int t, int r, int b)
    {
        CollectionAssert.AreEqual(new[] { l, t, r, b }, WebViewManager.ComputeMargins(30, 52, 30, 70, w, h));
    }
}
