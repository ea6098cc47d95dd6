using System;
using System.Collections.Generic;
using System.IO;
using VexilEngine;
using VexilExportTests;

namespace GameEngineTests
{
    // A resource downloader with its bundle loader on a game object, answering from a local server, with the game's
    // globals pointed at it; fixtures call SetUp and TearDown from their own.
    public class DownloaderRig
    {
        public LocalHttpServer Server;
        public GameObject Owner;
        public ResourceDownloader Downloader;
        public List<int> Failures;
        string savedContentServer;

        public void SetUp()
        {
            Native.UseTestLevels();
            Server = new LocalHttpServer();
            Owner = new GameObject("downloader");
            GameRoot.BundleLoader = Owner.AddComponent<AssetBundleLoader>();
            Downloader = Owner.AddComponent<ResourceDownloader>();
            Downloader.Init();
            GameRoot.Cache = Downloader;
            GameRoot.System = new GlobalSystem("/nonexistent", "/nonexistent");
            GameRoot.Debug = new GlobalDebug();
            GameRoot.Settings = null;
            GameRoot.ErrorRecorded = false;
            Failures = new List<int>();
            GameRoot.FailureObserver = Failures.Add;
            savedContentServer = ServerUrls.ContentServer;
            ServerUrls.ContentServer = Server.Url("/");
            ContentsDatabase.ClearTables();
        }

        public void TearDown()
        {
            GameRoot.FailureObserver = null;
            GameRoot.ErrorRecorded = false;
            ServerUrls.ContentServer = savedContentServer;
            ContentsDatabase.ClearTables();
            if (Owner != null)
                VexilEngine.Object.DestroyImmediate(Owner);
            GameRoot.BundleLoader = null;
            GameRoot.Cache = null;
            Server.Dispose();
        }

        public void Frame()
        {
            Native.PumpDownloads(0.02f);
            Native.RunFrame(0.01f);
        }

        public void FramesUntil(Func<bool> done, int limit = 3000)
        {
            for (int i = 0; i < limit && !done(); ++i)
            {
                Frame();
                System.Threading.Thread.Sleep(1);
            }
        }

        // Serves the hero bundle under a fresh file name (the download cache outlives the process and keys bundles
        // by name); returns the name.
        public string ServeHero(string folder)
        {
            string file = "hero" + Guid.NewGuid().ToString("N");
            string bundle = Path.Combine(Environment.GetEnvironmentVariable("VEXIL_EXPORT_TEST_LEVELS"), "hero.vexil3d");
            string url = AssetLoader.BuildBundleUrl(folder, file);
            Server.Answer(url.Substring(Server.Url("").Length),
                          new LocalHttpServer.Response { Body = File.ReadAllBytes(bundle) });
            return file;
        }
    }
}
