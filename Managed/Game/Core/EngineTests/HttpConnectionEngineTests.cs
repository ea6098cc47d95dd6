using System;
using System.Collections.Generic;
using System.IO;
using System.Text;
using NUnit.Framework;
using VexilEngine;
using VexilExportTests;

namespace GameEngineTests
{
    [TestFixture]
    public class HttpConnectionEngineTests
    {
        const float kFrame = 0.25f;
        LocalHttpServer server;
        GameObject go;
        HttpConnection connection;
        int completions;
        int completionFrame;
        int frame;

        [SetUp]
        public void SetUp()
        {
            server = new LocalHttpServer();
            go = new GameObject("connection");
            connection = go.AddComponent<HttpConnection>();
            completions = 0;
            frame = 0;
            GameRoot.System = new GlobalSystem("/nonexistent", "/nonexistent");
            // The tests of this class share one runtime: an error recorded by one is not the next one's.
            GameRoot.ErrorRecorded = false;
        }

        [TearDown]
        public void TearDown()
        {
            UnityDestroy();
            server.Dispose();
        }

        void UnityDestroy()
        {
            if (go != null)
                VexilEngine.Object.DestroyImmediate(go);
        }

        void Answer(string path, int status, byte[] body)
        {
            server.Answer(path, new LocalHttpServer.Response { Status = status, Body = body });
        }

        void Send(string path, WWWForm form, bool decode, bool binary)
        {
            var headers = new Dictionary<string, string> { { "X-Table", "yes" } };
            connection.Request(server.Url(path), form, headers, () => {
                ++completions;
                completionFrame = frame;
            }, decode, binary);
        }

        void RunToCompletion()
        {
            for (int i = 0; i < 5000 && completions == 0; ++i)
            {
                Native.PumpDownloads(0.002f);
                ++frame;
                Native.RunFrame(kFrame / 50);
                if (connection.isDone)
                    System.Threading.Thread.Sleep(1);
            }
            Assert.AreEqual(1, completions, "the completion runs once");
        }

        [Test]
        public void GetSendsNoTableHeadersAndPostDoes()
        {
            Answer("/get", 200, Encoding.UTF8.GetBytes("ok"));
            Answer("/post", 200, Encoding.UTF8.GetBytes("ok"));
            Send("/get", null, false, false);
            RunToCompletion();
            Assert.IsTrue(connection.IsSucceeded());
            Assert.AreEqual("ok", connection.GetFinishedWWW().text);
            connection.ResetState();
            completions = 0;
            var form = new WWWForm();
            form.AddField("a", "1");
            Send("/post", form, false, false);
            RunToCompletion();
            List<LocalHttpServer.Request> requests = server.Requests;
            Assert.AreEqual("GET", requests[0].Method);
            Assert.IsFalse(requests[0].Headers.ContainsKey("x-table"));
            Assert.AreEqual("POST", requests[1].Method);
            Assert.AreEqual("yes", requests[1].Headers["x-table"]);
            Assert.AreEqual("a=1", Encoding.UTF8.GetString(requests[1].Body));
        }

        [Test]
        public void ASecondRequestWhileBusyChangesNothing()
        {
            Answer("/first", 200, Encoding.UTF8.GetBytes("1"));
            Send("/first", null, false, false);
            Send("/second", null, false, false);
            Assert.AreEqual(server.Url("/first"), connection.url);
            RunToCompletion();
            Assert.AreEqual(1, server.Requests.Count);
        }

        [Test]
        public void EmptyBodyIsAFailureOfKindZero()
        {
            Answer("/empty", 200, new byte[0]);
            Send("/empty", null, false, false);
            RunToCompletion();
            Assert.IsTrue(connection.IsFailedAndDone());
            Assert.AreEqual(0, connection.GetErrorKind());
            Assert.IsNull(connection.GetFinishedWWW());
            Assert.AreEqual(1, connection.failureCount);
        }

        [Test]
        public void SuccessIsReportedTwoFramesAfterTheTransferAndWithoutDecodingInTheSameFrame()
        {
            Answer("/ok", 200, Encoding.UTF8.GetBytes("body"));
            Send("/ok", null, false, false);
            Native.RunFrame(0.001f);
            for (int i = 0; i < 500 && server.Requests.Count == 0; ++i)
                Native.PumpDownloads(0.002f);
            Native.PumpDownloads(0.5f);
            var seenDone = -1;
            for (frame = 1; frame < 10 && completions == 0; ++frame)
            {
                Native.RunFrame(0.001f);
                if (seenDone < 0 && connection.isDone)
                    seenDone = frame;
            }
            Assert.AreEqual(3, seenDone, "done in the frame that saw the transfer (1) plus two");
            Assert.AreEqual(seenDone, completionFrame + 0, "completion in the frame the outcome was counted");
        }

        [Test]
        public void TimeoutsFollowConsecutiveFailures()
        {
            Answer("/bad", 500, Encoding.UTF8.GetBytes("no"));
            Answer("/good", 200, Encoding.UTF8.GetBytes("yes"));
            for (int i = 0; i < 3; ++i)
            {
                Assert.AreEqual(connection.timeoutTable[i], connection.GetTimeout());
                Send("/bad", null, false, false);
                RunToCompletion();
                connection.ResetState();
                completions = 0;
            }
            Assert.AreEqual(3, connection.failureCount);
            Assert.AreEqual(connection.timeoutTable[3], connection.GetTimeout());
            connection.timeoutOverride = 150;
            Assert.AreEqual(150f, connection.GetTimeout());
            connection.timeoutOverride = 0;
            Send("/good", null, false, false);
            RunToCompletion();
            Assert.AreEqual(0, connection.failureCount);
            Assert.AreEqual(connection.timeoutTable[0], connection.GetTimeout());
            connection.failureCount = 9;
            Assert.AreEqual(connection.timeoutTable[4], connection.GetTimeout());
        }

        [Test]
        public void AHeldAnswerTimesOutAndClosesTheTransfer()
        {
            server.Answer("/held", new LocalHttpServer.Response { Hold = true });
            connection.timeoutOverride = 1;
            Send("/held", null, false, false);
            for (int i = 0; i < 20 && completions == 0; ++i)
            {
                Native.PumpDownloads(0.002f);
                Native.RunFrame(0.25f);
            }
            Assert.AreEqual(1, completions);
            Assert.AreEqual(1, connection.GetErrorKind());
            Assert.IsNull(connection.GetFinishedWWW());
            Assert.IsTrue(connection.IsFailedAndDone());
            for (int i = 0; i < 500 && server.ClosedByClient == 0; ++i)
            {
                Native.PumpDownloads(0.002f);
                System.Threading.Thread.Sleep(2);
            }
            Assert.AreEqual(1, server.ClosedByClient, "the transfer's socket was closed");
        }

        static byte[] Map(params object[] pairs)
        {
            var stream = new MemoryStream();
            stream.WriteByte((byte)(0x80 | pairs.Length / 2));
            for (int i = 0; i < pairs.Length; i += 2)
            {
                byte[] key = Encoding.UTF8.GetBytes((string)pairs[i]);
                stream.WriteByte((byte)(0xA0 | key.Length));
                stream.Write(key, 0, key.Length);
                if (pairs[i + 1] is int)
                    stream.WriteByte((byte)(int)pairs[i + 1]);
                else
                {
                    var nested = (byte[])pairs[i + 1];
                    stream.Write(nested, 0, nested.Length);
                }
            }
            return stream.ToArray();
        }

        // A map with a header and an array of short texts that takes many frames to decode.
        internal static byte[] LargeBody(int count)
        {
            var stream = new MemoryStream();
            byte[] start = Map(ProtocolKeys.K93, Map(ProtocolKeys.K5, 1));
            stream.WriteByte(0x82);
            stream.Write(start, 1, start.Length - 1);
            stream.WriteByte(0xA4);
            stream.Write(Encoding.ASCII.GetBytes("junk"), 0, 4);
            stream.WriteByte(0xDD);
            stream.Write(new[] { (byte)(count >> 24), (byte)(count >> 16), (byte)(count >> 8), (byte)count }, 0, 4);
            var text = new byte[9];
            text[0] = 0xA8;
            Encoding.ASCII.GetBytes("abcdefgh", 0, 8, text, 1);
            for (int i = 0; i < count; ++i)
                stream.Write(text, 0, text.Length);
            return stream.ToArray();
        }

        [Test]
        public void HeaderFlagsSetTheSystemSwitches()
        {
            byte[] header = Map(ProtocolKeys.K4, 0, ProtocolKeys.K5, 1, ProtocolKeys.K6, 0, ProtocolKeys.K7, 0,
                                ProtocolKeys.K8, 2);
            Answer("/api/Unknown", 200, Map(ProtocolKeys.K93, header));
            GameRoot.System.HeaderSwitchB = true;
            GameRoot.System.HeaderSwitchC = true;
            Send("/api/Unknown", null, true, true);
            RunToCompletion();
            Assert.IsNotNull(connection.decodedRoot);
            Assert.IsTrue(connection.decodedRoot.hasResponse);
            Assert.IsTrue(GameRoot.System.HeaderSwitchA);
            Assert.IsFalse(GameRoot.System.HeaderSwitchB);
            Assert.IsFalse(GameRoot.System.HeaderSwitchC);
        }

        [Test]
        public void AnArrayBodyRecordsErrorFiveNinetyTwoOnce()
        {
            Answer("/api/List", 200, new byte[] { 0x92, 0x01, 0x02 });
            connection.decodedRoot = new ResponseRoot();
            Send("/api/List", null, true, true);
            RunToCompletion();
            Assert.IsNull(connection.decodedRoot);
            Assert.IsTrue(GameRoot.ErrorRecorded);
            StringAssert.Contains("10592", GameRoot.ErrorMessage);
            Assert.IsTrue(connection.IsSucceeded());
        }

        [Test]
        public void BadXmlDecodesToNothing()
        {
            foreach (string body in new[] {
                "<ResponseRoot><hasResponse>tr",
                "<?xml version=\"1.0\"?><!DOCTYPE ResponseRoot [<!ENTITY e SYSTEM \"file:///etc/hostname\">]>" +
                    "<ResponseRoot><hasResponse>&e;</hasResponse></ResponseRoot>" })
            {
                Answer("/api/Xml", 200, Encoding.UTF8.GetBytes(body));
                completions = 0;
                Send("/api/Xml", null, true, false);
                RunToCompletion();
                Assert.IsNull(connection.decodedRoot, body);
                Assert.IsFalse(GameRoot.ErrorRecorded);
                connection.ResetState();
            }
        }

        [Test]
        public void TheConnectionStaysBusyUntilItsCompletionStarts()
        {
            Answer("/api/Busy", 200, LargeBody(200000));
            bool completed = false;
            bool busyInCompletion = true;
            string urlInCompletion = null;
            connection.Request(server.Url("/api/Busy"), null, null, () => {
                completed = true;
                busyInCompletion = connection.IsBusy();
                urlInCompletion = connection.url;
            }, true, true);
            bool triedWhileDecoding = false;
            for (int i = 0; i < 5000 && !completed; ++i)
            {
                Native.PumpDownloads(0.002f);
                Native.RunFrame(0.005f);
                if (!completed && connection.IsDoneAndIdle())
                {
                    Assert.IsTrue(connection.IsBusy(), "busy until the completion starts");
                    connection.Request(server.Url("/other"), null, null, null, false, false);
                    triedWhileDecoding = true;
                    System.Threading.Thread.Sleep(1);
                }
            }
            Assert.IsTrue(completed && triedWhileDecoding);
            Assert.IsFalse(busyInCompletion);
            Assert.AreEqual(server.Url("/api/Busy"), urlInCompletion);
        }
    }
}
