using System;
using System.Collections.Generic;
using System.Text;
using NUnit.Framework;
using VexilEngine;

namespace VexilExportTests
{
    [TestFixture]
    public class WWWEngineTests
    {
        LocalHttpServer server;

        [SetUp]
        public void StartServer()
        {
            server = new LocalHttpServer();
        }

        [TearDown]
        public void StopServer()
        {
            server.Dispose();
        }

        static void WaitFor(WWW www)
        {
            for (int i = 0; i < 500 && !www.isDone; ++i)
                Native.PumpDownloads(0.01f);
            Assert.IsTrue(www.isDone, "the download did not finish");
        }

        [Test]
        public void FormPostSendsTheEncodedBodyAndTheHeadersWithTheLastValueOfARepeatedKey()
        {
            server.Answer("/post", new LocalHttpServer.Response { Body = Encoding.UTF8.GetBytes("posted ok") });
            var form = new WWWForm();
            form.AddField("user name", "ä b");
            form.AddField("n", -5);
            var headers = new Dictionary<string, string>();
            headers["X-Token"] = "abc";
            headers["Content-Type"] = "application/x-www-form-urlencoded";

            var www = new WWW(server.Url("/post"), form, headers);
            Assert.AreEqual(0, www.bytes.Length, "bytes before completion are an empty array");
            Assert.Throws<VexilException>(() => { string t = www.text; });
            WaitFor(www);

            Assert.IsNull(www.error);
            Assert.AreEqual("posted ok", www.text);
            Assert.AreEqual("posted ok", Encoding.UTF8.GetString(www.bytes));
            Assert.AreEqual("one", www.responseHeaders["X-TEST"]);

            var request = server.Requests[0];
            Assert.AreEqual("POST", request.Method);
            Assert.AreEqual("user+name=%C3%A4+b&n=-5", Encoding.ASCII.GetString(request.Body));
            Assert.AreEqual("abc", request.Headers["x-token"]);
            www.Dispose();
        }

        [Test]
        public void NativeHeaderListKeepsTheLastOfRepeatedNames()
        {
            server.Answer("/h", new LocalHttpServer.Response());
            // Repeated names cannot come from a dictionary; the raw pair list can.
            var method = typeof(WWW).GetMethod("InitWWW", System.Reflection.BindingFlags.NonPublic |
                                                         System.Reflection.BindingFlags.Instance);
            var repeated = (WWW)System.Runtime.Serialization.FormatterServices.GetUninitializedObject(typeof(WWW));
            method.Invoke(repeated, new object[] { server.Url("/h"), null, new[] { "X-A", "1", "X-B", "2", "X-A", "3", "X-C" } });
            WaitFor(repeated);
            var request = server.Requests[0];
            Assert.AreEqual("GET", request.Method);
            Assert.AreEqual("3", request.Headers["x-a"]);
            Assert.AreEqual("2", request.Headers["x-b"]);
            Assert.IsFalse(request.Headers.ContainsKey("x-c"));
            repeated.Dispose();
        }

        [Test]
        public void TextIsDecodedWithTheResponseCharacterSet()
        {
            Encoding shiftJis = Encoding.GetEncoding("shift_jis");
            server.Answer("/sjis", new LocalHttpServer.Response
            {
                ContentType = "text/html; charset=\"Shift_JIS\"",
                Body = shiftJis.GetBytes("日本")
            });
            server.Answer("/unknown", new LocalHttpServer.Response
            {
                ContentType = "text/plain; charset=no-such-set",
                Body = Encoding.UTF8.GetBytes("日本")
            });
            var sjis = new WWW(server.Url("/sjis"));
            WaitFor(sjis);
            Assert.AreEqual("日本", sjis.text);
            var unknown = new WWW(server.Url("/unknown"));
            WaitFor(unknown);
            Assert.AreEqual("日本", unknown.text, "an unknown character set falls back to UTF-8");
        }

        [Test]
        public void ErrorsAreReportedThroughErrorAndNeverCrash()
        {
            var missing = new WWW(server.Url("/nothing-here"));
            WaitFor(missing);
            StringAssert.Contains("404", missing.error);
            Assert.IsNotNull(missing.bytes, "the bytes stay readable");

            // A port nothing listens on.
            var probe = new System.Net.Sockets.TcpListener(System.Net.IPAddress.Loopback, 0);
            probe.Start();
            int port = ((System.Net.IPEndPoint)probe.LocalEndpoint).Port;
            probe.Stop();
            var unreachable = new WWW("http://127.0.0.1:" + port + "/");
            WaitFor(unreachable);
            Assert.IsNotNull(unreachable.error);

            var file = new WWW("file:///etc/hostname");
            WaitFor(file);
            Assert.IsNotNull(file.error, "the transport refuses file URLs");
            Assert.AreEqual(0, file.bytes.Length);
        }

        [Test]
        public void DisposedRequestRaisesOnEveryPropertyAndDisposesOnce()
        {
            server.Answer("/d", new LocalHttpServer.Response());
            var www = new WWW(server.Url("/d"));
            www.Dispose();
            www.Dispose();
            var e = Assert.Throws<NullReferenceException>(() => { bool done = www.isDone; });
            StringAssert.Contains("WWW class has already been disposed.", e.Message);
            Assert.Throws<NullReferenceException>(() => { byte[] b = www.bytes; });
            Assert.Throws<NullReferenceException>(() => { string s = www.error; });
        }

        [Test]
        public void CachedDownloadsGiveTheirDataOnlyAsAnAssetBundle()
        {
            server.Answer("/bundle", new LocalHttpServer.Response { Body = Encoding.ASCII.GetBytes("not a bundle") });
            Assert.IsFalse(Caching.IsVersionCached(server.Url("/bundle"), 1));
            var lines = new List<string>();
            Application.RegisterLogCallback((condition, stackTrace, type) => lines.Add(condition));
            try
            {
                var cached = WWW.LoadFromCacheOrDownload(server.Url("/bundle"), 1);
                Assert.IsNull(cached.bytes);
                CollectionAssert.Contains(lines, "WWWCached data can only be accessed using the assetBundle property!");
                cached.Dispose();
            }
            finally
            {
                Application.RegisterLogCallback(null);
            }
        }

        [Test]
        public void FormAndEscapingFollowTheUrlEncoding()
        {
            Assert.AreEqual(0, new WWWForm().data.Length);
            var form = new WWWForm();
            form.AddField("a", "x y");
            form.AddField("b", "\u007f\u001f+&=");
            form.AddField("c", "ã", Encoding.GetEncoding("iso-8859-1"));
            Assert.AreEqual("a=x+y&b=%7F%1F%2B%26%3D&c=%E3", Encoding.ASCII.GetString(form.data));
            Assert.AreEqual("", WWW.EscapeURL(""));
            Assert.IsNull(WWW.EscapeURL(null));
            Assert.IsNull(WWW.EscapeURL("a", null));
            Assert.AreEqual("a%2Fb+c", WWW.EscapeURL("a/b c"));
        }
    }
}
