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
    // The title with its dialogs and scene changes recorded: a dialog stays open until the test presses its button.
    public class RigTitleScene : TitleScene
    {
        public readonly List<DialogParam> Dialogs = new List<DialogParam>();
        public DialogParam OpenParam;
        public int Reloads;
        public string Creation;
        public int Lobbies;

        protected override void OpenDialog(DialogParam param)
        {
            Dialogs.Add(param);
            OpenParam = param;
            if (param.onOpened != null)
                param.onOpened();
        }

        protected override void CloseDialog() { OpenParam = null; }
        protected override bool DialogReady { get { return OpenParam == null; } }
        public override void ReturnToTitle() { ++Reloads; }
        public override void GoToLobby() { ++Lobbies; }

        public override void OpenCharacterCreation(bool newPlayer)
        {
            Creation = newPlayer ? TitleNames.CharaCreateNew : TitleNames.CharaCreateAgain;
        }

        public void Press()
        {
            DialogParam param = OpenParam;
            Assert.IsNotNull(param, "a dialog is open");
            OpenParam = null;
            if (param.onClosed != null)
                param.onClosed();
        }
    }

    // The title scene from its first frame against the local game server: the opening, the start sequence with the
    // master data, the device check, and the menus that follow; its faults and bad answers.
    [TestFixture]
    public partial class TitleSceneEngineTests
    {
        const float kFrame = 1f / 60f;
        const string kNotice = "https://notice.vexil.invalid/news";
        static int s_Device;

        LocalGameServer server;
        GameObject sceneObject;
        GameObject handlerObject;
        GameObject indicator;
        readonly List<GameObject> made = new List<GameObject>();
        RigTitleScene scene;
        SpyHandler handler;
        int logStart;
        DateTime clock;
        readonly List<string> opened = new List<string>();

        [SetUp]
        public void SetUp()
        {
            Native.UseTestLevels();
            if (!GameRoot.IsInitialized)
            {
                ContentsDatabase.ResourceReader = path => Serialize(new TextTable());
                new GameObject("GameRoot").AddComponent<GameRoot>();
            }
            server = LocalGameServer.Shared;
            ServerUrls.ServiceStateServer = server.BaseUrl + "/state/";
            ServerUrls.ServerA = "https://unset.vexil.invalid/account/";
            ServerUrls.ServerB = "https://unset.vexil.invalid/game/";
            ServerUrls.ContentServer = "https://unset.vexil.invalid/contents/";
            GameRoot.Debug = new GlobalDebug { ServerEnvironment = 1 };
            GameRoot.ErrorRecorded = false;
            GameRoot.Title = new GlobalTitle();
            GameRoot.System.InstallId = "title-device-" + (++s_Device) + "-" + Guid.NewGuid().ToString("N");
            GameRoot.System.SystemStorage.Reset();
            GameRoot.System.SystemStorage.Save();
            ContentStampHolder.Delete();
            ContentsDatabase.ResetForTests();
            Scene.PreviousSceneName = TitleNames.BootScene;
            Scene.IsChangingScene = false;
            clock = new DateTime(2026, 1, 1, 12, 0, 0);
            TitleScene.Now = () => clock;
            opened.Clear();
            CommHandler.OpenAddress = url => opened.Add(url);
            CommHandler.RunningPlatform = () => 8;
            CommHandler.QuitApplication = () => { };
            WriteSettings(true, true, null);
            WriteDevice(true);
            server.WriteContent("text/notice.txt", Encoding.UTF8.GetBytes("7"));
            server.WriteContent("android/number.txt", Encoding.UTF8.GetBytes("5"));
            server.WriteContent("bytes/" + TitleScene.PartName(0), Package());
            logStart = server.Log().Count;
        }

        [TearDown]
        public void TearDown()
        {
            DestroyScene();
            foreach (GameObject go in made)
                if (go != null)
                    VexilEngine.Object.DestroyImmediate(go);
            made.Clear();
            GameRoot.Comm = null;
            TitleScene.Now = () => DateTime.Now;
        }

        void DestroyScene()
        {
            if (sceneObject != null)
                VexilEngine.Object.DestroyImmediate(sceneObject);
            if (handlerObject != null)
                VexilEngine.Object.DestroyImmediate(handlerObject);
            if (indicator != null)
                VexilEngine.Object.DestroyImmediate(indicator);
        }

        static byte[] Serialize(object record)
        {
            var stream = new MemoryStream();
            new ContentsTypeModel().Serialize(stream, record);
            return stream.ToArray();
        }

        // The master data: a text table with the title's notice texts.
        static byte[] Package()
        {
            var table = new TextTable {
                Rows = new[] {
                    new TextRecord { Key = new NameKey { Value = TitleNames.NoticePrefix + "1" }, Text = "Welcome" },
                    new TextRecord { Key = new NameKey { Value = TitleNames.NoticePrefixVariant + "1" }, Text = "Short" },
                },
            };
            return Serialize(new MasterDataPackage {
                Entries = new[] {
                    new PackageEntry { Category = 2000, TypeIndex = ContentsDatabase.GetTypeIndex(typeof(TextTable)),
                                       Data = Serialize(table) },
                },
            });
        }

        void WriteSettings(bool open, bool flag2, string gameBase)
        {
            string text = "{\"open\": " + (open ? "true" : "false") + ", \"flag2\": " + (flag2 ? "true" : "false") +
                          (gameBase != null ? ", \"gameServerBase\": \"" + gameBase + "\"" : "") + "}";
            server.WriteContent("service.json", Encoding.UTF8.GetBytes(text));
        }

        void WriteDevice(bool title)
        {
            server.WriteContent("device.json", Encoding.UTF8.GetBytes(
                "{\"title\": " + (title ? "true" : "false") + ", \"notice\": \"" + kNotice + "\"}"));
        }

        GameObject Panel(string name)
        {
            var go = new GameObject(name);
            var animator = go.AddComponent<MotionAnimator>();
            animator.motions.Add(new CMotion.MotionSet());
            animator.motions.Add(new CMotion.MotionSet());
            go.SetActive(false);
            made.Add(go);
            return go;
        }

        // A title scene as the level holds it, started on the next frame.
        void StartScene()
        {
            handlerObject = new GameObject("CommHandler");
            indicator = new GameObject("indicator");
            handler = handlerObject.AddComponent<SpyHandler>();
            handler.ConnectingIndicator = indicator;
            GameRoot.Comm = handler;
            sceneObject = new GameObject(TitleNames.SceneObject);
            sceneObject.SetActive(false);
            scene = sceneObject.AddComponent<RigTitleScene>();
            scene.menuRoot = Panel(TitleNames.MenuRoot);
            scene.subMenuRoot = Panel(TitleNames.SubMenuRoot);
            scene.intro.touchPrompt = Panel(TitleNames.TouchPrompt);
            scene.ui.firstGroup = Panel(TitleNames.FirstGroup);
            scene.ui.secondGroup = Panel(TitleNames.SecondGroup);
            scene.ui.choicePanel = Panel(TitleNames.ChoicePanel);
            scene.ui.returnPanel = Panel(TitleNames.ReturnPanel);
            scene.ui.menuBackground = Panel(TitleNames.MenuBackground);
            scene.ui.menuPanel = Panel(TitleNames.MenuPanel);
            scene.ui.menuPanels = new[] { Panel(TitleNames.MenuPanelLeft), Panel(TitleNames.MenuPanelRight) };
            sceneObject.SetActive(true);
        }

        void Frame(float seconds = kFrame)
        {
            Native.PumpDownloads(0.002f);
            Native.RunFrame(seconds);
        }

        void RunUntil(Func<bool> done, string what, int maxFrames = 3000, float seconds = kFrame)
        {
            for (int i = 0; i < maxFrames && !done(); ++i)
            {
                Frame(seconds);
                System.Threading.Thread.Sleep(1);
            }
            Assert.IsTrue(done(), what);
        }

        void Post(string name) { Scene.PostEvent(name, null, false); }

        List<string> Requests()
        {
            return server.Log().Skip(logStart).Select(e => e.Path.Substring(e.Path.LastIndexOf('/') + 1)).ToList();
        }

        int Count(string operation) { return Requests().Count(r => r == operation); }

        // From the first frame to the start sequence: the opening's holds, the touch.
        void TouchToStart()
        {
            StartScene();
            Frame();
            Assert.AreEqual(TitleScene.Initialize, scene.CurrentState, "state 0 on the first frame");
            Post(TitleNames.StartArea);
            Frame();
            Assert.AreEqual(1, scene.intro.phase, "a touch before the prompt is ignored");
            int frames = 1;
            while (scene.intro.phase == 1)
            {
                Frame();
                ++frames;
            }
            Assert.AreEqual(2, scene.intro.phase);
            Assert.AreEqual(Math.Ceiling(TitleScene.OpeningHold / kFrame), frames, 1.0, "held 2.0333333 s");
            Assert.IsTrue(scene.intro.touchPrompt.activeSelf, "the prompt shows");
            Post(TitleNames.StartArea);
            RunUntil(() => scene.CurrentState == TitleScene.StartSequence, "the touch starts the start sequence");
        }

        // The download question and the download notice, both answered.
        void AcceptDownload()
        {
            RunUntil(() => scene.OpenParam != null && scene.startSteps.current == 6, "the download question");
            scene.Press();
            RunUntil(() => scene.OpenParam is NoticeDialogParam, "the download notice");
            scene.Press();
        }

        [Test]
        public void FirstStartDownloadsTheDataChecksTheDeviceAndOpensCharacterCreation()
        {
            int sleep = Screen.sleepTimeout;
            TouchToStart();
            Assert.AreEqual(-1, Screen.sleepTimeout, "the screen stays awake");
            AcceptDownload();
            RunUntil(() => scene.CurrentState == TitleScene.TitleMenu, "through state 2 to the title menu");
            Assert.AreEqual(sleep, Screen.sleepTimeout, "the time-out is restored");
            CollectionAssert.AreEqual(new[] { "GetServiceStateInfo", "notice.txt", "number.txt", TitleScene.PartName(0),
                                              "DeviceDiscerment" }, Requests());
            LocalGameServer.Entry service = server.Log().Skip(logStart).First();
            Assert.IsFalse(service.Headers.Any(h => h.Value.Contains("msgpack")), "the service state is asked as XML");
            SaveData.SystemStorage stored = GameRoot.System.SystemStorage.Record;
            Assert.AreEqual(3, stored.StartFlags & 3, "flag bits 0 and 1");
            Assert.AreEqual(5, stored.DataVersion, "the server's data version");
            Assert.IsTrue(ContentStampHolder.Exists(), "the device copy is written and verified");
            Assert.AreEqual("Welcome", ContentsDatabase.GetText(TitleNames.NoticePrefix + "1"));
            Assert.AreEqual(server.BaseUrl + ServerUrls.SuffixA, ServerUrls.ServerA);
            Assert.IsTrue(GameRoot.Title.Identifier.firstLaunch);
            Assert.IsFalse(GameRoot.Title.Identifier.hasIdentifier);

            RunUntil(() => scene.ui.inputEnabled != 0, "the terms page waits");
            Post(TitleNames.TermsNext);
            RunUntil(() => scene.ui.inputEnabled != 0 && scene.titleMenuStep == 6, "the choice panel");
            Post(TitleNames.ChoiceNewPlayer);
            RunUntil(() => scene.ui.inputEnabled != 0 && scene.titleMenuStep == 11, "the new player's page");
            Post(TitleNames.RouteNext);
            RunUntil(() => scene.Creation != null, "character creation");
            Assert.AreEqual(TitleNames.CharaCreateNew, scene.Creation);
            Assert.AreEqual(1, GameRoot.Title.ResultCode);
            Assert.AreEqual(0, scene.Reloads);
        }

        [Test]
        public void TheToTitleMenuScenarioRunsAFirstStartToCharacterCreation()
        {
            StartScene();
            TitleRunDriver driver = sceneObject.AddComponent<TitleRunDriver>();
            driver.scene = scene;
            driver.dialogOpen = () => scene.OpenParam != null;
            driver.answerDialog = scene.Press;
            driver.steps.AddRange(TitleRunDriver.ReadScenario(
                Path.Combine(Environment.GetEnvironmentVariable("VEXIL_TITLE_SCENARIOS"), "ToTitleMenu.txt")));
            Assert.AreEqual(6, driver.steps.Count);
            RunUntil(() => scene.Creation != null, "the scenario reaches character creation", 6000);
            Assert.IsTrue(driver.Finished);
            CollectionAssert.AreEqual(new[] { "GetServiceStateInfo", "notice.txt", "number.txt", TitleScene.PartName(0),
                                              "DeviceDiscerment" }, Requests());
            Assert.AreEqual(TitleNames.CharaCreateNew, scene.Creation);
            Assert.AreEqual(1, GameRoot.Title.ResultCode);
        }

        [Test]
        public void SecondStartKeepsTheDataAndShowsTheNoticeOnce()
        {
            TouchToStart();
            AcceptDownload();
            RunUntil(() => scene.CurrentState == TitleScene.TitleMenu, "the first start");
            DestroyScene();
            logStart = server.Log().Count;
            Scene.PreviousSceneName = TitleNames.TitleScene;
            TouchToStart();
            RunUntil(() => scene.CurrentState == TitleScene.MainMenu, "a known device goes to the main menu");
            CollectionAssert.AreEqual(new[] { "GetServiceStateInfo", "notice.txt", "number.txt", "DeviceDiscerment" },
                                      Requests(), "no data part");
            RunUntil(() => scene.OpenParam != null, "the notice");
            Assert.IsNull(scene.startSteps.noticeAddress, "shown once");
            scene.Press();
            RunUntil(() => scene.ui.inputEnabled != 0, "the menu");
            Assert.AreEqual(1, scene.Dialogs.Count(d => d is OverlayContentDialogParam));
            Assert.AreEqual(1, GameRoot.Title.Identifier.mode);
        }

        [Test]
        public void ALoggedInReturnFromTheLobbyEntersStateTwoOnTheFirstFrame()
        {
            GameRoot.Title.loggedIn = true;
            GameRoot.Title.Identifier.hasIdentifier = true;
            GameRoot.Title.Identifier.returnPanel = true;
            Scene.PreviousSceneName = TitleNames.LobbyScene;
            StartScene();
            Frame();
            // The start routine ran state 2 (on to the main menu), and the frame's update the main menu, which sends
            // a logged-in player on to the log-in menu.
            Assert.AreEqual(TitleScene.MainMenu, scene.CurrentState, "state 2 ran on the first frame");
            Assert.AreEqual(8, scene.returnStep);
            Assert.AreEqual(TitleScene.LoginMenu, scene.stateMachine.requested, "logged in: on to the log-in menu");
            Assert.IsFalse(scene.ui.returnPanel.activeSelf, "the return panel never shows");
            Assert.IsTrue(GameRoot.Title.loggedIn, "the record is kept");
            Assert.AreEqual(0, Requests().Count);
        }

        [Test]
        public void AClosedServiceShowsItsDialogAndGoesBackToTheOpening()
        {
            WriteSettings(false, true, null);
            TouchToStart();
            AcceptDownload();
            RunUntil(() => scene.startSteps.current == 19 && scene.OpenParam != null, "the closed dialog");
            // The answer is fresh: only one service-state request.
            Assert.AreEqual(1, Count("GetServiceStateInfo"));
            scene.Press();
            RunUntil(() => scene.CurrentState == TitleScene.Initialize, "back to the opening");
        }

        [Test]
        public void AServiceWithoutItsSecondFlagShowsThePlatformNotice()
        {
            WriteSettings(true, false, null);
            TouchToStart();
            RunUntil(() => handler.Dialogs.Count > 0, "the platform notice");
            handler.Dialogs[0].onButton3();
            RunUntil(() => opened.Count > 0, "the store address");
            Assert.AreEqual(CommHandler.StoreAddressIPhone, opened[0]);
            Assert.AreEqual(1, Requests().Count, "nothing else is asked");
        }

        [Test]
        public void AServiceAddressOutsideTheAllowedFormsFailsTheAnswer()
        {
            WriteSettings(true, true, "http://example.org/");
            TouchToStart();
            RunUntil(() => handler.Dialogs.Count > 0, "the error dialog");
            StringAssert.Contains("3000", handler.Dialogs[0].message);
            Assert.AreEqual("https://unset.vexil.invalid/account/", ServerUrls.ServerA, "no address taken");
            handler.Dialogs[0].onClosed();
            RunUntil(() => scene.CurrentState == TitleScene.Initialize, "back to the opening");
            Frame();
            CollectionAssert.AreEqual(new[] { "GetServiceStateInfo" }, Requests());
        }

        [Test]
        public void TheServiceIsAskedAgainOnlyAfterMoreThanThreeHundredSeconds()
        {
            foreach (int seconds in new[] { 300, 301 })
            {
                DestroyScene();
                logStart = server.Log().Count;
                TouchToStart();
                RunUntil(() => scene.startSteps.current >= 4, "past the service state");
                clock = clock.AddSeconds(seconds);
                AcceptDownload();
                RunUntil(() => scene.CurrentState == TitleScene.ReturnFromLobby || scene.CurrentState == TitleScene.TitleMenu,
                         "the device check");
                Assert.AreEqual(seconds > 300 ? 2 : 1, Count("GetServiceStateInfo"), seconds + " s");
                GameRoot.System.SystemStorage.Reset();
                ContentStampHolder.Delete();
                ContentsDatabase.ResetForTests();
                GameRoot.System.InstallId += "x";
            }
        }

        [Test]
        public void DeviceCheckCodesLeadToTheForwardRequestOrTheRetry()
        {
            server.Fault("DeviceDiscerment", "status=7");
            TouchToStart();
            AcceptDownload();
            RunUntil(() => scene.startSteps.current == 21 && scene.OpenParam != null, "the forward notice");
            scene.Press();
            RunUntil(() => Count("ForwardQoData") == 1, "the forward request");
            RunUntil(() => scene.OpenParam != null, "the forward's answer");
            scene.Press();
            RunUntil(() => scene.CurrentState == TitleScene.Initialize, "back to the opening");

            server.Fault("DeviceDiscerment", "status=3002");
            handler.Dialogs.Clear();
            Post(TitleNames.StartArea);
            RunUntil(() => scene.intro.phase == 2, "the opening again");
            Post(TitleNames.StartArea);
            RunUntil(() => handler.Dialogs.Count > 0, "the retry question");
            int checks = Count("DeviceDiscerment");
            handler.Dialogs[0].onButton1();
            RunUntil(() => Count("DeviceDiscerment") == checks + 1, "the device check is sent again");
            // The first check registered the device: it is known now.
            RunUntil(() => scene.CurrentState == TitleScene.MainMenu, "on to the main menu");
        }

        [Test]
        public void TheBackKeyWhileARequestOrItsErrorIsPendingReloadsTheTitle()
        {
            // The text version's request held (step 4), the data part's held (step 8), the device check's error
            // dialog open (step 23, a cut answer).
            var cases = new[] {
                Tuple.Create("notice.txt", "hold", 4), Tuple.Create(TitleScene.PartName(0), "hold", 8),
                Tuple.Create("DeviceDiscerment", "cut", 23),
            };
            foreach (var c in cases)
            {
                DestroyScene();
                GameRoot.System.SystemStorage.Reset();
                ContentStampHolder.Delete();
                ContentsDatabase.ResetForTests();
                GameRoot.System.InstallId += "b";
                server.Fault(c.Item1, c.Item2);
                TouchToStart();
                if (c.Item3 > 4)
                    AcceptDownload();
                RunUntil(() => scene.startSteps.current == c.Item3, "step " + c.Item3);
                Post(TitleNames.BackKey);
                RunUntil(() => scene.Reloads == 1, "the title reloads at step " + c.Item3);
                // A held request ends when the client gives up (up to 150 s of game time, run in half-second
                // frames); the next case starts with the connection free.
                if (c.Item2 == "hold")
                    RunUntil(() => scene.OpenParam != null || handler.Dialogs.Count > 0,
                             "the held request has failed", 1000, 0.5f);
            }
        }

        [Test]
        public void ACutDataPartShowsTheFatalDialogAndWritesNoDeviceCopy()
        {
            server.Fault(TitleScene.PartName(0), "cut");
            TouchToStart();
            AcceptDownload();
            RunUntil(() => scene.startSteps.current == 16 && scene.OpenParam != null, "the fatal download dialog");
            Assert.IsFalse(ContentStampHolder.Exists(), "no device copy");
            scene.Press();
            RunUntil(() => scene.Reloads == 1, "the title reloads");
            Assert.AreEqual(0, GameRoot.System.SystemStorage.Record.DataVersion);
        }

        [Test]
        public void ADataVersionThatIsNoNumberAsksToDownload()
        {
            server.WriteContent("android/number.txt", Encoding.UTF8.GetBytes("4x"));
            TouchToStart();
            RunUntil(() => scene.startSteps.current == 6 && scene.OpenParam != null, "the download question");
            Assert.AreEqual(0, scene.startSteps.serverDataVersion);
        }

        [Test]
        public void TheCacheButtonClearsTheCacheOnlyAfterItsDialogClosed()
        {
            GameRoot.System.SystemStorage.Record.DataVersion = 9;
            GameRoot.System.SystemStorage.Record.ExtraDataA = true;
            GameRoot.System.SystemStorage.Save();
            StartScene();
            RunUntil(() => scene.intro.phase == 2, "the prompt");
            Post(TitleNames.CacheButton);
            RunUntil(() => scene.OpenParam != null, "the cache question");
            scene.OpenParam.onChoice1();
            for (int i = 0; i < 5; ++i)
                Frame();
            Assert.AreEqual(9, GameRoot.System.SystemStorage.Record.DataVersion, "not while the dialog is open");
            scene.Press();
            RunUntil(() => GameRoot.System.SystemStorage.Record.DataVersion == 0, "cleared after the dialog");
            Assert.IsFalse(GameRoot.System.SystemStorage.Record.ExtraDataA);
            Assert.AreEqual(2, scene.intro.phase, "the opening still waits");
        }

        [Test]
        public void ArrivingFromCharacterCreationRoutesByTheResultCode()
        {
            GameRoot.Title.ResultCode = 1;
            Scene.PreviousSceneName = TitleNames.CharaCreateScene;
            StartScene();
            Frame();
            Assert.AreEqual(TitleScene.NewAccount, scene.CurrentState, "result 1: the new account");
            Assert.AreEqual(-1, GameRoot.Title.ResultCode);
            DestroyScene();
            GameRoot.Title.ResultCode = 0;
            StartScene();
            Frame();
            Assert.AreEqual(TitleScene.TitleMenu, scene.CurrentState, "result 0: the title menu");
            DestroyScene();
            GameRoot.Title.ResultCode = -1;
            StartScene();
            Frame();
            Assert.AreEqual(1, scene.Reloads, "nothing set: the title reloads");
            Assert.AreEqual(TitleScene.Initialize, scene.CurrentState);
            int phase = scene.intro.phase;
            for (int i = 0; i < 200; ++i)
                Frame();
            Assert.AreEqual(phase, scene.intro.phase, "the opening does nothing after character creation");
        }
    }
}
