using System;
using System.Collections;
using System.Linq;
using NUnit.Framework;
using VexilEngine;
using C = ContentsDatabase.Category;
using DL = ResourceDownloader;

namespace GameEngineTests
{
    // The start sequence's download list over a small table set: where its frames fall, its filters, the lists it
    // hands to the resource downloader, the progress texts and what the completion stores.
    [TestFixture]
    public class TitleDownloadListEngineTests
    {
        readonly DownloaderRig rig = new DownloaderRig();
        GameObject sceneObject;
        GameObject dialogObject;
        GameObject window;
        RigTitleScene scene;
        DialogManager savedDialog;
        string folder;

        [SetUp]
        public void SetUp()
        {
            rig.SetUp();
            GameRoot.System.SystemStorage = new SystemStorageHolder();
            sceneObject = new GameObject("title");
            sceneObject.SetActive(false);
            scene = sceneObject.AddComponent<RigTitleScene>();
            // The progress dialog with its pager.
            dialogObject = new GameObject("dialogs");
            savedDialog = Scene.Dialog;
            Scene.Dialog = dialogObject.AddComponent<DialogManager>();
            window = new GameObject("window");
            var pagerObject = new GameObject("pager");
            pagerObject.transform.parent = window.transform;
            pagerObject.AddComponent<UIPager>();
            Scene.Dialog.currentWindow = window;
            // Fresh folders: the download cache outlives the process.
            folder = "dl" + Guid.NewGuid().ToString("N") + "/";
            RegisterTables();
        }

        [TearDown]
        public void TearDown()
        {
            Scene.Dialog = savedDialog;
            VexilEngine.Object.DestroyImmediate(sceneObject);
            VexilEngine.Object.DestroyImmediate(dialogObject);
            VexilEngine.Object.DestroyImmediate(window);
            rig.TearDown();
        }

        UIPager Pager { get { return window.GetComponentInChildren<UIPager>(); } }

        // 25 records: 5 of category 150, 5 of category 1, 2 in each of tables 2 to 5, 2 of 112, 2 of 113, 1 of 114
        // and 2 of 115.
        void RegisterTables()
        {
            string[] a = TitleDownloadListBuilder.NameListA;
            string[] b = TitleDownloadListBuilder.NameListB;
            ContentsDatabase.RegisterTable(C.Table150, new Table150
            {
                Label = folder,
                Rows = new[] { N150(a[0], 1), N150("other", 2), N150(a[1], 3), N150(a[2], 4), N150("more", 5) },
            });
            ContentsDatabase.RegisterTable(C.Table1, new Table1
            {
                Label = folder,
                Rows = new[] { Map(310, 0), Map(310, 1), Map(200, 0), Map(310, 2), Map(999, 0) },
            });
            string[][] names = { new[] { b[0], "q" }, new[] { b[0], b[1] }, new[] { "r", "s" }, new[] { b[6], "t" } };
            for (int t = 0; t < 4; ++t)
                ContentsDatabase.RegisterTable(C.Table2 + t, new Table2
                {
                    Label = folder,
                    Rows = names[t].Select((n, i) => new Table2Record { Value1 = 2, Id = (uint)(t * 10 + i), Name = n, Value4 = 1 }).ToArray(),
                });
            ContentsDatabase.RegisterTable((C)112, Selected(1, 2));
            ContentsDatabase.RegisterTable((C)113, Selected(3, 4));
            ContentsDatabase.RegisterTable((C)114, Selected(5));
            ContentsDatabase.RegisterTable((C)115, new SelectedTableB
            {
                Label = folder,
                Rows = new[] {
                    new SelectedTableBRecord { Value1 = 3, Id = 7, Name = TitleDownloadListBuilder.NameListC[0], Value4 = 1 },
                    new SelectedTableBRecord { Value1 = 3, Id = 8, Name = "u", Value4 = 1 },
                },
            });
        }

        static Table150Record N150(string name, uint id) { return new Table150Record { Name = name, Id = id, Value3 = 1 }; }

        static Table1Record Map(uint type, int key)
        {
            return new Table1Record { Value1 = 4, Value2 = key, Id = type, Name = "map" + type + "_" + key, Value5 = 1 };
        }

        SelectedTableA Selected(params uint[] ids)
        {
            return new SelectedTableA
            {
                Label = folder,
                Rows = ids.Select(id => new SelectedTableARecord { Value1 = 6, Id = id, Name = "s" + id, Value4 = 1 }).ToArray(),
            };
        }

        // Runs the routine by hand (no frame between its steps); the number of times it yielded.
        static int RunThrough(IEnumerator routine)
        {
            int yields = 0;
            while (routine.MoveNext())
                ++yields;
            return yields;
        }

        [Test]
        public void TheWalkYieldsEveryTenthRecordAndKeepsWhatPassesEachFilter()
        {
            scene.startSteps.serverDataVersion = 9;
            GameRoot.System.SystemStorage.Record.DataVersion = 4;
            scene.partCommitted = true;
            int yields = RunThrough(scene.BuildDownloadListRoutine());
            TitleDownloadListBuilder list = scene.downloadList;
            Assert.AreEqual(25, list.WorkCount);
            // Frames before records 1, 11 and 21 of the whole walk; the others end the steps.
            CollectionAssert.AreEqual(new[] { 1, 5, 10, 11, 12, 14, 16, 18, 18, 21, 23, 25, 25, 25 }, list.YieldedAt);
            Assert.AreEqual(14, yields);

            CollectionAssert.AreEqual(new[] { 1, 6, 7, 9, 15, 19, 20, 21, 0, 26, 10, 12, 13, 14, 40, 41, 42, 24, 25, 35,
                                              36, 37, 39 },
                                      list.AllLists.Select(l => (int)l.Type), "the 23 lists in their places");
            string[] a = TitleDownloadListBuilder.NameListA;
            string[] b = TitleDownloadListBuilder.NameListB;
            CollectionAssert.AreEqual(new[] { a[0], a[1], a[2] },
                                      list.ListOf(40).Infos.Cast<DL.DLInfoType40>().Select(e => e.Key));
            CollectionAssert.AreEqual(new[] { "310:0", "310:1", "310:2" },
                                      list.ListOf(41).Infos.Cast<DL.DLInfoType41>().Select(e => e.Id + ":" + e.Selector),
                                      "only the default map type");
            CollectionAssert.AreEqual(new[] { b[0] + ":0", b[0] + ":1", b[1] + ":1", b[6] + ":3" },
                                      list.ListOf(42).Infos.Cast<DL.DLInfoType42>().Select(e => e.Key + ":" + e.TableSelector),
                                      "once per table, with its number");
            CollectionAssert.AreEqual(new[] { 1, 2 }, list.ListOf(35).Infos.Cast<DL.DLInfoType35>().Select(e => e.Id));
            CollectionAssert.AreEqual(new[] { 3, 4 }, list.ListOf(36).Infos.Cast<DL.DLInfoType36>().Select(e => e.Id));
            Assert.AreEqual(0, list.ListOf(37).Infos.Count, "category 114 is only walked");
            CollectionAssert.AreEqual(new[] { 7 }, list.ListOf(39).Infos.Cast<DL.DLInfoType39>().Select(e => e.Id));
            Assert.AreEqual(15, list.Total);

            // Nothing is served: the first entry fails, and the batch with it.
            rig.FramesUntil(() => rig.Downloader.IsAllDone());
            Assert.IsTrue(rig.Downloader.IsAllFailed());
            Assert.AreEqual(14, scene.startSteps.Requested, "the start sequence goes on");
            Assert.AreEqual(1, scene.downloadProgress.failed);
            Assert.AreEqual("", scene.downloadProgress.text);
            Assert.AreEqual("", Pager.text);
            Assert.AreEqual(4, GameRoot.System.SystemStorage.Record.DataVersion, "an error keeps the stored version");
        }

        [Test]
        public void WithEverythingCachedTheListsStayEmptyAndTheVersionIsStored()
        {
            for (int kind = 0; kind < AssetCache.KindCount; ++kind)
                rig.Downloader.GetKindSetting(kind).SetSource((int)AssetSource.Resources);
            scene.startSteps.serverDataVersion = 9;
            GameRoot.System.SystemStorage.Record.DataVersion = 4;
            scene.partCommitted = true;
            RunThrough(scene.BuildDownloadListRoutine());
            TitleDownloadListBuilder list = scene.downloadList;
            Assert.AreEqual(23, list.AllLists.Count);
            Assert.AreEqual(0, list.Total);
            Assert.IsTrue(list.AllLists.All(l => l.Infos.Count == 0));
            Assert.IsTrue(rig.Downloader.IsAllDone(), "an empty batch ends inside the start");
            Assert.AreEqual(0, scene.downloadProgress.failed);
            Assert.AreEqual(14, scene.startSteps.Requested);
            Assert.AreEqual(9, GameRoot.System.SystemStorage.Record.DataVersion);

            // A start tracker without a server version stores nothing.
            GameRoot.System.SystemStorage.Record.DataVersion = 4;
            scene.startSteps.serverDataVersion = 0;
            scene.partCommitted = true;
            RunThrough(scene.BuildDownloadListRoutine());
            Assert.AreEqual(4, GameRoot.System.SystemStorage.Record.DataVersion);
        }

        [Test]
        public void ProgressCountsEntriesAndShowsATruncatedPercentage()
        {
            var list = new TitleDownloadListBuilder(scene) { Total = 3 };
            var cases = new[] { Tuple.Create("Downloading 0 / 3", 1, "33"), Tuple.Create("Downloading 1 / 3", 2, "66"),
                                Tuple.Create("Downloading 2 / 3", 3, "100") };
            foreach (var c in cases)
            {
                list.OnProgress(new DL.DLInfoType40 { Key = "x" });
                Assert.AreEqual(c.Item1, scene.downloadProgress.text);
                Assert.AreEqual(c.Item2, scene.downloadProgress.downloadedEntries);
                Assert.AreEqual(c.Item2, Pager.current);
                Assert.AreEqual(3, Pager.maximum);
                Assert.AreEqual(TitleDownloadListBuilder.PercentPrefix + c.Item3 + TitleDownloadListBuilder.PercentSuffix,
                                Pager.text);
            }
        }
    }
}
