using System.Collections.Generic;
using NUnit.Framework;
using VexilEngine;
using VexilExportTests;

namespace GameEngineTests
{
    // A scene that logs its hooks and the events that reach it.
    public class LoggingScene : Scene
    {
        public readonly List<string> log = new List<string>();

        protected override void OnSceneAwake() { log.Add("awake"); }
        protected override void OnSceneStart() { log.Add("start"); }
        protected override void OnSceneUpdate() { log.Add("update"); DispatchPendingEvents(); }
        protected override void OnSceneEvent(string name, object sender) { log.Add("event " + name); }
        protected override void OnSystemDialogOpened() { log.Add("dialog opened"); }
        protected override void OnDialogClosedByBack() { log.Add("dialog closed"); }
    }

    [TestFixture]
    public class SceneEngineTests
    {
        const float kFrame = 1f / 60f;
        GameObject root;
        GameObject sceneObject;
        GameObject ui;
        LoggingScene scene;
        DialogManager dialog;
        readonly List<string> errors = new List<string>();

        [SetUp]
        public void SetUp()
        {
            Native.UseTestLevels();
            errors.Clear();
            if (!GameRoot.IsInitialized)
            {
                // The application's system texts: empty files (a missing one would be reported as an error).
                ContentsDatabase.ResourceReader = path => EmptyTextFile();
                root = new GameObject("GameRoot");
                root.AddComponent<GameRoot>();
            }
            Application.RegisterLogCallback((condition, stackTrace, type) => {
                if (type != LogType.Log)
                    errors.Add(condition);
            });
            Scene.IsChangingScene = false;
            Scene.ReturnSceneName = null;
            ui = new GameObject("UI");
            dialog = ui.AddComponent<DialogManager>();
            sceneObject = new GameObject("SceneRoot");
            sceneObject.SetActive(false);
            scene = sceneObject.AddComponent<LoggingScene>();
            scene.uiRoot = ui;
            sceneObject.SetActive(true);
        }

        static byte[] EmptyTextFile()
        {
            var stream = new System.IO.MemoryStream();
            new ContentsTypeModel().Serialize(stream, new TextTable());
            return stream.ToArray();
        }

        [TearDown]
        public void TearDown()
        {
            Application.RegisterLogCallback(null);
            if (sceneObject != null)
                Object.DestroyImmediate(sceneObject);
            if (ui != null)
                Object.DestroyImmediate(ui);
        }

        static string Take(List<string> log)
        {
            string text = string.Join(";", log.ToArray());
            log.Clear();
            return text;
        }

        [Test]
        public void AwakeResolvesTheSceneServices()
        {
            Assert.AreSame(scene, Scene.Current);
            Assert.AreSame(dialog, Scene.Dialog);
            Assert.IsNull(Scene.Popup);
            Assert.IsTrue(Scene.HasFocus);
            Native.RunFrame(kFrame);
            StringAssert.StartsWith("awake;start;update", Take(scene.log));
        }

        [Test]
        public void EventsQueueOnceAndWaitWhileADialogShows()
        {
            Native.RunFrame(kFrame);
            var sender = new object();
            Scene.PostEvent("tap", sender, false);
            Scene.PostEvent("tap", sender, true);
            Scene.PostEvent("tap", new object(), false);
            Scene.PostEvent("other", sender, false);
            Assert.AreEqual(3, scene.GetPendingCount());
            dialog.OpenSystemDialog(new NoticeDialogParam());
            scene.log.Clear();
            Native.RunFrame(kFrame);
            scene.DispatchPendingEvents();
            Assert.AreEqual("", Take(scene.log));
            Assert.AreEqual(3, scene.GetPendingCount());
            dialog.CloseSystemDialog();
            Native.RunFrame(kFrame);
            Assert.AreEqual("update;event tap;event tap;event other", Take(scene.log));
            Assert.AreEqual(0, scene.GetPendingCount());
            Assert.IsNull(scene.GetPendingName(0));
        }

        [Test]
        public void FrameStepIsWholeSixtieths()
        {
            Native.RunFrame(0.02f);
            Assert.AreEqual(Scene.StepFor(Time.deltaTime), Scene.FrameStep);
            Assert.AreEqual(0.0, Scene.FrameStep * 60 - System.Math.Round(Scene.FrameStep * 60), 1e-5);
        }

        [Test]
        public void EscapeOpensTheQuitQuestionAndClosesTheDialog()
        {
            Native.RunFrame(kFrame);
            scene.log.Clear();
            Native.SetKey(27, true);
            Native.RunFrame(kFrame);
            Native.SetKey(27, false);
            Native.NextInputFrame();
            Assert.IsTrue(dialog.isShowing);
            Assert.IsInstanceOf<QuestionDialogParam>(dialog.openParameter);
            Assert.AreEqual("dialog opened", Take(scene.log), "no scene update while the dialog shows");
            Native.SetKey(27, true);
            Native.RunFrame(kFrame);
            Native.SetKey(27, false);
            Native.NextInputFrame();
            Assert.IsFalse(dialog.isShowing);
            Assert.AreEqual("dialog closed;update", Take(scene.log));
        }

        void RunUntilLoaded(int level)
        {
            for (int i = 0; i < 200 && Application.loadedLevel != level; ++i)
                Native.RunFrame(kFrame);
        }

        [Test]
        public void ASecondChangeInAFrameIsIgnored()
        {
            Native.RunFrame(kFrame);
            Scene.LoadSceneWithParam("Arrival", "p1", false);
            Scene.LoadSceneWithParam("Start", "p2", true);
            Assert.IsTrue(Scene.IsChangingScene);
            Assert.AreEqual("p1", Scene.SceneParameter);
            Assert.IsNull(Scene.ReturnSceneName);
            RunUntilLoaded(1);
            Assert.AreEqual("Arrival", Application.loadedLevelName);
            CollectionAssert.IsEmpty(errors);
        }

        [Test]
        public void ReturnWithNoneRecordedLoadsTheFirstLevel()
        {
            Native.RunFrame(kFrame);
            Scene.LoadScene("Arrival", false);
            RunUntilLoaded(1);
            Scene.IsChangingScene = false;
            Scene.Current = scene = new GameObject("Second").AddComponent<LoggingScene>();
            sceneObject = scene.gameObject;
            Scene.ReturnScene();
            RunUntilLoaded(0);
            Assert.AreEqual(0, Application.loadedLevel);
            Assert.AreEqual("Arrival", Scene.PreviousSceneName);
        }

        [Test]
        public void ADelayedChangeRefusesOthersMeanwhile()
        {
            Native.RunFrame(kFrame);
            Scene.LoadSceneDelayed("Arrival", 0.5f, true);
            Scene.LoadScene("Start", false);
            for (int i = 0; i < 20; ++i)
                Native.RunFrame(kFrame);
            Assert.AreEqual(0, Application.loadedLevel, "waits for its delay");
            RunUntilLoaded(1);
            Assert.AreEqual("Arrival", Application.loadedLevelName);
            Assert.AreEqual("Arrival", Scene.ReturnSceneName);
        }

        [Test]
        public void AnUnknownLevelLeavesChangesPossible()
        {
            Native.RunFrame(kFrame);
            Scene.LoadScene("Nowhere", false);
            Native.RunFrame(kFrame);
            Assert.IsFalse(Scene.IsChangingScene);
            Assert.AreEqual(1, errors.Count);
            errors.Clear();
            Scene.LoadScene("Arrival", false);
            RunUntilLoaded(1);
            Assert.AreEqual(1, Application.loadedLevel);
        }

        [Test]
        public void ALoadWaitsForTheDialogToClose()
        {
            Native.RunFrame(kFrame);
            dialog.OpenSystemDialog(new NoticeDialogParam());
            Scene.LoadScene("Arrival", false);
            for (int i = 0; i < 10; ++i)
                Native.RunFrame(kFrame);
            Assert.AreEqual(0, Application.loadedLevel);
            dialog.CloseSystemDialog();
            RunUntilLoaded(1);
            Assert.AreEqual(1, Application.loadedLevel);
        }

        [Test]
        public void ASecondRootDestroysItself()
        {
            var second = new GameObject("Second Root");
            second.AddComponent<GameRoot>();
            Native.RunFrame(kFrame);
            Assert.IsTrue(second == null);
            Assert.IsNotNull(GameRoot.System);
        }
    }
}
