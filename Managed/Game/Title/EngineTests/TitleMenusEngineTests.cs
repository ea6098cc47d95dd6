using System;
using System.Collections.Generic;
using System.Collections.Specialized;
using System.Linq;
using System.Net;
using NUnit.Framework;
using VexilEngine;

namespace GameEngineTests
{
    // The password route (log-in, character list, main character) against the local game server, the options and
    // push settings, and the title's character and settings views.
    public partial class TitleSceneEngineTests
    {
        static int s_Account;

        // An account made on the server as another device would have made it, with its characters.
        int SeedAccount(string identifier, string password, params string[] characters)
        {
            using (var client = new WebClient())
            {
                client.Headers.Add("X-Vexil-Client", "vexil-phone");
                client.Headers.Add("X-Vexil-Form", "xml");
                client.UploadValues(server.BaseUrl + "/account/Login", new NameValueCollection { { "ac1", identifier }, { "ac2", password } });
            }
            int user = Convert.ToInt32(Member(Member(Member(server.State(), "accounts"), identifier), "user"));
            // A name starting with "+" is a character whose first set-up is still to be done.
            foreach (string name in characters)
                using (var client = new WebClient())
                {
                    client.Headers.Add("X-Vexil-Client", "vexil-phone");
                    client.Headers.Add("X-Vexil-Form", "xml");
                    var form = new NameValueCollection { { "uid", user.ToString() }, { "cnm", name.TrimStart('+') } };
                    if (!name.StartsWith("+", StringComparison.Ordinal))
                        form.Add("cls", "2");
                    client.UploadValues(server.BaseUrl + "/game/AddQoChara", form);
                }
            return user;
        }

        UITextField Field(string name, string text)
        {
            var go = new GameObject(name);
            made.Add(go);
            UITextField field = go.AddComponent<UITextField>();
            field.SetText(text);
            return field;
        }

        // The title on its first frame with the account panels and the two log-in fields.
        void StartAccountScene(string identifier, string password)
        {
            UseServerAddresses();
            StartScene();
            scene.ui.loginPanel = Panel("LoginPanel");
            scene.ui.loginMenuPanel = Panel("LoginMenuPanel");
            scene.ui.charaListPanel = Panel("CharaListPanel");
            scene.ui.mainCharaPanel = Panel("MainCharaPanel");
            scene.ui.optionsPanel = Panel("OptionsPanel");
            scene.ui.pushSettingsPanel = Panel("PushPanel");
            scene.ui.loginIdField = Field("Id", identifier);
            scene.ui.loginPasswordField = Field("Password", password);
            Frame();
            GameRoot.Title.Identifier.number = 1;
            GameRoot.Title.EntryNumber = 1;
            GameRoot.Title.LoginInput.texts[5] = "1";
        }

        void Press(string button)
        {
            RunUntil(() => scene.ui.inputEnabled != 0, "input for " + button);
            Post(button);
            // The event reaches the state at the end of this frame, the state acts on the next.
            Frame();
            Frame();
        }

        [Test]
        public void APasswordLogInRemembersItsValuesAndTheNextStartLogsInWithoutThePanel()
        {
            ForgetAccount();
            string identifier = "ident" + (++s_Account) + Guid.NewGuid().ToString("N").Substring(0, 6);
            int user = SeedAccount(identifier, "pw1", "Mio");
            StartAccountScene(identifier, "pw1");
            logStart = server.Log().Count;
            scene.RequestState(TitleScene.Login);
            Press(TitleNames.RememberIdBox);
            Press(TitleNames.RememberPasswordBox);
            Press(TitleNames.LoginButton);
            RunUntil(() => scene.CurrentState == TitleScene.CharacterList && scene.ui.inputEnabled != 0, "the list");
            Assert.AreEqual(1, GameRoot.System.LoginKind);
            Post(TitleNames.CharaSlotPrefix + "1");
            Frame();
            Assert.AreEqual(TitleScene.CharacterList, scene.CurrentState, "an empty slot does nothing");
            Post(TitleNames.CharaSlotPrefix + "0");
            RunUntil(() => scene.Lobbies == 1, "the lobby");
            Assert.IsFalse(GameRoot.ErrorRecorded, GameRoot.ErrorMessage);
            CollectionAssert.AreEqual(new[] { "Login", "GetCharaList", "GetCharaInfo" }, Requests());
            string chara = GameRoot.System.SelectedCharacter.ToString();
            var stored = new AccountStorageHolder();
            stored.Load();
            CollectionAssert.AreEqual(new[] { null, null, identifier, null, "1", chara },
                                      new[] { stored.Record.LoginValue1, stored.Record.LoginValue2, stored.Record.LoginValue3,
                                              stored.Record.LoginValue4, stored.Record.LoginValue5, stored.Record.LoginValue6 });
            Assert.AreEqual("pw1", KeychainAccess.Get(TitleScene.PasswordKey), "the password in the keychain only");
            Assert.AreEqual(user, GameRoot.Title.UserNumber);

            DestroyScene();
            GameRoot.Title = new GlobalTitle();
            StartAccountScene(null, null);
            logStart = server.Log().Count;
            GameRoot.System.AccountStorage.Load();
            scene.RestoreLoginValues();
            Assert.IsTrue(scene.HasStoredLogin());
            scene.ui.autoLogin = true;
            scene.RequestState(TitleScene.LoginMenu);
            RunUntil(() => scene.Lobbies == 1, "the lobby without input");
            CollectionAssert.AreEqual(new[] { "Login", "GetCharaList", "GetCharaInfo" }, Requests());
            Assert.IsFalse(scene.ui.loginPanel.activeSelf, "the panel never showed");
            Assert.IsFalse(scene.ui.charaListPanel.activeSelf, "nor the list");
            ForgetAccount();
        }

        [Test]
        public void LogInInputThatIsNotAllowedIsRefusedWithoutARequest()
        {
            foreach (string[] input in new[] { new[] { "bad id", "pw" }, new[] { "ok", "" }, new[] { "a\u3042", "pw" } })
            {
                DestroyScene();
                GameRoot.Title = new GlobalTitle();
                StartAccountScene(input[0], input[1]);
                logStart = server.Log().Count;
                scene.RequestState(TitleScene.Login);
                Press(TitleNames.LoginButton);
                RunUntil(() => scene.OpenParam != null, "the invalid-input dialog");
                Assert.AreEqual(TitleNames.InvalidInputMessageKey, scene.OpenParam.message);
                Assert.IsNull(GameRoot.Title.LoginInput.texts[3], "nothing taken");
                scene.OpenParam.onButton1();
                scene.Press();
                RunUntil(() => scene.ui.inputEnabled != 0, "the panel again");
                Assert.AreEqual(0, Requests().Count, "nothing sent");
            }
        }

        [Test]
        public void AnAccountWithoutCharactersGetsTheNoticeAndTheLogInMenu()
        {
            string identifier = "empty" + Guid.NewGuid().ToString("N").Substring(0, 8);
            SeedAccount(identifier, "pw");
            StartAccountScene(identifier, "pw");
            scene.RequestState(TitleScene.Login);
            Press(TitleNames.LoginButton);
            RunUntil(() => scene.OpenParam != null, "the notice");
            Assert.AreEqual(TitleNames.NoCharaMessageKey, scene.OpenParam.message);
            Assert.AreEqual(TitleScene.CharacterList, scene.CurrentState);
            scene.Press();
            RunUntil(() => scene.CurrentState == TitleScene.LoginMenu, "the log-in menu");
        }

        [Test]
        public void OptionsOpenThePageOnYesAndPushSettingsSendOnlyAChange()
        {
            var pages = new List<string>();
            Action<string> open = TitleScene.OpenUrl;
            TitleScene.OpenUrl = pages.Add;
            try
            {
                StartAccountScene(null, null);
                var list = new GameObject("PushList");
                made.Add(list);
                scene.ui.pushSettingsView = scene.ui.pushSettingsPanel.AddComponent<PushSettingsView>();
                scene.ui.pushSettingsView.layout = list.AddComponent<LayoutGroup>();
                GameRoot.System.SystemStorage.Record.PushBits = 2;
                logStart = server.Log().Count;
                scene.RequestState(TitleScene.OptionsMenu);
                Press(TitleNames.OptionA);
                RunUntil(() => scene.OpenParam != null, "the web question");
                Post(TitleNames.DialogNo);
                Frame();
                Press(TitleNames.OptionA);
                RunUntil(() => scene.OpenParam != null, "the web question again");
                Post(TitleNames.DialogYes);
                RunUntil(() => pages.Count > 0 && scene.optionsStep == 1 && scene.ui.inputEnabled != 0, "the panel comes back");
                CollectionAssert.AreEqual(new[] { TitleNames.OptionsPageAddress }, pages, "opened once, on yes");

                // The push settings left unchanged, then with one switch toggled.
                Press(TitleNames.OptionC);
                RunUntil(() => scene.CurrentState == TitleScene.PushSettings, "the push settings");
                Press(TitleNames.BackKey);
                RunUntil(() => scene.CurrentState == TitleScene.OptionsMenu, "back to the options");
                Assert.AreEqual(0, Count("SetPushNotificationEnables"), "nothing changed, nothing sent");
                Press(TitleNames.OptionC);
                RunUntil(() => scene.CurrentState == TitleScene.PushSettings, "the push settings again");
                Press(TitleNames.PushSwitchPrefix + "1");
                Press(TitleNames.BackKey);
                RunUntil(() => Count("SetPushNotificationEnables") == 1, "the change is sent");
                Assert.AreEqual(2 | 8, GameRoot.System.SystemStorage.Record.PushBits);
                var saved = new SystemStorageHolder();
                saved.Load();
                Assert.AreEqual(2 | 8, saved.Record.PushBits, "saved on the device");
                Assert.AreEqual("10", Field(server.Log().Last(e => e.Operation == "SetPushNotificationEnables"), "nfl"));
                RunUntil(() => scene.CurrentState == TitleScene.OptionsMenu, "back to the options");
                Press(TitleNames.BackKey);
                RunUntil(() => scene.CurrentState == TitleScene.MainMenu, "back leads to the main menu");
            }
            finally
            {
                TitleScene.OpenUrl = open;
            }
        }

        GameObject Child(GameObject parent, string path)
        {
            GameObject current = parent;
            foreach (string name in path.Split('/'))
            {
                Transform found = current.transform.Find(name);
                if (found == null)
                {
                    var go = new GameObject(name);
                    go.transform.parent = current.transform;
                    found = go.transform;
                }
                current = found.gameObject;
            }
            return current;
        }

        GameObject SlotObject()
        {
            var slot = new GameObject("Slot");
            made.Add(slot);
            Child(slot, CharaSlotView.FrameChild).AddComponent<AtlasSprite>();
            foreach (string label in new[] { CharaSlotView.NameChild, CharaSlotView.SecondLineChild, CharaSlotView.KindChild,
                                              CharaSlotView.NoticeChild, CharaSlotView.SetupNoticeChild, CharaSlotView.LevelChild })
                Child(slot, CharaSlotView.BodyChild + "/" + label).AddComponent<TextMesh>();
            Child(slot, CharaSlotView.BodyChild + "/" + CharaSlotView.ClassIconChild).AddComponent<AtlasSprite>();
            Child(slot, CharaSlotView.BodyChild + "/" + CharaSlotView.IconFrameChild);
            return slot;
        }

        static TextMesh Label(GameObject slot, string child)
        {
            return slot.transform.Find(CharaSlotView.BodyChild + "/" + child).GetComponent<TextMesh>();
        }

        [Test]
        public void TheCharacterViewsPaintFromTheirArguments()
        {
            var holder = new GameObject("Views");
            made.Add(holder);
            CharaSlotView view = holder.AddComponent<CharaSlotView>();
            var slots = new[] {
                // exists, locked, needs set-up, class, level → frame cell, notice, icon shown, level text
                new { exists = true, locked = true, setup = false, cls = 2, level = 9, frame = CharaSlotView.EmptyCell,
                      notice = CharaSlotView.LockedText, icon = false, levelText = "Lv.9" },
                new { exists = true, locked = false, setup = true, cls = 2, level = 25, frame = CharaSlotView.FilledCell,
                      notice = (string)null, icon = false, levelText = "" },
                new { exists = true, locked = false, setup = false, cls = 8, level = 0, frame = CharaSlotView.FilledCell,
                      notice = "", icon = true, levelText = "" },
                new { exists = true, locked = false, setup = false, cls = 6, level = 3, frame = CharaSlotView.FilledCell,
                      notice = "Br", icon = true, levelText = "Lv.3" },
            };
            foreach (var c in slots)
            {
                string what = "class " + c.cls + (c.locked ? " locked" : "") + (c.setup ? " set-up" : "");
                GameObject slot = SlotObject();
                view.Setup(slot, c.exists, c.locked, c.setup, "Mio", 1, c.cls, c.level);
                Assert.AreEqual(c.frame, slot.transform.Find(CharaSlotView.FrameChild).GetComponent<AtlasSprite>().cellName, what);
                Assert.AreEqual("Mio", Label(slot, CharaSlotView.NameChild).text, what);
                if (c.notice != null)
                    Assert.AreEqual(c.notice, Label(slot, CharaSlotView.NoticeChild).text, what);
                Assert.AreEqual(c.setup, Label(slot, CharaSlotView.SetupNoticeChild).gameObject.activeSelf, what);
                GameObject icon = slot.transform.Find(CharaSlotView.BodyChild + "/" + CharaSlotView.ClassIconChild).gameObject;
                Assert.AreEqual(c.icon, icon.activeSelf, what);
                if (c.icon)
                    Assert.AreEqual(TitleClassArt.Emblem(c.cls), icon.GetComponent<AtlasSprite>().cellName, what);
                Assert.AreEqual(c.levelText, Label(slot, CharaSlotView.LevelChild).text, what);
            }

            // The class view: only the offered classes have their own pair.
            ClassInfoView classView = holder.AddComponent<ClassInfoView>();
            classView.emblem = Child(holder, "Emblem").AddComponent<AtlasSprite>();
            classView.description = Child(holder, "Description").AddComponent<TextMesh>();
            foreach (int[] pair in new[] { new[] { 4, 0 }, new[] { -1, 0 }, new[] { 8, 0 }, new[] { 6, 6 }, new[] { 7, 7 } })
            {
                classView.Show(pair[0], "label");
                Assert.AreEqual(TitleClassArt.Emblem(pair[1]), classView.emblem.cellName, "class " + pair[0]);
                Assert.AreEqual(ClassInfoView.DescriptionKeys[pair[1]], classView.description.text, "class " + pair[0]);
            }

            // The profile labels: race and sex outside their ranges are empty, the rest still written.
            CharaProfileView profile = holder.AddComponent<CharaProfileView>();
            profile.nameLabel = Child(holder, "P/Name").AddComponent<TextMesh>();
            profile.raceLabel = Child(holder, "P/Race").AddComponent<TextMesh>();
            profile.sexLabel = Child(holder, "P/Sex").AddComponent<TextMesh>();
            profile.classLabel = Child(holder, "P/Class").AddComponent<TextMesh>();
            profile.SetInfo("Mio", 4, 2, 1);
            CollectionAssert.AreEqual(new[] { "Mio", "", "", "class_name_1" },
                                      new[] { profile.nameLabel.text, profile.raceLabel.text, profile.sexLabel.text,
                                              profile.classLabel.text });
            profile.SetInfo("Mio", 3, 1, 9);
            CollectionAssert.AreEqual(new[] { "race_name_3", "sex_name_1" },
                                      new[] { profile.raceLabel.text, profile.sexLabel.text });

            // The list: one character gives three slots, two of them empty and locked.
            StartScene();
            GameObject template = SlotObject();
            template.name = TitleNames.CharaSlotPrefix;
            Child(template, CharaSlotView.FrameChild).transform.localScale = new Vector3(500, 113, 1);
            var group = new GameObject("CharaList");
            made.Add(group);
            scene.ui.charaSlotTemplate = template;
            scene.ui2.charaList = group.AddComponent<LayoutGroup>();
            scene.ui2.slotView = view;
            scene.BuildCharaListFrom(new List<CharaLookParam> { new CharaLookParam { Text2 = "Mio", Code13 = 1, Code3 = 2, UShort7 = 5 } });
            List<LayoutItem> items = scene.ui2.charaList.items;
            CollectionAssert.AreEqual(new[] { "CharaSlot0", "CharaSlot1", "CharaSlot2" }, items.Select(i => i.gameObject.name));
            Assert.IsTrue(items.All(i => i.height == 100), "the frame's height less 13");
            CollectionAssert.AreEqual(new[] { CharaSlotView.FilledCell, CharaSlotView.EmptyCell, CharaSlotView.EmptyCell },
                                      items.Select(i => i.gameObject.transform.Find(CharaSlotView.FrameChild)
                                                          .GetComponent<AtlasSprite>().cellName));
            Assert.IsFalse(items[1].gameObject.transform.Find(CharaSlotView.BodyChild).gameObject.activeSelf);
        }

        [Test]
        public void ThePushViewTogglesItsRowsAndKeepsTheOtherBits()
        {
            var holder = new GameObject("Push");
            made.Add(holder);
            PushSettingsView view = holder.AddComponent<PushSettingsView>();
            var cases = new[] {
                // start, toggles → mask, changed
                new { start = 0, toggles = new[] { 2 }, mask = 16, changed = true },
                new { start = 5, toggles = new[] { 0 }, mask = 7, changed = true },
                new { start = 10, toggles = new[] { 1, 1 }, mask = 10, changed = false },
                new { start = 60, toggles = new int[0], mask = 60, changed = false },
            };
            foreach (var c in cases)
            {
                view.SetFlags(c.start);
                Assert.IsFalse(view.IsChanged());
                foreach (int row in c.toggles)
                    view.Toggle(row);
                Assert.AreEqual(c.mask, view.GetFlags(), "from " + c.start);
                Assert.AreEqual(c.changed, view.IsChanged(), "from " + c.start);
            }
        }

        [Test]
        public void TheStoredCharacterViewHidesWithoutAUsableRecord()
        {
            var holder = new GameObject("Stored");
            made.Add(holder);
            holder.SetActive(false);
            StoredCharaView view = holder.AddComponent<StoredCharaView>();
            view.panel = Child(holder, "Panel");
            view.nameLabel = Child(holder, "Panel/Name").AddComponent<TextMesh>();
            view.classLabel = Child(holder, "Panel/Class").AddComponent<TextMesh>();
            view.levelLabel = Child(holder, "Panel/Level").AddComponent<TextMesh>();
            view.extraLabel = Child(holder, "Panel/Extra").AddComponent<TextMesh>();
            view.classIcon = Child(holder, "Panel/Icon").AddComponent<AtlasSprite>();
            view.classIcon.cellName = "before";
            AccountStorageHolder account = GameRoot.System.AccountStorage;
            ForgetAccount();
            account.Record.DisplayName = "Mio";
            view.Refresh();
            Assert.IsFalse(view.panel.activeSelf, "no file");
            account.Record.DisplayName = "";
            account.Save();
            view.Refresh();
            Assert.IsFalse(view.panel.activeSelf, "no name");
            account.Record.DisplayName = "Mio";
            account.Record.DisplayKind = "6";
            account.Record.DisplayLevel = "12";
            account.Record.DisplayTime = "2026/01/01 12:00";
            view.Refresh();
            Assert.IsTrue(view.panel.activeSelf);
            CollectionAssert.AreEqual(new[] { "Mio", "class_name_6", "Lv.12", "2026/01/01 12:00" },
                                      new[] { view.nameLabel.text, view.classLabel.text, view.levelLabel.text, view.extraLabel.text });
            Assert.AreEqual(TitleClassArt.Emblem(6), view.classIcon.cellName);
            account.Record.DisplayKind = "Zz";
            view.classIcon.cellName = "kept";
            view.Refresh();
            Assert.AreEqual("Zz", view.classLabel.text, "an unknown code shows itself");
            Assert.AreEqual("kept", view.classIcon.cellName);
            ForgetAccount();
        }

        // A log-in bound to another device: code 6 leads to the pass-phrase entry, whose input is checked before
        // anything is sent; the pass phrase is issued, typed once into four fields and the device changed.
        [Test]
        public void LogInCodeSixLeadsThroughThePassPhraseToTheDeviceChange()
        {
            string identifier = "moved" + Guid.NewGuid().ToString("N").Substring(0, 8);
            SeedAccount(identifier, "pw", "Kai");
            StartAccountScene(identifier, "pw");
            scene.ui.entryPanel = Panel("EntryPanel");
            scene.ui.passPhraseFieldsB = new[] { Field("P1", ""), Field("P2", ""), Field("P3", ""), Field("P4", "") };
            string typed = null;
            Action<Action<string>> opener = CommonUtils.TextInputOpener;
            CommonUtils.TextInputOpener = done => done(typed);
            try
            {
                GameRoot.System.LoginKind = 1;
                logStart = server.Log().Count;
                server.Fault("Login", "status=6");
                scene.RequestState(TitleScene.Login);
                Press(TitleNames.LoginButton);
                RunUntil(() => handler.Dialogs.Count > 0, "the code's error dialog");
                handler.Dialogs.Last().onClosed();
                RunUntil(() => scene.CurrentState == TitleScene.PassPhraseEntry, "the pass-phrase entry");

                typed = "abc";
                Press(TitleNames.PassPhraseInputButton);
                CollectionAssert.AreEqual(new[] { "abc", "", "", "" }, scene.ui.passPhraseFieldsB.Select(f => f.text));
                Press(TitleNames.SendButton);
                RunUntil(() => scene.OpenParam != null, "the invalid-input dialog");
                Assert.AreEqual(TitleNames.InvalidInputMessageKey, scene.OpenParam.message);
                scene.OpenParam.onButton1();
                scene.Press();

                Press(TitleNames.RequestPassPhraseButton);
                RunUntil(() => scene.OpenParam != null, "the question");
                scene.OpenParam.onChoice1();
                scene.Press();
                RunUntil(() => scene.OpenParam != null, "the pass phrase is issued");
                Assert.AreEqual(TitleNames.PassPhraseIssuedKey, scene.OpenParam.message);
                scene.Press();

                typed = "abcd1234efgh5678";
                Press(TitleNames.PassPhraseInputButton);
                CollectionAssert.AreEqual(new[] { "abcd", "1234", "efgh", "5678" }, scene.ui.passPhraseFieldsB.Select(f => f.text));
                server.Fault("ChangeDevice", "status=145");
                int dialogs = handler.Dialogs.Count;
                Press(TitleNames.SendButton);
                RunUntil(() => handler.Dialogs.Count > dialogs, "the refusal");
                handler.Dialogs.Last().onClosed();
                RunUntil(() => scene.ui.inputEnabled != 0, "the panel with input enabled");
                Assert.AreEqual(TitleScene.PassPhraseEntry, scene.CurrentState);
                Press(TitleNames.SendButton);
                RunUntil(() => scene.OpenParam != null, "the transfer is done");
                Assert.AreEqual(TitleNames.TransferDoneMessageKey, scene.OpenParam.message);
                scene.Press();
                RunUntil(() => scene.CurrentState == TitleScene.CharacterList, "the character list");
                CollectionAssert.AreEqual(new[] { "Login", "SendPassPhrase", "ChangeDevice", "ChangeDevice" },
                                          Requests().Take(4));
                LocalGameServer.Entry change = server.Log().Last(e => e.Operation == "ChangeDevice");
                Assert.AreEqual("", Field(change, "lid") ?? "", "no identifier on the password route");
            }
            finally
            {
                CommonUtils.TextInputOpener = opener;
            }
        }

        [Test]
        public void TheAccountShortcutsWriteTheirRecordsAndRequestNothing()
        {
            StartScene();
            Frame();
            int state = scene.CurrentState;
            int requests = server.Log().Count;
            var chara = new CharaLookParam { UInt1 = 5, Text2 = "Mio", Code3 = 2, Code6 = 1, Code13 = 0 };
            scene.UseSingleChara(9, chara);
            Assert.AreEqual(1, GameRoot.System.LoginKind);
            Assert.AreEqual(9, GameRoot.System.SelectedCharacter);
            Assert.AreSame(chara, GameRoot.Title.SelectedChara);
            Assert.AreEqual(9u, chara.UInt1, "the value");
            Assert.AreEqual("Mio", chara.Text2, "copied onto itself: unchanged");
            CollectionAssert.AreEqual(new[] { 1, 1, 1, 0 }, new[] { chara.Code10, chara.Code11, chara.Code13, chara.Code14 });
            Assert.AreEqual(1, GameRoot.Title.CharaList.Count);

            var cases = new[] { new { cls = 7, stored = 0, resolved = 7 }, new { cls = 6, stored = 6, resolved = 6 },
                                new { cls = 9, stored = 0, resolved = 0 } };
            foreach (var c in cases)
            {
                GameRoot.Title.CharaList[0].Code13 = 0;
                Assert.AreEqual(c.resolved, scene.ResolveClassIndex(0, c.cls), "resolved " + c.cls);
                scene.SetCharaClass(0, c.cls);
                Assert.AreEqual(c.stored, GameRoot.Title.CharaList[0].Code3, "stored " + c.cls);
                Assert.AreEqual(c.stored, scene.ResolveClassIndex(0, 1), "a set-up character keeps its class");
            }

            scene.SetIdLogin("qo-7", 1234, 3, true);
            Assert.AreEqual(new object[] { "qo-7", 0, 3, 1234, "", false, 1 },
                            new object[] { GameRoot.Title.LoginInput.texts[1], GameRoot.System.LoginKind,
                                           GameRoot.System.SelectedCharacter, GameRoot.Title.UserNumber,
                                           GameRoot.Title.LoginValueB, GameRoot.Title.Redirected, GameRoot.Title.LoginNumber });
            scene.SetPasswordRoute(77, null, true, 4);
            Assert.AreEqual(new object[] { 1, 77, "", true, 4 },
                            new object[] { GameRoot.System.LoginKind, GameRoot.Title.UserNumber, GameRoot.Title.LoginValueB,
                                           GameRoot.Title.Redirected, GameRoot.Title.LoginNumber });
            scene.SetLoginValues(88, true, "b");
            Assert.AreEqual(77, GameRoot.Title.UserNumber, "skipped");
            Assert.AreEqual("b", GameRoot.Title.LoginValueB);
            Frame();
            Assert.AreEqual(state, scene.CurrentState, "no state requested");
            Assert.AreEqual(requests, server.Log().Count, "nothing sent");

            // The player preview switches the player manager's objects; entering it asks for the character's data.
            PlayerManager players = new GameObject("Players").AddComponent<PlayerManager>();
            players.mainPlayer = new GameObject("MainPlayer");
            players.otherPlayers.Add(new GameObject("OtherPlayer"));
            PlayerManager previous = GameRoot.Players;
            GameRoot.Players = players;
            try
            {
                scene.PreviewLeave(false);
                Assert.AreEqual(new[] { false, false }, new[] { players.mainPlayer.activeSelf, players.otherPlayers[0].activeSelf });
                scene.PreviewReset();
                Assert.AreEqual(new object[] { true, false, 3 },
                                new object[] { players.mainPlayer.activeSelf, players.otherPlayers[0].activeSelf, players.figureMode });
                scene.PreviewLeave(true);
                Assert.IsFalse(players.mainPlayer.activeSelf, "the preview's clean-up hides the main player");
                scene.PreviewMainOnly();
                Assert.IsTrue(players.mainPlayer.activeSelf, "the preview figure");
                scene.PreviewEnter();
                Assert.IsTrue(players.loading, "the character's data is asked for");
            }
            finally
            {
                GameRoot.Players = previous;
            }
        }

        // A character without its first set-up: the class is previewed, picked, confirmed and sent, then the
        // character's information follows.
        [Test]
        public void ANewMainCharacterChoosesItsClassBeforeItsInformation()
        {
            string identifier = "fresh" + Guid.NewGuid().ToString("N").Substring(0, 8);
            SeedAccount(identifier, "pw", "+Rei");
            StartAccountScene(identifier, "pw");
            scene.ui.classButtons = Enumerable.Range(0, 5).Select(i => Panel("ClassButton" + i)).ToArray();
            foreach (GameObject button in scene.ui.classButtons)
                button.SetActive(true);
            GameRoot.Title.Identifier.hasIdentifier = true;
            logStart = server.Log().Count;
            scene.RequestState(TitleScene.Login);
            Press(TitleNames.LoginButton);
            RunUntil(() => scene.CurrentState == TitleScene.CharacterList && scene.ui.inputEnabled != 0, "the list");
            Post(TitleNames.CharaSlotPrefix + "0");
            RunUntil(() => scene.CurrentState == TitleScene.MainCharacter && scene.ui.inputEnabled != 0, "the class choice");
            CollectionAssert.AreEqual(new[] { "ClassOffer0", "ClassOffer1", "ClassOffer2", "ClassOffer6", "ClassOffer7" },
                                      scene.ui.classButtons.Select(b => b.name));
            Press(TitleNames.ClassOfferPrefix + "6");
            CollectionAssert.AreEqual(new[] { "ClassOffer0", "ClassOffer1", "ClassOffer2", "ClassPick6", "ClassOffer7" },
                                      scene.ui.classButtons.Select(b => b.name), "a preview only");
            Assert.AreEqual(0, Count("MainCharaInitSet"));
            Press(TitleNames.ClassPickPrefix + "6");
            RunUntil(() => scene.OpenParam != null && scene.ui.inputEnabled != 0, "the confirmation");
            Post(TitleNames.DialogNo);
            RunUntil(() => scene.ui.inputEnabled != 0 && scene.mainCharaStep == 1, "the choice again");
            Assert.IsTrue(scene.ui.classButtons.All(b => b.name.StartsWith("ClassOffer", StringComparison.Ordinal)));
            Press(TitleNames.ClassOfferPrefix + "6");
            Press(TitleNames.ClassPickPrefix + "6");
            RunUntil(() => scene.OpenParam != null && scene.ui.inputEnabled != 0, "the confirmation again");
            Post(TitleNames.DialogYes);
            RunUntil(() => scene.Lobbies == 1, "the lobby");
            CollectionAssert.AreEqual(new[] { "Login", "GetCharaList", "MainCharaInitSet", "GetCharaInfo" }, Requests());
            Assert.AreEqual("6", Field(server.Log().Last(e => e.Operation == "MainCharaInitSet"), "cls"));
        }

        // The start menu and the transfer menu lead to each other and back, faded in when returning; the transfer
        // menu's back goes to the start menu only for a device with an identifier.
        [Test]
        public void TheStartAndTransferMenusRouteByTheIdentifier()
        {
            foreach (bool identifier in new[] { true, false })
            {
                DestroyScene();
                StartAccountScene(null, null);
                scene.ui.startMenuPanel = Panel("StartMenuPanel");
                GameRoot.Title.Identifier.hasIdentifier = identifier;
                ModePagedDialog paged = new GameObject("PagedDialog").AddComponent<ModePagedDialog>();
                paged.state = 2; // showing a page
                scene.ui.pagedDialog = paged;
                scene.RequestState(TitleScene.StartMenu);
                Press(TitleNames.StartTransferButton);
                RunUntil(() => scene.CurrentState == TitleScene.TransferMenu && scene.ui.inputEnabled != 0, "the transfer menu");
                Assert.AreEqual(0, scene.ui.returning, "faded in");
                Assert.AreEqual(identifier ? 7 : 2, paged.state, identifier + ": the paged dialog idles with an identifier");
                VexilEngine.Object.Destroy(paged.gameObject);
                Press(TitleNames.BackKey);
                int expected = identifier ? TitleScene.StartMenu : TitleScene.TitleMenu;
                RunUntil(() => scene.CurrentState == expected, identifier + ": back");
                Assert.IsFalse(scene.ui.transferMode);
            }

            DestroyScene();
            StartAccountScene(null, null);
            scene.ui.startMenuPanel = Panel("StartMenuPanel");
            GameRoot.Title.Identifier.hasIdentifier = true;
            scene.ui.returning = 1;
            scene.RequestState(TitleScene.StartMenu);
            RunUntil(() => scene.ui.inputEnabled != 0, "the start menu after its fade");
            Assert.AreEqual(0, scene.ui.returning, "cleared at the end of the fade");
            Assert.AreEqual(-1, GameRoot.System.LoginKind, "no route while the menu is open");
            Press(TitleNames.StartLoginButton);
            RunUntil(() => scene.CurrentState == TitleScene.LoginMenu, "the log-in menu");
            Assert.AreEqual(1, GameRoot.System.LoginKind);
            Assert.AreEqual(TitleScene.StartMenu, scene.returnState);
        }
    }
}
