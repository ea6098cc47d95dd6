using System.Collections.Generic;
using NUnit.Framework;
using VexilEngine;
using VexilExportTests;
using C = ContentsDatabase.Category;

namespace GameEngineTests
{
    // The item icon loader's queue, urgency, generic icons and releases on scripted frames.
    [TestFixture]
    public class ItemIconManagerEngineTests
    {
        GameObject go;
        ResourceDownloader cache;
        ItemIconManager icons;
        List<int> failures;

        [SetUp]
        public void SetUp()
        {
            go = new GameObject("icons");
            cache = go.AddComponent<ResourceDownloader>();
            icons = go.AddComponent<ItemIconManager>();
            GameRoot.Cache = cache;
            GameRoot.BundleLoader = null;
            GameRoot.System = new GlobalSystem("/nonexistent", "/nonexistent");
            GameRoot.ErrorRecorded = false;
            failures = new List<int>();
            GameRoot.FailureObserver = failures.Add;
            ContentsDatabase.ClearTables();
        }

        [TearDown]
        public void TearDown()
        {
            GameRoot.FailureObserver = null;
            GameRoot.ErrorRecorded = false;
            ContentsDatabase.ClearTables();
            VexilEngine.Object.DestroyImmediate(go);
            GameRoot.Cache = null;
        }

        // Table 100 (kind 0 icons) with ids 1 to n, each icon already loaded in the cache under (7, id).
        void LoadedIcons(int n)
        {
            var rows = new Table100Record[n];
            for (int i = 0; i < n; ++i)
            {
                rows[i] = new Table100Record { Value1 = 7, Id = (uint)(i + 1), Name = "icon" + (i + 1), Value4 = 1 };
                var info = new AssetLoadInfo();
                info.Set((int)AssetSource.Resources, "icons/", "icon" + (i + 1), 7, i + 1, 1);
                AssetLoader loader = cache.GetEntry(cache.Load(info).index).loader;
                loader.SetState(AssetLoadState.Loaded);
                loader.SetAsset(new Texture2D(2, 2));
            }
            ContentsDatabase.RegisterTable(C.Table100, new Table100 { Label = "icons/", Rows = rows });
        }

        [Test]
        public void AnUrgentRequestLoadsInTheNextPass()
        {
            LoadedIcons(11);
            icons.RequestIcon(null);
            for (int id = 1; id <= 10; ++id)
                icons.AddIcon(0, id, false, 0, 0);
            icons.AddIcon(0, 11, true, 0, 0);
            icons.AddIcon(0, 11, false, 3, 3);
            Native.RunFrame(0.02f);
            Texture2D urgent = icons.GetIcon(0, 11);
            Assert.IsNotNull(urgent, "the urgent icon came first");
            Assert.IsNull(icons.GetIcon(0, 1));
            Assert.AreNotSame(urgent, icons.GetIcon(0, 11), "every call makes a new copy");
            Native.RunFrame(0.02f);
            Assert.IsNotNull(icons.GetIcon(0, 1), "then the queue in order");
            Assert.AreEqual(9, icons.QueuedCount);

            icons.ReleaseIcon(0, 11);
            Assert.AreEqual(10, icons.RequestCount);
            icons.AddIcon(0, 999, false, 0, 0);
            for (int i = 0; i < 12; ++i)
                Native.RunFrame(0.02f);
            Assert.AreEqual(0, icons.QueuedCount);
            Assert.AreEqual(10, icons.RequestCount, "an item master data does not know was dropped");
            Assert.IsFalse(icons.HasError());

            icons.ClearAll();
            for (int i = 0; i < 3 && !icons.IsCleared(); ++i)
                Native.RunFrame(0.02f);
            Assert.IsTrue(icons.IsCleared());
            Assert.AreEqual(0, icons.RequestCount);
            Assert.AreEqual(1, cache.GetEntry(0).count, "the manager gave back every icon it held");
        }

        [Test]
        public void GenericIconNumbers()
        {
            var table = new[,] { { 1, 1, 4 }, { 1, 15, 18 }, { 1, 16, 24 }, { 1, 17, 25 }, { 1, 18, 0 }, { 5, 1, 20 },
                                 { 5, 4, 23 }, { 5, 5, 0 }, { 6, 1, 1 }, { 6, 4, 2 }, { 6, 6, 3 }, { 2, 1, 0 },
                                 { 9, 1, 0 } };
            for (int i = 0; i < table.GetLength(0); ++i)
                Assert.AreEqual(table[i, 2], ItemIconManager.GetGenericIconNumber(table[i, 0], table[i, 1]),
                                "category " + table[i, 0] + " sub " + table[i, 1]);
        }

        [Test]
        public void KindThreeAlwaysUsesTheGenericIcon()
        {
            ContentsDatabase.RegisterTable((C)115, new SelectedTableB
            {
                Label = "generic/",
                Rows = new[] { new SelectedTableBRecord { Value1 = 9, Id = 24, Name = "g24", Value4 = 1 } },
            });
            AssetHandle handle = icons.StartIconLoad(3, 12345, 9, 16);
            Assert.IsFalse(handle.IsEmpty());
            Assert.AreEqual("g24", cache.GetEntry(handle.index).loader.GetFileName());
            Assert.IsEmpty(failures, "no master-data lookup for the item itself");
            cache.Release(handle);
        }

        [Test]
        public void UnrequestedIconsAndReleasesDuringALoad()
        {
            // No built-in fallback picture in the tests: nothing comes back, and nothing breaks.
            Assert.IsNull(icons.GetIcon(4, 4));
            ContentsDatabase.RegisterTable(C.Table100, new Table100
            {
                Label = "icons/",
                Rows = new[] { new Table100Record { Value1 = 7, Id = 1, Name = "slow", Value4 = 1 } },
            });
            var info = new AssetLoadInfo();
            info.Set((int)AssetSource.Resources, "icons/", "slow", 7, 1, 1);
            AssetLoader loader = cache.GetEntry(cache.Load(info).index).loader;
            // A bundle whose transfer has not ended.
            loader.SetSource(AssetSource.Bundle);
            loader.SetState(AssetLoadState.Loading);
            icons.RequestIcon(null);
            icons.AddIcon(0, 1, false, 0, 0);
            Native.RunFrame(0.02f);
            Assert.AreEqual(2, cache.GetEntry(0).count, "the icon's load is under way");
            icons.ReleaseIcon(0, 1);
            loader.SetState(AssetLoadState.Loaded);
            loader.SetAsset(new Texture2D(2, 2));
            Native.RunFrame(0.02f);
            Assert.AreEqual(1, cache.GetEntry(0).count, "the late handle was given back when its load completed");
            icons.ClearAll();
        }
    }
}
