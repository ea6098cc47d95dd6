using System;
using System.Collections.Generic;
using System.IO;
using NUnit.Framework;
using VexilEngine;
using VexilExportTests;
using C = ContentsDatabase.Category;

namespace GameEngineTests
{
    // A map manager whose lighting requests wait for the test's answer.
    public class HeldLightingMapManager : MapManager
    {
        public readonly List<string> Requested = new List<string>();
        public Action<CommResult, byte[]> Pending;

        protected override void RequestLighting(string fileName, Action<CommResult, byte[]> done)
        {
            Requested.Add(fileName);
            Pending = done;
        }
    }

    // The map manager on scripted frames: maps from the asset cache (the hero bundle from the local server standing in
    // for a map), its light and ambient before and after the lighting record, unloading, the light turning and the
    // map id conversion.
    [TestFixture]
    public class MapManagerEngineTests
    {
        const int kMapId = 7;
        readonly DownloaderRig rig = new DownloaderRig();
        GameObject owner;
        GameObject parent;
        HeldLightingMapManager maps;

        [SetUp]
        public void SetUp()
        {
            rig.SetUp();
            string hero = rig.ServeHero("maps/");
            ContentsDatabase.RegisterTable(C.Table1, new Table1
            {
                Label = "maps/",
                Rows = new[] {
                    new Table1Record { Value1 = 4, Value2 = 0, Id = kMapId, Name = hero, Value5 = 1 },
                    new Table1Record { Value1 = 4, Value2 = 2, Id = kMapId, Name = hero, Value5 = 1 },
                },
            });
            owner = new GameObject("MapManager");
            maps = owner.AddComponent<HeldLightingMapManager>();
            parent = new GameObject("Field");
            Native.UseRenderSettings();
            RenderSettings.ambientLight = Color.black;
        }

        [TearDown]
        public void TearDown()
        {
            maps.UnloadMap();
            VexilEngine.Object.DestroyImmediate(owner);
            VexilEngine.Object.DestroyImmediate(parent);
            rig.TearDown();
        }

        static byte[] Lighting(ValueSettings record)
        {
            var stream = new MemoryStream();
            new ContentsTypeModel().Serialize(stream, record);
            return stream.ToArray();
        }

        static CommResult Code(int code) { return new CommResult { StatusCode = code, SessionValue = "", Message = "" }; }

        void LoadAndPlace(bool withMode)
        {
            if (withMode)
                maps.LoadMapWithMode(kMapId, true, parent);
            else
                maps.LoadMap(kMapId, parent);
            rig.FramesUntil(() => maps.MapObject != null || rig.Downloader.IsFailed(maps.MapHandle));
            Assert.IsNotNull(maps.MapObject, "the map is placed");
        }

        [Test]
        public void ALoadedMapHasTheDefaultLightUntilItsLightingArrives()
        {
            LoadAndPlace(true);
            Assert.AreEqual(MapManager.ModeMapObjectName, maps.MapObject.name);
            Assert.AreSame(parent.transform, maps.MapObject.transform.parent);
            Light light = maps.MapLight;
            Assert.AreEqual(LightType.Directional, light.type);
            Assert.AreEqual(0.45f, light.intensity, 1e-6f);
            Assert.AreEqual(MapManager.LightNamePrefix + kMapId, light.gameObject.name);
            Assert.AreSame(parent.transform, light.transform.parent);
            Color ambient = RenderSettings.ambientLight;
            Assert.AreEqual(new[] { 0.5f, 0.5f, 0.5f }, new[] { ambient.r, ambient.g, ambient.b });
            CollectionAssert.AreEqual(new[] { "maplight_007.bytes" }, maps.Requested);
            Assert.AreEqual(30f, maps.Area.ModeValue);
            Assert.AreEqual(2, maps.LoadMode);
            Assert.IsNull(maps.MapParent, "the parent is let go once the map is placed");
            Assert.IsFalse(maps.LightingDone);

            maps.Pending(Code(0), Lighting(new ValueSettings {
                Value1 = 0f, Value2 = 90f, Value3 = 0f, Value4 = 0.25f, Value5 = 0.5f, Value6 = 0.75f,
                Value7 = 1f, Value8 = 0.5f, Value9 = 0.25f, Value10 = 0.8f,
            }));
            Assert.IsTrue(maps.LightingDone);
            Assert.IsFalse(maps.LightingFailed);
            ambient = RenderSettings.ambientLight;
            Assert.AreEqual(new[] { 0.25f, 0.5f, 0.75f }, new[] { ambient.r, ambient.g, ambient.b });
            Assert.AreEqual(0.8f, light.intensity, 1e-6f);
            Assert.AreEqual(new[] { 1f, 0.5f, 0.25f }, new[] { light.color.r, light.color.g, light.color.b });
            Assert.AreEqual(1f, light.transform.forward.x, 1e-5f, "turned 90 degrees about the vertical");
            Assert.AreEqual(MapManager.LightNamePrefix + kMapId, light.gameObject.name);
        }

        [Test]
        public void LightingThatFailsOrDoesNotDecodeLeavesTheFallbackLight()
        {
            var random = new System.Random(5);
            var noise = new byte[64];
            random.NextBytes(noise);
            var answers = new[] {
                Tuple.Create(Code(3002), Lighting(new ValueSettings { Value10 = 1f })),
                Tuple.Create(Code(0), noise),
                Tuple.Create(Code(0), (byte[])null),
            };
            foreach (var answer in answers)
            {
                LoadAndPlace(false);
                Assert.AreEqual(MapManager.MapObjectName, maps.MapObject.name);
                Assert.IsNull(maps.Area, "only a mode load measures the area");
                maps.Pending(answer.Item1, answer.Item2);
                Assert.IsTrue(maps.LightingDone);
                Assert.IsTrue(maps.LightingFailed, "code " + answer.Item1.StatusCode);
                Assert.AreEqual(MapManager.FallbackLightNamePrefix + kMapId, maps.MapLight.gameObject.name);
                Assert.AreEqual(0.45f, maps.MapLight.intensity, 1e-6f);
                Assert.AreEqual(0.5f, RenderSettings.ambientLight.g, 1e-6f);
                maps.UnloadMap();
                rig.Frame();
            }
        }

        [Test]
        public void LoadAndUnloadCyclesLeaveNoLightAndNoCacheEntry()
        {
            var lights = new List<GameObject>();
            var placed = new List<GameObject>();
            for (int cycle = 0; cycle < 3; ++cycle)
            {
                LoadAndPlace(cycle % 2 == 0);
                lights.Add(maps.MapLight.gameObject);
                placed.Add(maps.MapObject);
                maps.UnloadMap();
                Assert.IsTrue(maps.MapHandle.IsEmpty());
                rig.Frame();
            }
            rig.Frame();
            foreach (GameObject light in lights)
                Assert.IsTrue(light == null, "the light's object is gone");
            foreach (GameObject map in placed)
                Assert.IsTrue(map == null, "the map is gone");
            Assert.AreEqual(0, rig.Downloader.EntryCount);
            Assert.AreEqual(0, parent.transform.childCount);
        }

        [Test]
        public void UnloadingBeforeAnyLoadAndAMissingMapDoNothing()
        {
            int entries = rig.Downloader.EntryCount;
            maps.UnloadMap();
            Assert.AreEqual(entries, rig.Downloader.EntryCount);
            Assert.AreEqual(310, maps.MapId);

            maps.LoadMap(99, parent);
            for (int i = 0; i < 5; ++i)
                rig.Frame();
            Assert.IsNull(maps.MapObject);
            Assert.IsNull(maps.MapLight);
            Assert.IsEmpty(maps.Requested, "no lighting request");
        }

        [Test]
        public void TheLightTurnsWithItsReference()
        {
            var lightObject = new GameObject("TurnedLight");
            try
            {
                maps.MapLight = lightObject.AddComponent<Light>();
                maps.SavedLightRotation = Quaternion.Euler(0f, 10f, 0f);
                var reference = new GameObject("Reference");
                var cases = new[] { Tuple.Create(0f, 0f), Tuple.Create(90f, 1f), Tuple.Create(-90f, -1f) };
                foreach (var c in cases)
                {
                    lightObject.transform.rotation = Quaternion.identity;
                    reference.transform.rotation = Quaternion.Euler(0f, c.Item1, 0f);
                    maps.TurnLightWith(reference);
                    Vector3 forward = lightObject.transform.forward;
                    Assert.AreEqual(c.Item2, forward.x, 1e-5f, "reference at " + c.Item1);
                    Assert.AreEqual(c.Item2 == 0f ? 1f : 0f, forward.z, 1e-5f, "reference at " + c.Item1);
                }
                VexilEngine.Object.DestroyImmediate(reference);
                maps.TurnLightWith(null);
                Assert.AreEqual(10f, lightObject.transform.rotation.eulerAngles.y, 1e-3f, "the saved rotation");
            }
            finally
            {
                maps.MapLight = null;
                VexilEngine.Object.DestroyImmediate(lightObject);
            }
        }

        [Test]
        public void MapIdsConvertOnlyForTheirMode()
        {
            Assert.AreEqual(210, MapManager.ConvertMapId(210), "the entry is not for the default mode");
            Assert.AreEqual(290, MapManager.ConvertMapIdForMode(210, true, true, true));
            Assert.AreEqual(210, MapManager.ConvertMapIdForMode(210, true, true, false));
            Assert.AreEqual(210, MapManager.ConvertMapIdForMode(210, false, true, true));
            Assert.AreEqual(5, MapManager.ConvertMapIdForMode(5, true, true, true));
            int target;
            Assert.IsTrue(MapManager.FindConvertedMapId(210, 2, out target));
            Assert.AreEqual(290, target);
            Assert.IsFalse(MapManager.FindConvertedMapId(210, 0, out target));
            Assert.IsFalse(MapManager.FindConvertedMapId(210, 3, out target));
        }
    }
}
