using System;
using System.Collections.Generic;
using System.IO;
using NUnit.Framework;
using VexilEngine;
using VexilExportTests;

namespace GameEngineTests
{
    // The stand-in title level the data builder makes from the title's names: every name the code asks for exists
    // in it, the scene's references are bound, and the opening runs on it.
    [TestFixture]
    public class TitleLevelEngineTests
    {
        const float kFrame = 1f / 60f;
        static GameObject s_Level;
        GameObject instance;

        static GameObject StandInLevel()
        {
            if (s_Level == null)
            {
                string file = Path.Combine(Environment.GetEnvironmentVariable("VEXIL_EXPORT_TEST_LEVELS"),
                                           "titlelevel.vexil3d");
                AssetBundleCreateRequest request = AssetBundle.CreateFromMemory(File.ReadAllBytes(file));
                var clock = System.Diagnostics.Stopwatch.StartNew();
                while (!request.isDone && clock.Elapsed.TotalSeconds < 30)
                {
                    Native.RunFrame(kFrame);
                    System.Threading.Thread.Sleep(2);
                }
                Assert.IsTrue(request.isDone, "the title level's bundle loads");
                s_Level = request.assetBundle.mainAsset as GameObject;
                Assert.IsNotNull(s_Level, "the bundle's main asset is the title's root");
            }
            return s_Level;
        }

        [SetUp]
        public void SetUp()
        {
            Native.UseTestLevels();
            if (!GameRoot.IsInitialized)
            {
                ContentsDatabase.ResourceReader = path => {
                    var stream = new MemoryStream();
                    new ContentsTypeModel().Serialize(stream, new TextTable());
                    return stream.ToArray();
                };
                new GameObject("GameRoot").AddComponent<GameRoot>();
            }
            GameRoot.Comm = null;
            GameRoot.ErrorRecorded = false;
            Scene.PreviousSceneName = TitleNames.BootScene;
        }

        [TearDown]
        public void TearDown()
        {
            if (instance != null)
                VexilEngine.Object.DestroyImmediate(instance);
        }

        static void Collect(Transform node, HashSet<string> names)
        {
            names.Add(node.gameObject.name);
            for (int i = 0; i < node.childCount; ++i)
                Collect(node.GetChild(i), names);
        }

        [Test]
        public void EveryNameTheTitleAsksForIsInTheLevel()
        {
            var names = new HashSet<string>();
            Collect(StandInLevel().transform, names);
            var missing = new List<string>();
            foreach (string name in TitleNames.LevelObjects)
                if (!names.Contains(name))
                    missing.Add(name);
            CollectionAssert.IsEmpty(missing, "names missing from the title level");
        }

        [Test]
        public void TheLevelsTitleSceneIsBoundAndItsOpeningRuns()
        {
            instance = (GameObject)VexilEngine.Object.Instantiate(StandInLevel());
            var scene = instance.GetComponent<TitleScene>();
            Assert.IsNotNull(scene);
            Assert.IsNotNull(scene.menuRoot);
            Assert.IsNotNull(scene.ui.secondGroup);
            Assert.AreEqual(2, scene.ui.menuPanels.Length);
            Assert.AreEqual(1, scene.intro.motions.Count);
            Assert.IsNotNull(OfferWallHandler.GetInstance(), "the OfferWall object");
            Assert.AreEqual(TitleScene.StateCount, scene.stateMachine.enterCallbacks.Count, "17 states registered");
            Native.RunFrame(kFrame);
            Assert.AreEqual(TitleScene.Initialize, scene.CurrentState);
            Assert.IsFalse(scene.menuRoot.activeSelf, "the menu is hidden at start");
            for (int i = 0; i < 200 && scene.intro.phase != 2; ++i)
                Native.RunFrame(kFrame);
            Assert.AreEqual(2, scene.intro.phase);
            Assert.IsTrue(scene.intro.touchPrompt.activeSelf);
            Scene.PostEvent(TitleNames.StartArea, null, false);
            for (int i = 0; i < 200 && scene.CurrentState == TitleScene.Initialize; ++i)
                Native.RunFrame(kFrame);
            Assert.AreEqual(TitleScene.StartSequence, scene.CurrentState, "the touch starts the start sequence");
        }
    }
}
