using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using NUnit.Framework;
using VexilEngine;
using VexilExportTests;

namespace GameEngineTests
{
    // The title with only its scene loads recorded: its dialogs open and close through the scene's own dialog manager.
    public class LoadRecordingTitleScene : TitleScene
    {
        public string Creation;
        public int Reloads;
        public int Lobbies;

        public override void ReturnToTitle() { ++Reloads; }
        public override void GoToLobby() { ++Lobbies; }

        public override void OpenCharacterCreation(bool newPlayer)
        {
            Creation = newPlayer ? TitleNames.CharaCreateNew : TitleNames.CharaCreateAgain;
        }
    }

    public partial class TitleSceneEngineTests
    {
        // The "to title menu" scenario on the virtual clock with the real request handler, dialog manager and touch
        // dispatcher under the scene's interface root; the driver answers the windows the manager opens.
        [Test]
        public void TheToTitleMenuScenarioAnswersTheDialogManagersWindows()
        {
            Func<string, GameObject> savedLoader = DialogManager.WindowLoader;
            var windows = new List<string>();
            var ui = new GameObject("UI");
            made.Add(ui);
            ui.SetActive(false);
            TouchDispatcher touch = ui.AddComponent<TouchDispatcher>();
            touch.layerMask = 0x55;
            DialogManager dialogs = ui.AddComponent<DialogManager>();
            ui.SetActive(true);
            GameObject template = DialogEngineTests.StandInWindow();
            DialogManager.WindowLoader = prefab => {
                windows.Add(prefab);
                var window = (GameObject)VexilEngine.Object.Instantiate(template);
                window.name = prefab;
                made.Add(window);
                return window;
            };
            try
            {
                handlerObject = new GameObject("CommHandler");
                indicator = new GameObject("indicator");
                indicator.transform.parent = handlerObject.transform;
                indicator.SetActive(false);
                CommHandler plain = handlerObject.AddComponent<CommHandler>();
                plain.ConnectingIndicator = indicator;
                GameRoot.Comm = plain;
                sceneObject = new GameObject(TitleNames.SceneObject);
                sceneObject.SetActive(false);
                var title = sceneObject.AddComponent<LoadRecordingTitleScene>();
                title.uiRoot = ui;
                title.menuRoot = Panel(TitleNames.MenuRoot);
                title.subMenuRoot = Panel(TitleNames.SubMenuRoot);
                title.intro.touchPrompt = Panel(TitleNames.TouchPrompt);
                title.ui.firstGroup = Panel(TitleNames.FirstGroup);
                title.ui.secondGroup = Panel(TitleNames.SecondGroup);
                title.ui.choicePanel = Panel(TitleNames.ChoicePanel);
                title.ui.returnPanel = Panel(TitleNames.ReturnPanel);
                title.ui.menuBackground = Panel(TitleNames.MenuBackground);
                title.ui.menuPanel = Panel(TitleNames.MenuPanel);
                title.ui.menuPanels = new[] { Panel(TitleNames.MenuPanelLeft), Panel(TitleNames.MenuPanelRight) };
                TitleRunDriver driver = sceneObject.AddComponent<TitleRunDriver>();
                driver.scene = title;
                driver.steps.AddRange(TitleRunDriver.ReadScenario(
                    Path.Combine(Environment.GetEnvironmentVariable("VEXIL_TITLE_SCENARIOS"), "ToTitleMenu.txt")));
                sceneObject.SetActive(true);
                Assert.AreSame(dialogs, Scene.Dialog, "the scene found its dialog manager");

                RunUntil(() => title.Creation != null, "the scenario reaches character creation", 6000);
                Assert.IsTrue(driver.Finished);
                CollectionAssert.AreEqual(new[] { "GetServiceStateInfo", "notice.txt", "number.txt", TitleScene.PartName(0),
                                                  "DeviceDiscerment" }, Requests());
                Assert.AreEqual(TitleNames.CharaCreateNew, title.Creation);
                Assert.AreEqual(1, GameRoot.Title.ResultCode);
                Assert.AreEqual(0, title.Reloads);
                // The download question and the download notice were windows of the manager, each closed again.
                Assert.AreEqual(2, windows.Count(w => Array.IndexOf(DialogManager.ContentPrefabs, w) < 0),
                                string.Join(", ", windows.ToArray()));
                Assert.IsTrue(dialogs.IsReady());
                Assert.IsNull(dialogs.currentWindow);
                Assert.AreEqual(0x55, touch.layerMask, "the touches given back");
                Assert.AreEqual(5, GameRoot.System.SystemStorage.Record.DataVersion);
                Assert.IsTrue(ContentStampHolder.Exists());
            }
            finally
            {
                DialogManager.WindowLoader = savedLoader;
                Scene.Dialog = null;
                Scene.TouchDispatcher = null;
            }
        }
    }
}
