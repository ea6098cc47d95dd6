using System;
using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;
using VexilEngine;

namespace GameEngineTests
{
    // The account start against the local game server: the new-account chain from character creation to the lobby,
    // the second start that logs in again, the stored log-in values and the request wrappers' code handling.
    public partial class TitleSceneEngineTests
    {
        static readonly string[] kFirstStart = {
            "GetServiceStateInfo", "notice.txt", "number.txt", TitleScene.PartName(0), "DeviceDiscerment",
        };

        static string Field(LocalGameServer.Entry entry, string key)
        {
            foreach (KeyValuePair<string, string> pair in entry.Fields)
                if (pair.Key == key)
                    return pair.Value;
            return null;
        }

        static object Member(object map, string key)
        {
            foreach (KeyValuePair<string, object> pair in (List<KeyValuePair<string, object>>)map)
                if (pair.Key == key)
                    return pair.Value;
            return null;
        }

        static void ForgetAccount()
        {
            GameRoot.System.AccountStorage.Delete();
            GameRoot.System.AccountStorage.Reset();
            KeychainAccess.Set(TitleScene.PasswordKey, null);
        }

        // A first start up to character creation, and the creation scene's answer: a new character named so.
        void CreateCharacter(string name)
        {
            TouchToStart();
            AcceptDownload();
            RunUntil(() => scene.ui.inputEnabled != 0 && scene.CurrentState == TitleScene.TitleMenu, "the terms page");
            Post(TitleNames.TermsNext);
            RunUntil(() => scene.ui.inputEnabled != 0 && scene.titleMenuStep == 6, "the choice panel");
            Post(TitleNames.ChoiceNewPlayer);
            RunUntil(() => scene.ui.inputEnabled != 0 && scene.titleMenuStep == 11, "the new player's page");
            Post(TitleNames.RouteNext);
            RunUntil(() => scene.Creation != null, "character creation");
            DestroyScene();
            GameRoot.Title.CreationRecord = new MobileCharaParam { Name = name, Job = 1 };
            GameRoot.Title.ResultCode = 1;
            Scene.PreviousSceneName = TitleNames.CharaCreateScene;
        }

        [Test]
        public void ANewPlayerGetsAnAccountAndACharacterAndTheNextStartLogsInAgain()
        {
            ForgetAccount();
            CreateCharacter("Aki");
            StartScene();
            RunUntil(() => scene.Lobbies == 1, "the lobby");
            Assert.IsFalse(GameRoot.ErrorRecorded, GameRoot.ErrorMessage);
            CollectionAssert.AreEqual(kFirstStart.Concat(new[] { "CreateQoID", "QoLogin", "AddQoChara", "GetQoCharaInfo" }),
                                      Requests());
            List<LocalGameServer.Entry> log = server.Log().Skip(logStart).ToList();
            // Every request that sends a session sends the one of the latest typed answer.
            string latest = null;
            int sending = 0;
            foreach (LocalGameServer.Entry entry in log)
            {
                if (entry.SentSessionDigest != null)
                {
                    ++sending;
                    Assert.AreEqual(LocalGameServer.Entry.Digest(latest), entry.SentSessionDigest,
                                    entry.Operation + " sends the latest session");
                }
                if (entry.Session != null)
                    latest = entry.Session;
            }
            Assert.AreEqual(2, sending, "AddQoChara and GetQoCharaInfo send a session");
            string installId = GameRoot.System.InstallId;
            foreach (LocalGameServer.Entry entry in log.Where(e => Field(e, "cid") != null))
                Assert.AreEqual(installId, Field(entry, "cid"), entry.Operation + " names the installation");
            string identifier = Field(log.First(e => e.Operation == "QoLogin"), "lid");
            Assert.IsNotNull(identifier);
            StringAssert.StartsWith("qo-", identifier);

            // The server: the account, the device bound to it, the character named as created.
            object state = server.State();
            object account = Member(Member(state, "accounts"), identifier);
            Assert.IsNotNull(account, "one account under the identifier");
            Assert.AreEqual(identifier, Member(Member(Member(state, "devices"), installId), "identifier"));
            string user = Convert.ToString(Member(account, "user"), System.Globalization.CultureInfo.InvariantCulture);
            var characters = (List<object>)Member(Member(state, "characters"), user);
            Assert.AreEqual(1, characters.Count);
            Assert.AreEqual("Aki", Member(characters[0], "name"));
            string chara = Convert.ToString(Member(characters[0], "number"), System.Globalization.CultureInfo.InvariantCulture);

            // The device: the remembered identifier and character, the user's own record.
            var stored = new AccountStorageHolder();
            stored.Load();
            CollectionAssert.AreEqual(new[] { identifier, chara, null, null, null, null },
                                      new[] { stored.Record.LoginValue1, stored.Record.LoginValue2, stored.Record.LoginValue3,
                                              stored.Record.LoginValue4, stored.Record.LoginValue5, stored.Record.LoginValue6 });
            Assert.AreEqual(3, GameRoot.System.SystemStorage.Record.StartFlags & 3);
            Assert.AreEqual(user, GameRoot.Title.UserNumber.ToString(System.Globalization.CultureInfo.InvariantCulture));
            StringAssert.Contains("_" + user + ".", GameRoot.System.UserStorage.PrimaryName, "owned by the new user");
            Assert.IsTrue(GameRoot.System.UserStorage.Exists());
            Assert.IsTrue(GameRoot.System.UserDataReady);
            Assert.AreEqual(10, GameRoot.System.UserStorage.Record.VisitIds.Length);
            Assert.IsTrue(GameRoot.Title.Identifier.hasIdentifier);
            Assert.AreEqual("Aki", GameRoot.Player.BaseRecord.NameText);

            // The next start: the device is known, the main menu's start logs in with the identifier.
            DestroyScene();
            logStart = server.Log().Count;
            GameRoot.Title = new GlobalTitle();
            Scene.PreviousSceneName = TitleNames.BootScene;
            TouchToStart();
            RunUntil(() => scene.CurrentState == TitleScene.MainMenu, "the main menu");
            RunUntil(() => {
                if (scene.OpenParam != null)
                    scene.Press();
                return scene.ui.inputEnabled != 0;
            }, "the menu takes input");
            Post(TitleNames.MenuStart);
            RunUntil(() => scene.Lobbies == 1, "the lobby again");
            CollectionAssert.AreEqual(new[] { "GetServiceStateInfo", "notice.txt", "number.txt", "DeviceDiscerment",
                                              "QoLogin", "GetQoCharaInfo" }, Requests());
            Assert.AreEqual(identifier, Field(server.Log().Skip(logStart).First(e => e.Operation == "QoLogin"), "lid"));
            stored.Load();
            Assert.AreEqual(identifier, stored.Record.LoginValue1, "unchanged");
            Assert.AreEqual(chara, stored.Record.LoginValue2, "unchanged");
        }

        [Test]
        public void AFatalCodeInTheMiddleOfTheChainShowsTheErrorAndWritesNoAccount()
        {
            ForgetAccount();
            CreateCharacter("Ren");
            server.Fault("AddQoChara", "status=100");
            StartScene();
            RunUntil(() => handler.Dialogs.Count > 0, "the error dialog");
            StringAssert.Contains("100", handler.Dialogs[0].message);
            Assert.AreEqual(0, scene.Lobbies);
            Assert.IsFalse(AccountStorageHolder.Exists(), "no account storage written");
            Assert.AreEqual(0, Count("GetQoCharaInfo"));
        }

        // The stored log-in values: what each log-in kind writes and what a restore makes of the file.
        [Test]
        public void StoredLogInValuesFollowTheLogInKindAndTheTicks()
        {
            StartScene();
            var cases = new[] {
                // kind, remember id, remember password, slots written (0..5), password kept
                new { kind = 0, id = false, pw = false, slots = new[] { "qo-1", "41", null, null, null, null }, pw2 = (string)null },
                new { kind = 1, id = true, pw = false, slots = new[] { null, null, "ident", null, "2", "43" }, pw2 = (string)null },
                new { kind = 1, id = true, pw = true, slots = new[] { null, null, "ident", null, "2", "43" }, pw2 = "secret" },
                new { kind = 1, id = false, pw = false, slots = new[] { null, null, null, null, "2", "43" }, pw2 = (string)null },
            };
            foreach (var c in cases)
            {
                string what = "kind " + c.kind + (c.id ? " +id" : "") + (c.pw ? " +password" : "");
                ForgetAccount();
                GameRoot.Title = new GlobalTitle { LoginKind = c.kind };
                string[] texts = GameRoot.Title.LoginInput.texts;
                texts[1] = "qo-1";
                texts[2] = "41";
                texts[3] = "ident";
                texts[4] = "secret";
                texts[5] = "2";
                texts[6] = "43";
                GameRoot.Title.LoginInput.rememberIdentifier = c.id;
                GameRoot.Title.LoginInput.rememberPassword = c.pw;
                scene.StoreLoginValues();
                var stored = new AccountStorageHolder();
                stored.Load();
                CollectionAssert.AreEqual(c.slots, new[] { stored.Record.LoginValue1, stored.Record.LoginValue2,
                                                           stored.Record.LoginValue3, stored.Record.LoginValue4,
                                                           stored.Record.LoginValue5, stored.Record.LoginValue6 }, what);
                Assert.AreEqual(c.pw2, KeychainAccess.Get(TitleScene.PasswordKey), what + ": the keychain");

                GameRoot.Title = new GlobalTitle();
                GameRoot.System.SelectedCharacter = -5;
                GameRoot.System.AccountStorage.Load();
                scene.RestoreLoginValues();
                GlobalTitle.LoginInputRecord input = GameRoot.Title.LoginInput;
                Assert.AreEqual(c.id, input.rememberIdentifier, what);
                Assert.AreEqual(c.pw, input.rememberPassword, what);
                Assert.AreEqual(c.pw2, input.texts[4], what);
                Assert.AreEqual(c.kind == 0 ? 41 : 43, GameRoot.System.SelectedCharacter, what + ": the character");
                Assert.AreEqual(c.id ? 2 : 0, GameRoot.Title.EntryNumber, what + ": the entry");
                Assert.AreEqual(c.id && c.pw, scene.HasStoredLogin(), what);
            }

            // Numbers the client did not write count as absent.
            ForgetAccount();
            GameRoot.System.AccountStorage.Record.LoginValue3 = "ident";
            GameRoot.System.AccountStorage.Record.LoginValue5 = "y7";
            GameRoot.System.AccountStorage.Record.LoginValue6 = "x12";
            GameRoot.System.AccountStorage.Save();
            GameRoot.Title = new GlobalTitle();
            GameRoot.System.SelectedCharacter = -5;
            scene.RestoreLoginValues();
            Assert.AreEqual(-5, GameRoot.System.SelectedCharacter, "no character id");
            Assert.AreEqual(0, GameRoot.Title.EntryNumber, "no entry number");
            ForgetAccount();
        }

        // The identifier log-in's account text: this start's identifier, else the device check's, else none.
        void UseServerAddresses()
        {
            ServerUrls.ServerA = server.BaseUrl + ServerUrls.SuffixA;
            ServerUrls.ServerB = server.BaseUrl + ServerUrls.SuffixB;
            ServerUrls.ContentServer = server.BaseUrl + ServerUrls.SuffixContent;
        }

        [Test]
        public void TheIdentifierLogInSendsTheNewestAccountText()
        {
            UseServerAddresses();
            StartScene();
            var cases = new[] {
                new { text1 = "qo-new", account = "qo-device", sent = "qo-new" },
                new { text1 = (string)null, account = "qo-device", sent = "qo-device" },
                new { text1 = (string)null, account = (string)null, sent = "" },
            };
            foreach (var c in cases)
            {
                GameRoot.Title = new GlobalTitle();
                GameRoot.Title.LoginInput.texts[1] = c.text1;
                GameRoot.Title.Identifier.accountText = c.account;
                int before = server.Log().Count;
                bool done = false;
                scene.RequestIdLogin(() => done = true);
                RunUntil(() => done, "QoLogin answered");
                LocalGameServer.Entry sent = server.Log().Skip(before).Single(e => e.Operation == "QoLogin");
                Assert.AreEqual(c.sent, Field(sent, "lid") ?? "", c.sent);
                Assert.AreNotEqual(0, GameRoot.Title.UserNumber);
                Assert.AreEqual(1, GameRoot.Title.LoginNumber);
            }
        }

        // The device check outside the start sequence: a failure the handler delivers, the forward code included, goes
        // back to the opening after its dialog.
        [Test]
        public void ADeviceCheckFailureOutsideTheStartSequenceReturnsToTheOpening()
        {
            UseServerAddresses();
            foreach (string status in new[] { "7", "150" })
            {
                DestroyScene();
                StartScene();
                Frame();
                scene.RequestState(TitleScene.TransferMenu);
                Frame();
                server.Fault("DeviceDiscerment", "status=" + status);
                handler.Dialogs.Clear();
                bool succeeded = false;
                scene.RequestDeviceCheck(() => succeeded = true);
                RunUntil(() => handler.Dialogs.Count > 0, status + ": a dialog");
                handler.Dialogs[0].onClosed();
                RunUntil(() => scene.CurrentState == TitleScene.Initialize, status + ": back to the opening");
                Assert.IsFalse(succeeded);
            }
        }
    }
}
