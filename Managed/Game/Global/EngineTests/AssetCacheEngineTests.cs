using System;
using System.Collections.Generic;
using System.IO;
using NUnit.Framework;
using VexilEngine;
using VexilExportTests;
using C = ContentsDatabase.Category;

namespace GameEngineTests
{
    // The asset cache and its resource downloader on scripted frames, with bundles from a local server.
    [TestFixture]
    public class AssetCacheEngineTests
    {
        readonly DownloaderRig rig = new DownloaderRig();
        ResourceDownloader cache => rig.Downloader;
        LocalHttpServer server => rig.Server;
        List<int> failures => rig.Failures;

        [SetUp]
        public void SetUp()
        {
            rig.SetUp();
        }

        [TearDown]
        public void TearDown() { rig.TearDown(); }

        void Frame() { rig.Frame(); }
        void FramesUntil(Func<bool> done, int limit = 3000) { rig.FramesUntil(done, limit); }
        string ServeHero(string folder) { return rig.ServeHero(folder); }

        static AssetLoadInfo Info(int source, string folder, string file, int key1, int key2)
        {
            var info = new AssetLoadInfo();
            info.Set(source, folder, file, key1, key2, 1);
            return info;
        }

        static AssetLoadInfo Missing(int key2) { return Info((int)AssetSource.Resources, "none/", "x" + key2, 1, key2); }

        [Test]
        public void PositionsAreReusedTrimmedAndShared()
        {
            AssetHandle a = cache.Load(Missing(1));
            AssetHandle b = cache.Load(Missing(2));
            Assert.AreEqual(new[] { 0, 1 }, new[] { a.index, b.index });
            cache.Release(a);
            Assert.IsTrue(a.IsEmpty());
            Assert.IsFalse(cache.IsHandleTaken(a));
            Assert.AreEqual(2, cache.EntryCount, "a middle position stays");
            Assert.IsNull(cache.GetEntry(0));
            AssetHandle c = cache.Load(Missing(3));
            Assert.AreEqual(0, c.index, "the next load takes the empty position");
            cache.Release(b);
            Assert.AreEqual(1, cache.EntryCount, "a trailing position goes");
            cache.Release(c);
            Assert.AreEqual(0, cache.EntryCount);

            AssetHandle first = cache.Load(Info((int)AssetSource.Resources, "one/", "a", 5, 6));
            AssetHandle second = cache.Load(Info((int)AssetSource.Resources, "two/", "b", 5, 6));
            Assert.AreEqual(first.index, second.index, "one entry per key pair");
            Assert.AreEqual(2, cache.GetEntry(first.index).count);
            Assert.AreEqual("one/", cache.GetEntry(first.index).loader.GetFolder(), "the first info's asset");
            cache.Release(first);
            Assert.AreEqual(1, cache.EntryCount);
            cache.Release(second);
            Assert.AreEqual(0, cache.EntryCount);

            var moved = new AssetHandle();
            AssetHandle held = cache.Load(Missing(9));
            held.SetTaken(true);
            AssetCache.MoveHandle(held, moved);
            Assert.IsTrue(held.IsEmpty());
            Assert.AreEqual(0, moved.index);
            Assert.IsTrue(moved.GetTaken());
            Assert.AreEqual(1, cache.GetEntry(0).count);
            cache.Release(moved);
            Assert.IsTrue(cache.Load(null).IsEmpty());

            // Many positions: the store grows, a released middle position is reused, releasing all empties it.
            var many = new List<AssetHandle>();
            for (int i = 0; i < 40; i++)
                many.Add(cache.Load(Missing(100 + i)));
            Assert.AreEqual(40, cache.EntryCount);
            Assert.AreEqual(39, many[39].index);
            cache.Release(many[30]);
            many[30] = cache.Load(Missing(200));
            Assert.AreEqual(30, many[30].index);
            cache.ClearError();
            cache.Update();
            Assert.IsTrue(cache.HasError(), "the missing resources failed");
            Assert.IsTrue(cache.IsFailed(many[39]));
            foreach (AssetHandle h in many)
                cache.Release(h);
            Assert.AreEqual(0, cache.EntryCount);
        }

        [Test]
        public void BuiltInLoadsFinishInsideLoad()
        {
            // A built-in path that holds nothing: finished (and failed) before Load returns.
            AssetHandle h = cache.Load(Missing(1));
            Assert.IsTrue(cache.IsFailed(h));
            Assert.IsFalse(cache.IsLoaded(h));
            Assert.IsFalse(cache.HasError());
            cache.Update();
            Assert.IsTrue(cache.HasError(), "a failed entry sets the error flag every update");
            AssetHandle again = cache.Load(Missing(1));
            Assert.IsFalse(cache.HasError(), "a load clears it");
            Assert.IsTrue(AssetLoader.IsAvailable((int)AssetSource.Resources, "", "", -1, -1, 0));
            cache.Release(h);
            cache.Release(again);

            // A built-in path that holds an asset: loaded before Load returns, with the asset stored under that path.
            Native.UseTestResources();
            AssetHandle found = cache.Load(Info((int)AssetSource.Resources, "tests/", "marker", 1, 2));
            Assert.IsTrue(cache.IsLoaded(found));
            Assert.IsFalse(cache.IsFailed(found));
            Assert.AreEqual("Marker Resource", cache.GetEntry(found.index).loader.GetAsset().name);
            cache.Update();
            Assert.IsTrue(cache.IsLoaded(found), "an update leaves it loaded");
            Assert.IsFalse(cache.HasError());
            cache.Release(found);
        }

        [Test]
        public void BadDescriptionsFailAtOnce()
        {
            var cases = new[]
            {
                Info((int)AssetSource.Bundle, "", "a", 1, 1),
                Info((int)AssetSource.Bundle, "x/", "", 1, 2),
                Info((int)AssetSource.Bundle, "x/", "a", -1, -1),
                Info((int)AssetSource.Bundle, "../x", "a", 1, 3),
                Info((int)AssetSource.Bundle, "x/./y/", "a", 1, 4),
                Info((int)AssetSource.Bundle, "/abs/", "a", 1, 5),
                Info((int)AssetSource.Bundle, "x/", "a?b", 1, 6),
                Info((int)AssetSource.Bundle, "x//y/", "a", 1, 7),
                Info((int)AssetSource.Resources, "x\\y/", "a", 1, 8),
                Info((int)AssetSource.Bundle, null, "a", 1, 9),
            };
            foreach (AssetLoadInfo info in cases)
            {
                AssetHandle h = cache.Load(info);
                Assert.IsTrue(cache.IsFailed(h), info.folder + "|" + info.fileName);
            }
            Assert.AreEqual(0, server.Requests.Count, "no address was built for any of them");
            Assert.IsTrue(AssetLoader.IsSafePath("chara/weapon_1/", true));
            Assert.IsTrue(AssetLoader.IsSafePath("w-01.x", false));
            Assert.IsFalse(AssetLoader.IsSafePath("w/", false));
        }

        [Test]
        public void BundleSuffixFollowsTheEnvironment()
        {
            Assert.AreEqual("_d.v3d", AssetLoader.SuffixFor(0, 8));
            Assert.AreEqual("_c.v3d", AssetLoader.SuffixFor(6, 8));
            Assert.AreEqual("_c.v3d", AssetLoader.SuffixFor(6, 2));
            Assert.AreEqual(".vexil3d", AssetLoader.SuffixFor(9, 8));
            Assert.AreEqual(".vexil3d", AssetLoader.SuffixFor(-1, 8));
            Assert.AreEqual(".vexil3d", AssetLoader.SuffixFor(1, 8));
            Assert.AreEqual("_a.v3d", AssetLoader.SuffixFor(4, 8));
            Assert.AreEqual("_b.v3d", AssetLoader.SuffixFor(0, 1));
            Assert.AreEqual(".vexil3d", AssetLoader.SuffixFor(0, 5));
            Assert.AreEqual(8, (int)Application.platform, "the player reports the device's code");
            GameRoot.Debug.ServerEnvironment = 0;
            StringAssert.EndsWith("/f/n_d.v3d", AssetLoader.BuildBundleUrl("f/", "n"));
            GameRoot.Debug.ServerEnvironment = 6;
            StringAssert.EndsWith("_c.v3d", AssetLoader.BuildBundleUrl("f/", "n"));
            GameRoot.Debug.ServerEnvironment = 9;
            StringAssert.EndsWith("f/n.vexil3d", AssetLoader.BuildBundleUrl("f/", "n"));
        }

        [Test]
        public void BundleLoadsBegunInOneFrameBothFinish()
        {
            string hero = ServeHero("bundles/");
            AssetHandle a = cache.Load(Info((int)AssetSource.Bundle, "bundles/", hero, 1, 1));
            AssetHandle b = cache.Load(Info((int)AssetSource.Bundle, "absent/", "none", 1, 2));
            Assert.IsFalse(cache.IsLoaded(a) || cache.IsFailed(a), "a bundle load is under way");
            FramesUntil(() => (cache.IsLoaded(a) || cache.IsFailed(a)) && (cache.IsLoaded(b) || cache.IsFailed(b)));
            Assert.IsTrue(cache.IsLoaded(a));
            Assert.IsTrue(cache.IsFailed(b), "the queued load got its answer");
            GameObject copy = cache.InstantiateGameObject(a);
            Assert.AreEqual("Hero(Clone)", copy.name);
            Assert.IsTrue(cache.IsHandleTaken(a));
            VexilEngine.Object.DestroyImmediate(copy);
            cache.Release(a);
            cache.Release(b);
            Assert.AreEqual(0, cache.EntryCount);
        }

        [Test]
        public void ReleasingDuringTheTransferDropsTheBundle()
        {
            string hero = ServeHero("bundles/");
            AssetHandle a = cache.Load(Info((int)AssetSource.Bundle, "bundles/", hero, 1, 1));
            cache.Release(a);
            FramesUntil(() => !GameRoot.BundleLoader.IsBusy() && !GameRoot.BundleLoader.isDone, 3000);
            Frame();
            // The same bundle loads again once the abandoned transfer has ended.
            AssetHandle again = cache.Load(Info((int)AssetSource.Bundle, "bundles/", hero, 1, 1));
            FramesUntil(() => cache.IsLoaded(again) || cache.IsFailed(again));
            Assert.IsTrue(cache.IsLoaded(again));
            cache.Release(again);
        }

        [Test]
        public void CatalogueBuildersReportTheirMissingEntries()
        {
            Assert.IsNull(cache.MakeInfoKind12(2, 1, 0));
            Assert.AreEqual(new[] { 174 }, failures.ToArray());
            Assert.IsNull(cache.MakeInfoKind1("k", 4));
            Assert.IsNull(cache.MakeInfoKind8(3), "no table loaded counts as missing");
            Assert.AreEqual(new[] { 174, 164, 168 }, failures.ToArray());
            Assert.IsFalse(cache.IsKind5Table104Available(1));
            Assert.AreEqual(192, failures[failures.Count - 1], "the table tests report their own number too");
            Assert.IsTrue(cache.LoadKind9(1).IsEmpty());

            ContentsDatabase.RegisterTable(C.Table16, new Table16
            {
                Label = "items/",
                Rows = new[] { new Table16Record { Value1 = 8, Id = 3, Name = "sword", Value4 = 7 } },
            });
            AssetLoadInfo info = cache.MakeInfoKind8(3);
            Assert.AreEqual(new object[] { "items/", "sword", 8, 3, 7, 1 },
                            new object[] { info.folder, info.fileName, info.key1, info.key2, info.version, info.source });
            Assert.IsFalse(cache.IsKind8Available(3), "a bundle kind asks the download cache");
            cache.GetKindSetting(8).SetSource((int)AssetSource.Resources);
            Assert.IsTrue(cache.IsKind8Available(3));

            var part = new Table50Record { Value1 = 4, Id = 10, Name = "coat", Text5 = "body/", Value6 = 2 };
            AssetLoadInfo whole = cache.MakeInfoKind19("base/", part, true, 0);
            AssetLoadInfo p0 = cache.MakeInfoKind19("base/", part, false, 0);
            AssetLoadInfo p1 = cache.MakeInfoKind19("base/", part, false, 1);
            Assert.AreEqual(new[] { 10, 11, 12 }, new[] { whole.key2, p0.key2, p1.key2 });
            Assert.AreEqual("base/body/", whole.folder);
            Assert.AreNotEqual(p0.fileName, p1.fileName);

            ContentsDatabase.RegisterTable((C)104, new Table104
            {
                Label = "t104/",
                Rows = new[] { new Table104Record { Value1 = 2, Id = 5, Name = "a", Value4 = 1 } },
            });
            AssetHandle h1 = cache.LoadKind5Table104(5);
            AssetHandle h2 = cache.LoadKind5Table104(5);
            Assert.AreEqual(h1.index, h2.index);
            Assert.AreEqual(2, cache.GetEntry(h1.index).count);
            cache.Release(h1);
            cache.Release(h2);
        }

        [Test]
        public void OverrideLetsTheEnvironmentChooseTheSource()
        {
            var setting = new AssetKindSetting();
            var info = new AssetLoadInfo();
            GameRoot.Debug.ServerEnvironment = 1;
            info.SetFromSetting(setting, "f/", "n", 1, 2, 3);
            Assert.AreEqual((int)AssetSource.Bundle, info.source, "no override allowed");
            setting.SetOverrideAllowed(true);
            var table = new[] { new[] { 1, 0 }, new[] { 2, 1 }, new[] { 7, 1 }, new[] { 8, 1 }, new[] { 0, 1 } };
            setting.SetSource((int)AssetSource.Bundle);
            foreach (int[] row in table)
            {
                GameRoot.Debug.ServerEnvironment = row[0];
                info.SetFromSetting(setting, "f/", "n", 1, 2, 3);
                Assert.AreEqual(row[1], info.source, "environment " + row[0]);
            }
        }
    }
}
