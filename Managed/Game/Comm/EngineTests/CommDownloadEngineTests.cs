using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Text;
using NUnit.Framework;
using VexilEngine;
using VexilExportTests;

namespace GameEngineTests
{
    // Content downloads, their caches and local data, and the untyped post, against the local game server.
    [TestFixture]
    public class CommDownloadEngineTests
    {
        LocalGameServer server;
        GameObject go;
        RecordingComm comm;
        int logStart;

        [SetUp]
        public void SetUp()
        {
            server = LocalGameServer.Shared;
            ServerUrls.ServerA = server.BaseUrl + ServerUrls.SuffixA;
            ServerUrls.ServerB = server.BaseUrl + ServerUrls.SuffixB;
            ServerUrls.ContentServer = server.BaseUrl + ServerUrls.SuffixContent;
            go = new GameObject("comm");
            comm = go.AddComponent<RecordingComm>();
            GameRoot.System = new GlobalSystem("/nonexistent", "/nonexistent");
            GameRoot.Debug = new GlobalDebug { ServerEnvironment = 1 };
            GameRoot.ErrorRecorded = false;
            logStart = server.Log().Count;
        }

        [TearDown]
        public void TearDown()
        {
            if (go != null)
                VexilEngine.Object.DestroyImmediate(go);
        }

        int Requests() { return server.Log().Count - logStart; }

        void RunCalls(int count, int maxFrames = 4000)
        {
            for (int i = 0; i < maxFrames && comm.Calls.Count < count; ++i)
            {
                Native.PumpDownloads(0.002f);
                ++comm.Frame;
                Native.RunFrame(0.02f);
                if (comm.isDone)
                    System.Threading.Thread.Sleep(1);
            }
            Assert.AreEqual(count, comm.Calls.Count, "callbacks");
        }

        [Test]
        public void NumbersParseOrFailWithZero()
        {
            var cases = new[] { Tuple.Create("42", 0, 42), Tuple.Create(" -7\n", 0, -7), Tuple.Create("4x", 3000, 0),
                                Tuple.Create("99999999999", 3000, 0) };
            foreach (var c in cases)
            {
                server.WriteContent("android/" + ProtocolRequest.ContentNumber, Encoding.UTF8.GetBytes(c.Item1));
                int before = comm.Calls.Count;
                comm.GetNumber();
                RunCalls(before + 1);
                Assert.AreEqual(c.Item2, comm.Calls[before].Result.StatusCode, c.Item1);
                Assert.AreEqual(c.Item3, comm.Calls[before].Value, c.Item1);
                Assert.IsNull(comm.Calls[before].Result.Message, "no message");
            }
        }

        [Test]
        public void FigureFilesComeOnceFromTheServerThenFromTheCacheOneFrameLater()
        {
            byte[] bytes = { 1, 2, 3 };
            server.WriteContent(ProtocolRequest.ContentFiles + "fig.bin", bytes);
            comm.DownloadFigureData("fig.bin");
            RunCalls(1);
            CollectionAssert.AreEqual(bytes, (byte[])comm.Calls[0].Value);
            Assert.AreEqual(1, Requests());
            int called = comm.Frame;
            comm.DownloadFigureData("fig.bin");
            Assert.AreEqual(1, comm.Calls.Count, "not within the step that found the cached file");
            RunCalls(2);
            Assert.AreEqual(called + 1, comm.Calls[1].Frame, "delivered one frame step later");
            Assert.AreEqual(0, comm.Calls[1].Result.StatusCode);
            CollectionAssert.AreEqual(bytes, (byte[])comm.Calls[1].Value);
            Assert.AreEqual(1, Requests(), "no second request");

            comm.DownloadSystemFile("fig.bin");
            RunCalls(3);
            Assert.AreEqual("OnDownloadSystemFile", comm.Calls[2].Name);
            Assert.AreEqual(2, Requests(), "system files keep their own cache");
            Assert.IsTrue(GameRoot.System.SystemFiles.ContainsKey("fig.bin"));
        }

        [Test]
        public void AFailedSettingsDownloadLeavesTheCacheEmpty()
        {
            comm.DownloadCharacterSettings();
            RunCalls(1);
            Assert.AreEqual(3002, comm.Calls[0].Result.StatusCode, "missing file");
            Assert.IsNull(GameRoot.System.CharacterSettings);
            server.WriteContent(ProtocolRequest.ContentSettings, new byte[] { 9 });
            comm.DownloadCharacterSettings();
            RunCalls(2);
            Assert.AreEqual(0, comm.Calls[1].Result.StatusCode);
            CollectionAssert.AreEqual(new byte[] { 9 }, GameRoot.System.CharacterSettings);
        }

        [Test]
        public void BytesUseTheLongTimeLimitOnlyWhileTheyRun()
        {
            server.WriteContent(ProtocolRequest.ContentBytes + "part1", new byte[] { 5, 6 });
            comm.GetBytes("part1");
            for (int i = 0; i < 100 && !comm.IsBusy(); ++i)
                Native.RunFrame(0.02f);
            Assert.AreEqual(150f, comm.GetTimeout());
            RunCalls(1);
            CollectionAssert.AreEqual(new byte[] { 5, 6 }, (byte[])comm.Calls[0].Value);
            Assert.AreEqual(comm.timeoutTable[0], comm.GetTimeout(), "the table applies again");
            Assert.AreEqual("/contents/" + ProtocolRequest.ContentBytes + "part1", server.Log().Last().Path);
        }

        [Test]
        public void TextAndTheUntypedPost()
        {
            server.WriteContent(ProtocolRequest.ContentText, Encoding.UTF8.GetBytes("notice"));
            comm.GetText();
            comm.PostUntyped(new CommResult { StatusCode = 17 });
            RunCalls(2);
            Assert.AreEqual("notice", comm.Calls[0].Value);
            Assert.AreEqual(0, comm.Calls[0].Result.StatusCode);
            Assert.AreEqual(17, comm.Calls[1].Result.StatusCode);
            Assert.IsNull(comm.Calls[1].Result.Message);
            Assert.AreEqual("", comm.Calls[1].Value);
            LocalGameServer.Entry post = server.Log().Last();
            Assert.AreEqual(RequestKeys.ClientText2 + "=" + ProtocolRequest.FixedText, post.FieldText());
        }

        [Test]
        public void EnvironmentTwoReadsLocalFiles()
        {
            string folder = Application.dataPath + ProtocolRequest.ContentLocalSuffix + ProtocolRequest.ContentFiles;
            Directory.CreateDirectory(folder);
            try
            {
                File.WriteAllBytes(folder + "local.bin", new byte[] { 4, 2 });
                GameRoot.Debug.ServerEnvironment = 2;
                comm.DownloadFigureData("local.bin");
                RunCalls(1);
                Assert.AreEqual(0, comm.Calls[0].Result.StatusCode);
                CollectionAssert.AreEqual(new byte[] { 4, 2 }, (byte[])comm.Calls[0].Value);
                Assert.AreEqual(0, Requests(), "nothing asked of the server");
            }
            finally
            {
                Directory.Delete(Application.dataPath + ProtocolRequest.ContentLocalSuffix, true);
            }
        }
    }
}
