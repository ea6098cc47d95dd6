using System;
using System.Collections.Generic;
using System.IO;
using System.Text;
using NUnit.Framework;
using VexilEngine;
using VexilExportTests;

namespace GameEngineTests
{
    // An install that reports a fixed progress until told otherwise.
    public class ScriptedInstall : CriFsInstallRequest
    {
        public float reported;
        public string reportedError;
        public bool finished;
        public bool stopped;
        public bool disposed;

        public override float progress { get { return reported; } }
        public override string error { get { return reportedError; } }
        public override bool isDone { get { return finished; } }
        public override void Stop() { stopped = true; finished = true; }
        public override void Dispose() { disposed = true; }
    }

    [TestFixture]
    public class AssetBundleLoaderEngineTests
    {
        LocalHttpServer server;
        GameObject go;
        AssetBundleLoader loader;
        int completions;
        double clock;

        [SetUp]
        public void SetUp()
        {
            Native.UseTestLevels();
            server = new LocalHttpServer();
            go = new GameObject("loader");
            loader = go.AddComponent<AssetBundleLoader>();
            completions = 0;
            clock = 0;
            GameRoot.System = new GlobalSystem("/nonexistent", "/nonexistent");
        }

        [TearDown]
        public void TearDown()
        {
            CriFsInstallRequest.Factory = (url, path) => new CriFsWebInstallRequest(url, path);
            if (go != null)
                VexilEngine.Object.DestroyImmediate(go);
            server.Dispose();
        }

        void Frame(float seconds)
        {
            Native.PumpDownloads(0.02f);
            Native.RunFrame(seconds);
            clock += seconds;
        }

        string State()
        {
            return "attempt " + loader.attempt + " trace " + loader.traceCode + " done " + loader.isDone + " www " +
                   (loader.www == null ? "none" : loader.www.isDone + "/" + loader.www.progress + "/" + loader.www.error) +
                   " dt " + Time.deltaTime + " clock " + clock + " requests " + server.Requests.Count;
        }

        void Start(string url)
        {
            loader.Download(url, 1, () => ++completions);
        }

        [Test]
        public void AFailingAddressCompletesOnceAfterFiveTimedAttempts()
        {
            server.Answer("/held.bundle", new LocalHttpServer.Response { Hold = true });
            Start(server.Url("/held.bundle"));
            var starts = new List<double> { 0 };
            int lastAttempt = 0;
            for (int i = 0; i < 2000 && completions == 0; ++i)
            {
                Frame(0.5f);
                if (loader.attempt != lastAttempt && loader.attempt < 5)
                {
                    lastAttempt = loader.attempt;
                    starts.Add(clock);
                }
            }
            Assert.AreEqual(1, completions);
            Assert.AreEqual(5, starts.Count);
            double[] limits = { 30, 45, 60, 60 };
            for (int i = 0; i < 4; ++i)
                Assert.AreEqual(limits[i] + 3, starts[i + 1] - starts[i], 1.01, "attempt " + i);
            Assert.AreEqual(1, loader.GetErrorKind());
            Assert.IsFalse(loader.IsSucceeded());
            Assert.IsNull(loader.GetFinishedWWW());
            Assert.AreEqual(50002, loader.GetTraceCode());
            for (int i = 0; i < 200 && completions < 2; ++i)
                Frame(0.5f);
            Assert.AreEqual(1, completions, "completes once");
        }

        [Test]
        public void ADirectDownloadSucceedsWithTheBundle()
        {
            string bundle = Path.Combine(Environment.GetEnvironmentVariable("VEXIL_EXPORT_TEST_LEVELS"), "hero.vexil3d");
            // A fresh name each run: the download cache outlives the test process.
            string name = "/hero-" + Guid.NewGuid().ToString("N") + ".vexil3d";
            server.Answer(name, new LocalHttpServer.Response { Body = File.ReadAllBytes(bundle) });
            Start(server.Url(name));
            for (int i = 0; i < 2000 && completions == 0; ++i)
            {
                Frame(0.01f);
                System.Threading.Thread.Sleep(2);
            }
            Assert.AreEqual(1, completions, State());
            Assert.IsTrue(loader.IsSucceeded());
            Assert.AreEqual(0, loader.GetErrorKind());
            Assert.AreEqual(460002, loader.GetTraceCode());
            Assert.AreEqual(1, server.Requests.Count);
            WWW www = loader.GetFinishedWWW();
            Assert.IsNotNull(www);
            Assert.AreEqual("Hero", www.assetBundle.mainAsset.name);
            www.assetBundle.Unload(true);
            loader.Reset();
        }

        [Test]
        public void AnErrorTextRetriesWithoutPause()
        {
            Start(server.Url("/missing.bundle"));
            for (int i = 0; i < 2000 && completions == 0; ++i)
            {
                Frame(0.01f);
                System.Threading.Thread.Sleep(2);
            }
            Assert.AreEqual(1, completions, State());
            Assert.Less(clock, 3.0, "no pauses");
            Assert.AreEqual(5000, loader.GetErrorKind());
            Assert.AreEqual(5, server.Requests.Count);
        }

        [Test]
        public void AnAddressThatNamesNoFileFailsUntouched()
        {
            Assert.AreEqual("a.bundle", AssetBundleLoader.LocalName("https://h/contents/a.bundle?v=1"));
            foreach (string url in new[] { "https://h/contents/", "https://h/contents/..", "https://h/contents/.",
                                           "https://h/contents/a%2F..%2Fb", "https://h/contents/x%2e%2e",
                                           "https://h/contents/a\\..\\b" })
            {
                Assert.IsNull(AssetBundleLoader.LocalName(url), url);
                completions = 0;
                Start(url);
                for (int i = 0; i < 100 && completions == 0; ++i)
                    Frame(0.01f);
                Assert.AreEqual(1, completions, url);
                Assert.AreEqual(5000, loader.GetErrorKind(), url);
                Assert.AreEqual(0, loader.GetTraceCode(), url);
                Assert.AreEqual(0, server.Requests.Count);
                loader.Reset();
            }
        }

        List<ScriptedInstall> InstallThrough(float progress)
        {
            var installs = new List<ScriptedInstall>();
            CriFsInstallRequest.Factory = (url, path) => {
                var install = new ScriptedInstall { reported = progress };
                installs.Add(install);
                return install;
            };
            GameRoot.System.UseInstallerDownloads = true;
            Start(ServerUrls.ContentServer + "pack.bundle");
            return installs;
        }

        [Test]
        public void AStalledInstallFailsWithKindOne()
        {
            List<ScriptedInstall> installs = InstallThrough(0.5f);
            for (int i = 0; i < 2000 && completions == 0; ++i)
                Frame(0.5f);
            Assert.AreEqual(1, completions);
            Assert.AreEqual(5, installs.Count);
            Assert.IsTrue(installs.TrueForAll(x => x.stopped && x.disposed));
            Assert.AreEqual(1, loader.GetErrorKind());
            Assert.AreEqual(20021, loader.GetTraceCode());
            Assert.AreEqual(5 * 90.5, clock, 2.0, "each install gives up after 90 s without progress");
        }

        [Test]
        public void ANegativeInstallProgressFailsWithFiveThousand()
        {
            List<ScriptedInstall> installs = InstallThrough(-1f);
            for (int i = 0; i < 100 && completions == 0; ++i)
                Frame(0.5f);
            Assert.AreEqual(1, completions);
            Assert.IsTrue(installs.TrueForAll(x => x.stopped && x.disposed));
            Assert.AreEqual(5000, loader.GetErrorKind());
            Assert.AreEqual(30021, loader.GetTraceCode());
        }

        [Test]
        public void TheInstallerCopiesIntoALocalFileAndRefusesOtherFiles()
        {
            byte[] body = new byte[100000];
            for (int i = 0; i < body.Length; ++i)
                body[i] = (byte)(i * 7);
            server.Answer("/pack.bundle", new LocalHttpServer.Response { Body = body });
            string folder = Application.temporaryCachePath;
            Directory.CreateDirectory(folder);
            string local = Path.Combine(folder, "pack-" + Guid.NewGuid().ToString("N") + ".bundle");
            try
            {
                using (CriFsInstallRequest request = CriFsInstallRequest.Install(server.Url("/pack.bundle"), local))
                {
                    for (int i = 0; i < 1000 && !request.isDone; ++i)
                        System.Threading.Thread.Sleep(5);
                    Assert.IsTrue(request.isDone);
                    Assert.IsNull(request.error);
                    Assert.AreEqual(1f, request.progress);
                }
                CollectionAssert.AreEqual(body, File.ReadAllBytes(local));
                using (CriFsInstallRequest request = CriFsInstallRequest.Install("file:///etc/hostname", local + "2"))
                {
                    Assert.IsTrue(request.isDone);
                    Assert.AreEqual("refused address", request.error);
                }
                Assert.IsFalse(File.Exists(local + "2"));
            }
            finally
            {
                File.Delete(local);
            }
        }

        [Test]
        public void AnInstalledDownloadSucceedsFromTheLocalCopy()
        {
            string bundle = Path.Combine(Environment.GetEnvironmentVariable("VEXIL_EXPORT_TEST_LEVELS"), "hero.vexil3d");
            string name = "hero-" + Guid.NewGuid().ToString("N") + ".vexil3d";
            server.Answer("/contents/" + name, new LocalHttpServer.Response { Body = File.ReadAllBytes(bundle) });
            string content = ServerUrls.ContentServer;
            ServerUrls.ContentServer = server.Url("/contents/");
            try
            {
                GameRoot.System.UseInstallerDownloads = true;
                Start(ServerUrls.ContentServer + name);
                for (int i = 0; i < 2000 && completions == 0; ++i)
                {
                    Frame(0.01f);
                    System.Threading.Thread.Sleep(2);
                }
                Assert.AreEqual(1, completions, State());
                Assert.IsTrue(loader.IsSucceeded());
                Assert.AreEqual(460021, loader.GetTraceCode());
                Assert.AreEqual(1, server.Requests.Count);
                Assert.AreEqual("Hero", loader.GetFinishedWWW().assetBundle.mainAsset.name);
                Assert.IsFalse(File.Exists(Path.Combine(Application.temporaryCachePath, name)), "the copy is removed");
                loader.GetFinishedWWW().assetBundle.Unload(true);
                loader.Reset();
            }
            finally
            {
                ServerUrls.ContentServer = content;
            }
        }

        [Test]
        public void ErrorKinds()
        {
            Assert.AreEqual(5000, AssetBundleLoader.ErrorKindOf(null));
            Assert.AreEqual(2, AssetBundleLoader.ErrorKindOf(AssetBundleLoader.ClassifiedErrorText));
            Assert.AreEqual(5000, AssetBundleLoader.ErrorKindOf("other"));
        }
    }
}
