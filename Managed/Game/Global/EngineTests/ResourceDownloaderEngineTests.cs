using System;
using System.Collections.Generic;
using System.IO;
using NUnit.Framework;
using VexilEngine;
using VexilExportTests;
using C = ContentsDatabase.Category;
using RD = ResourceDownloader;

namespace GameEngineTests
{
    // Download batches on scripted frames: skipping, loading, failing and cancelling, with their flags and callbacks.
    [TestFixture]
    public class ResourceDownloaderEngineTests
    {
        readonly DownloaderRig rig = new DownloaderRig();
        ResourceDownloader downloader => rig.Downloader;
        LocalHttpServer server => rig.Server;
        List<int> failures => rig.Failures;
        int ends;
        List<RD.DLInfo> items;

        [SetUp]
        public void SetUp()
        {
            rig.SetUp();
            ends = 0;
            items = new List<RD.DLInfo>();
        }

        [TearDown]
        public void TearDown() { rig.TearDown(); }

        void FramesUntil(Func<bool> done, int limit = 3000) { rig.FramesUntil(done, limit); }
        string ServeHero(string folder) { return rig.ServeHero(folder); }

        static RD.DLInfoList List(RD.DLType type, params RD.DLInfo[] infos)
        {
            var list = new RD.DLInfoList { Type = type };
            list.Infos.AddRange(infos);
            return list;
        }

        void Start(params RD.DLInfoList[] lists)
        {
            downloader.DownloadAll(new List<RD.DLInfoList>(lists), () => ++ends, items.Add);
        }

        // Table 16 (kind 8) under a folder, one record per (id, name).
        static void Kind8Table(string folder, params object[] idAndName)
        {
            var rows = new List<Table16Record>();
            for (int i = 0; i < idAndName.Length; i += 2)
                rows.Add(new Table16Record { Value1 = 8, Id = (uint)(int)idAndName[i], Name = (string)idAndName[i + 1], Value4 = 1 });
            ContentsDatabase.RegisterTable(C.Table16, new Table16 { Label = folder, Rows = rows.ToArray() });
        }

        [Test]
        public void ABatchOfAvailableEntriesEndsInsideDownloadAll()
        {
            Kind8Table("items/", 1, "a", 2, "b");
            downloader.GetKindSetting(8).SetSource((int)AssetSource.Resources);
            Start(List(RD.DLType.None, new RD.DLInfoType8 { Id = 5 }),
                  List(RD.DLType.Type8, new RD.DLInfoType8 { Id = 1 }, new RD.DLInfoType8 { Id = 2 }));
            Assert.AreEqual(1, ends, "the end came before DownloadAll returned");
            Assert.AreEqual(new[] { 1, 0, 0, 3 },
                            new[] { downloader.AllDone, downloader.AllFailed, downloader.LoadedCount, downloader.TotalCount });
            Assert.AreEqual(0, items.Count);
            Start();
            Assert.AreEqual(2, ends, "an empty batch ends at once");
        }

        [Test]
        public void AFailureStopsTheBatchBeforeLaterLists()
        {
            Kind8Table("items/", 1, "a");
            Start(List(RD.DLType.Type8, new RD.DLInfoType8 { Id = 99 }),
                  List(RD.DLType.Type7, new RD.DLInfoType7 { Id = 5 }));
            FramesUntil(() => ends > 0);
            for (int i = 0; i < 5; ++i)
                Native.RunFrame(0.01f);
            Assert.AreEqual(1, ends);
            Assert.AreEqual(new[] { 1, 1, 0 }, new[] { downloader.AllDone, downloader.AllFailed, downloader.Canceled });
            Assert.Contains(168, failures);
            Assert.IsFalse(failures.Contains(169), "the second list was never tried");
            Assert.AreEqual(0, items.Count);
        }

        [Test]
        public void BadEntriesFailTheBatchOnce()
        {
            Kind8Table("../x/", 1, "a");
            ContentsDatabase.RegisterTable(C.Table17, new Table17
            {
                Label = "ok/",
                Rows = new[] { new Table17Record { Value1 = 9, Id = 1, Name = "a?b", Value4 = 1 },
                               new Table17Record { Value1 = 9, Id = 2, Name = "absent", Value4 = 1 } },
            });
            foreach (RD.DLInfoList list in new[] { List(RD.DLType.Type8, new RD.DLInfoType8 { Id = 1 }),
                                                   List(RD.DLType.Type7, new RD.DLInfoType7 { Id = 1 }),
                                                   List(RD.DLType.Type7, new RD.DLInfoType7 { Id = 2 }),
                                                   List(RD.DLType.Type7, new RD.DLInfoType8 { Id = 1 }) })
            {
                int before = ends;
                Start(list);
                FramesUntil(() => ends > before);
                Native.RunFrame(0.01f);
                Assert.AreEqual(before + 1, ends, "one end per batch");
                Assert.AreEqual(1, downloader.AllFailed);
                Assert.AreEqual(0, downloader.EntryCount, "the failed handle was released");
            }
            Assert.AreEqual(0, items.Count);
        }

        [Test]
        public void ACancelDuringALoadEndsAfterThatEntry()
        {
            string hero = ServeHero("items/");
            Kind8Table("items/", 3, hero, 4, "other");
            Start(List(RD.DLType.Type8, new RD.DLInfoType8 { Id = 3 }, new RD.DLInfoType8 { Id = 4 }),
                  List(RD.DLType.Type8, new RD.DLInfoType8 { Id = 4 }));
            Assert.AreEqual(0, ends);
            downloader.SetCancel(true);
            FramesUntil(() => ends > 0);
            Assert.AreEqual(1, ends);
            Assert.AreEqual(1, items.Count, "the loading entry was still reported; requests " +
                            string.Join(" ", server.Requests.ConvertAll(r => r.Path)) + " loaded " + downloader.LoadedCount +
                            " failed " + downloader.AllFailed + " canceled " + downloader.Canceled);
            Assert.AreEqual(RD.DLType.Type8, items[0].Type);
            Assert.AreEqual(new[] { 1, 1, 1, 1, 3 },
                            new[] { downloader.AllDone, downloader.AllFailed, downloader.Canceled, downloader.LoadedCount,
                                    downloader.TotalCount });
            Assert.AreEqual(1, server.Requests.Count, "the next entry was not tried");
            Assert.AreEqual(0, downloader.EntryCount);
            Assert.IsNotNull(downloader.MakeType8Info(4));
        }

        [Test]
        public void BuildersLeaveOutWhatIsAvailable()
        {
            ContentsDatabase.RegisterTable(C.Table0, new Table0
            {
                Label = "zero/",
                Rows = new[] { new Table0Record { Value1 = 1, Id = 7, Value3 = 1, Name = "a", Value5 = 1 },
                               new Table0Record { Value1 = 1, Id = 7, Value3 = 2, Name = "b", Value5 = 1 },
                               new Table0Record { Value1 = 1, Id = 8, Value3 = 1, Name = "c", Value5 = 1 } },
            });
            List<RD.DLInfo> found = downloader.CollectType0Infos(7);
            Assert.AreEqual(2, found.Count);
            var second = (RD.DLInfoType0)found[1];
            Assert.AreEqual(new[] { 7, 2 }, new[] { second.Id, second.Number });
            Assert.IsNull(downloader.CollectType0Infos(-7));
            downloader.GetKindSetting(4).SetSource((int)AssetSource.Resources);
            Assert.IsNull(downloader.CollectType0Infos(7), "all available gives null, not an empty list");

            Assert.IsNotNull(downloader.MakeType7Info(1), "a missing entry counts as not available");
            Assert.AreEqual(169, failures[0]);
            Assert.IsNull(downloader.MakeType10Info(2), "a weapon type without entries gives nothing");

            var flags = new[] { true, false, true };
            ContentsDatabase.RegisterTable(C.Table56, new Table56
            {
                Label = "parts/",
                Rows = new[] { new Table50Record { Value1 = 3, Id = 4, Value3 = flags, Name = "coat", Text5 = "c/", Value6 = 1 },
                               new Table50Record { Value1 = 3, Id = 4, Value3 = flags, Name = "", Text5 = "c/", Value6 = 1 } },
            });
            List<RD.DLInfo> parts = downloader.CollectType21Infos(4);
            Assert.AreEqual(3, parts.Count, "the whole object, then parts 0 and 2; the nameless record gives nothing");
            var p = (RD.DLInfoVariant)parts[2];
            Assert.AreEqual(new[] { 0, 2 }, new[] { (int)p.Whole, p.PartNumber });
            Assert.AreEqual(1, ((RD.DLInfoVariant)parts[0]).Whole);
            Assert.IsNull(downloader.CollectType21Infos(-1));
        }
    }
}
