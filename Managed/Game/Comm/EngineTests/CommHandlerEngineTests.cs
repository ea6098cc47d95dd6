using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using Krel.Common.O.Response;
using NUnit.Framework;
using VexilEngine;
using VexilExportTests;

namespace GameEngineTests
{
    // A request handler whose dialogs and scene events are recorded instead of shown and posted.
    public class SpyHandler : CommHandler
    {
        public readonly List<DialogParam> Dialogs = new List<DialogParam>();
        public readonly List<string> Events = new List<string>();
        public readonly List<string> SentSessions = new List<string>();

        protected override void OpenDialog(DialogParam param) { Dialogs.Add(param); }
        protected override void PostSessionEvent(string name) { Events.Add(name); }

        public override Coroutine GetCharaList(uint user, string text1, string text2, string session, int accountMode)
        {
            SentSessions.Add(session);
            return base.GetCharaList(user, text1, text2, session, accountMode);
        }
    }

    [TestFixture]
    public class CommHandlerEngineTests
    {
        LocalGameServer server;
        GameObject go;
        GameObject indicator;
        SpyHandler handler;
        int logStart;
        readonly List<string> opened = new List<string>();
        readonly List<string> notices = new List<string>();
        int quits;

        [SetUp]
        public void SetUp()
        {
            server = LocalGameServer.Shared;
            ServerUrls.ServerA = server.BaseUrl + ServerUrls.SuffixA;
            ServerUrls.ServerB = server.BaseUrl + ServerUrls.SuffixB;
            ServerUrls.ContentServer = server.BaseUrl + ServerUrls.SuffixContent;
            ServerUrls.ServiceStateServer = server.BaseUrl + "/state/";
            go = new GameObject("handler");
            indicator = new GameObject("indicator");
            handler = go.AddComponent<SpyHandler>();
            handler.ConnectingIndicator = indicator;
            GameRoot.Comm = handler;
            GameRoot.System = new GlobalSystem("/nonexistent", "/nonexistent");
            GameRoot.Debug = new GlobalDebug { ServerEnvironment = 1 };
            opened.Clear();
            notices.Clear();
            quits = 0;
            CommHandler.OpenAddress = url => opened.Add(url);
            CommHandler.QuitApplication = () => ++quits;
            CommHandler.PlatformNotification = text => notices.Add(text);
            CommHandler.RunningPlatform = () => 8;
            logStart = server.Log().Count;
        }

        [TearDown]
        public void TearDown()
        {
            GameRoot.Comm = null;
            VexilEngine.Object.DestroyImmediate(go);
            VexilEngine.Object.DestroyImmediate(indicator);
        }

        List<LocalGameServer.Entry> NewEntries() { return server.Log().Skip(logStart).ToList(); }

        void RunUntil(Func<bool> done, int maxFrames = 4000)
        {
            for (int i = 0; i < maxFrames && !done(); ++i)
            {
                Native.PumpDownloads(0.002f);
                Native.RunFrame(0.02f);
                System.Threading.Thread.Sleep(1);
            }
            Assert.IsTrue(done(), "the awaited state was reached");
        }

        void RunFrames(int count)
        {
            for (int i = 0; i < count; ++i)
            {
                Native.PumpDownloads(0.002f);
                Native.RunFrame(0.02f);
            }
        }

        // A callback that records what it receives.
        sealed class Spy<T>
        {
            public readonly List<CommResult> Results = new List<CommResult>();
            public readonly List<T> Values = new List<T>();
            public readonly List<bool> IndicatorShownAtCall = new List<bool>();
            CommHandler owner;

            public Spy(CommHandler owner) { this.owner = owner; }

            public Action<CommResult, T> Callback
            {
                get {
                    return (result, value) => {
                        Results.Add(result);
                        Values.Add(value);
                        IndicatorShownAtCall.Add(owner.ConnectingIndicatorShown);
                    };
                }
            }
        }

        static CommResult Code(int code) { return new CommResult { StatusCode = code, SessionValue = "", Message = "" }; }

        // ---- result sorting ----

        enum Outcome { Callback, ChoiceDialog, StoreNotice, ErrorDialog, DialogThenCallback }

        [Test]
        public void ResultCodesTakeTheirFlows()
        {
            var cases = new[] {
                Tuple.Create(0, Outcome.Callback), Tuple.Create(1, Outcome.Callback), Tuple.Create(103, Outcome.Callback),
                Tuple.Create(3000, Outcome.Callback), Tuple.Create(3002, Outcome.ChoiceDialog),
                Tuple.Create(106, Outcome.ChoiceDialog), Tuple.Create(125, Outcome.StoreNotice),
                Tuple.Create(202, Outcome.StoreNotice), Tuple.Create(100, Outcome.ErrorDialog),
                Tuple.Create(800, Outcome.ErrorDialog), Tuple.Create(910, Outcome.ErrorDialog),
                Tuple.Create(101, Outcome.ErrorDialog), Tuple.Create(300, Outcome.ErrorDialog),
                Tuple.Create(135, Outcome.DialogThenCallback),
            };
            foreach (var c in cases)
            {
                handler.Dialogs.Clear();
                handler.Events.Clear();
                var spy = new Spy<Response>(handler);
                var record = new OperationRecord<Response> { Callback = spy.Callback };
                handler.HandleResult(Code(c.Item1), null, record, true, true, true);
                RunFrames(3);
                string name = c.Item1.ToString();
                switch (c.Item2)
                {
                case Outcome.Callback:
                    Assert.AreEqual(1, spy.Results.Count, name);
                    Assert.AreEqual(c.Item1, spy.Results[0].StatusCode, name);
                    Assert.AreEqual(0, handler.Dialogs.Count, name);
                    break;
                case Outcome.ChoiceDialog:
                    Assert.AreEqual(0, spy.Results.Count, name);
                    Assert.IsNotNull(handler.Dialogs.Single().onButton1, name);
                    Assert.AreSame(handler.Dialogs[0].onButton2, handler.Dialogs[0].onCancel, name);
                    break;
                case Outcome.StoreNotice:
                    Assert.AreEqual(8, handler.Dialogs.Single().contentKind, name);
                    handler.Dialogs[0].onButton3();
                    CollectionAssert.AreEqual(new[] { CommHandler.StoreAddressIPhone }, opened, name);
                    Assert.AreEqual(1, quits, name);
                    opened.Clear();
                    quits = 0;
                    break;
                case Outcome.ErrorDialog:
                    var dialog = (NoticeDialogParam)handler.Dialogs.Single();
                    StringAssert.EndsWith(CommHandler.CodeText(c.Item1), dialog.message, name);
                    handler.UserNumber = 5;
                    handler.SessionText = "s";
                    dialog.onClosed();
                    Assert.AreEqual(0, spy.Results.Count, name);
                    bool recoverable = c.Item1 == 300;
                    Assert.AreEqual(recoverable ? CommHandler.RecoveryEventName : CommHandler.ResetEventName,
                                    handler.Events.Single(), name);
                    Assert.AreEqual(recoverable ? "s" : "", handler.SessionText, name + ": session");
                    Assert.AreEqual(recoverable ? 5u : 0u, handler.UserNumber, name + ": user");
                    break;
                case Outcome.DialogThenCallback:
                    Assert.AreEqual(0, spy.Results.Count, name);
                    handler.Dialogs.Single().onClosed();
                    Assert.AreEqual(135, spy.Results.Single().StatusCode, name);
                    break;
                }
            }
            CollectionAssert.AreEqual(new[] { CommHandler.FatalNotificationText }, notices, "101 notifies once");
        }

        [Test]
        public void SuccessClosesTheIndicatorFirstOnlyWhenAsked()
        {
            foreach (bool closeFirst in new[] { false, true })
            {
                handler.ShowConnectingIndicator(0, null);
                RunFrames(2);
                var spy = new Spy<Response>(handler);
                handler.HandleResult(Code(0), null,
                                     new OperationRecord<Response> { Callback = spy.Callback, CloseIndicatorFirst = closeFirst },
                                     false, true, true);
                RunFrames(3);
                Assert.AreEqual(!closeFirst, spy.IndicatorShownAtCall.Single(), "flag " + closeFirst);
                Assert.AreEqual(!closeFirst, handler.ConnectingIndicatorShown);
                handler.HideConnectingIndicator(null);
                RunFrames(2);
            }
        }

        [Test]
        public void TheForcingHeaderFlagMeansCode132UnlessTheCallerIgnoresIt()
        {
            var response = new Response { header = new ResponseHeader { forceCodeFlag = 1 } };
            var spy = new Spy<Response>(handler);
            var record = new OperationRecord<Response> { Callback = spy.Callback };
            handler.HandleResult(Code(0), response, record, false, true, true);
            RunFrames(3);
            var dialog = (NoticeDialogParam)handler.Dialogs.Single();
            StringAssert.EndsWith(CommHandler.MarkedCodePrefix + "132", dialog.message);
            Assert.AreEqual(0, spy.Results.Count);

            handler.HandleResult(Code(0), response, record, false, true, false);
            RunFrames(3);
            Assert.AreEqual(0, spy.Results.Single().StatusCode, "a quest result is delivered");
        }

        [Test]
        public void InBattleEveryCodeReachesTheCallerUnchanged()
        {
            GameRoot.System.BattleFlag = true;
            foreach (int code in new[] { 3002, 100, 125, 300, 135, 103 })
            {
                var spy = new Spy<Response>(handler);
                handler.HandleResult(Code(code), null, new OperationRecord<Response> { Callback = spy.Callback }, false,
                                     true, true);
                RunFrames(2);
                Assert.AreEqual(code, spy.Results.Single().StatusCode);
            }
            Assert.AreEqual(0, handler.Dialogs.Count);
        }

        [Test]
        public void BackAfterANetworkErrorEmptiesTheSession()
        {
            handler.SessionText = "s";
            handler.UserNumber = 9;
            handler.ClientText1 = "a";
            handler.ClientText2 = "b";
            handler.SetFadeMode(true);
            handler.HandleResult(Code(3002), null, new OperationRecord<Response>(), false, false, true);
            RunFrames(3);
            NoticeDialogParam dialog = (NoticeDialogParam)handler.Dialogs.Single();
            Assert.AreEqual(ContentsDatabase.GetSystemText(CommHandler.NetworkMessageKey), dialog.message);
            dialog.onButton2();
            Assert.AreEqual(new object[] { "", 0u, "", "", false },
                            new object[] { handler.SessionText, handler.UserNumber, handler.ClientText1,
                                           handler.ClientText2, handler.IsFadeMode() });
            CollectionAssert.AreEqual(new[] { CommHandler.ResetEventName }, handler.Events);
        }

        [Test]
        public void ErrorDialogTexts()
        {
            Assert.AreEqual("999", CommHandler.CodeText(999));
            Assert.AreEqual("007", CommHandler.CodeText(7));
            Assert.AreEqual("1000", CommHandler.CodeText(1000));
            handler.ShowErrorDialog(100, null);
            handler.ShowKeyedErrorDialog(100, "t", "1\n2\n3\n4\n5", null);
            var shortOne = (NoticeDialogParam)handler.Dialogs[0];
            var longOne = (NoticeDialogParam)handler.Dialogs[1];
            Assert.AreEqual(5, shortOne.lineCount, "one line still sizes for five");
            Assert.AreEqual(7, longOne.lineCount);
            Assert.AreEqual("100" + CommHandler.MessageKeySuffix + CommHandler.CodeSeparator + CommHandler.CodePrefix + "100",
                            shortOne.message);
            Assert.AreEqual(1, shortOne.contentKind);
            Assert.AreEqual(0.5f, shortOne.overlayAlpha);
            Assert.IsNotNull(shortOne.onCancel);
        }

        [Test]
        public void StoreAddressFollowsThePlatform()
        {
            var cases = new[] { Tuple.Create(8, CommHandler.StoreAddressIPhone), Tuple.Create(11, CommHandler.StoreAddressAndroid),
                                Tuple.Create(2, CommHandler.StoreAddressAndroid), Tuple.Create(0, CommHandler.StoreAddressAndroid) };
            foreach (var c in cases)
            {
                CommHandler.RunningPlatform = () => c.Item1;
                Assert.AreEqual(c.Item2, handler.GetPlatformStoreAddress(), c.Item1.ToString());
            }
        }

        [Test]
        public void AfterAFadeTheStoreActionResetsInsteadOfQuitting()
        {
            handler.SetFadeMode(true);
            handler.OnPlatformNoticeError(Code(202), true);
            RunFrames(3);
            handler.Dialogs.Single().onButton3();
            Assert.AreEqual(1, opened.Count);
            Assert.AreEqual(0, quits);
            CollectionAssert.AreEqual(new[] { CommHandler.ResetEventName }, handler.Events);
        }

        // ---- against the local server ----

        [Test]
        public void LoginSetsTheUserAndTheNextRequestSendsTheNewSession()
        {
            var login = new Spy<LoginResponse>(handler);
            handler.Login("handler-acc", "pw", "idt", 1, "dev", "1.2.3", 2, login.Callback, true, false);
            RunUntil(() => login.Results.Count == 1);
            Assert.AreEqual(0, login.Results[0].StatusCode);
            Assert.AreEqual((uint)login.Values[0].value1, handler.UserNumber);
            Assert.AreNotEqual(0u, handler.UserNumber);
            Assert.AreEqual("dev", handler.ClientText1);
            string session = handler.SessionText;
            Assert.IsNotEmpty(session);

            var list = new Spy<GetCharaListResponse>(handler);
            handler.GetCharaList(0, list.Callback, true, false);
            RunUntil(() => list.Results.Count == 1);
            CollectionAssert.AreEqual(new[] { session }, handler.SentSessions);
            Assert.AreNotEqual(session, handler.SessionText, "each answer brings its own session");

            var logout = new Spy<LogoutResponse>(handler);
            handler.Logout(1, logout.Callback, true);
            RunUntil(() => logout.Results.Count == 1);
            Assert.AreEqual(0u, handler.UserNumber);
            Assert.AreEqual("", handler.ClientText1);
            Assert.AreEqual("", handler.ClientText2);
            Assert.AreEqual(logout.Results[0].SessionValue, handler.SessionText, "only the logout's own session");
        }

        [Test]
        public void TheCharacterListDecidesWhichRequestsGoToTheLinkedServer()
        {
            var login = new Spy<LoginResponse>(handler);
            handler.Login("handler-linked", "pw", "idt", 1, "dev", "1.2.3", 2, login.Callback, true, false);
            RunUntil(() => login.Results.Count == 1);
            var added = new Spy<AddMobileCharaResponse>(handler);
            handler.AddMobileChara(new MobileCharaParam { Name = "Lin", Job = 1 }, added.Callback, true);
            handler.AddMobileChara(new MobileCharaParam { Name = "Pla", Job = 2 }, added.Callback, true);
            RunUntil(() => added.Results.Count == 2);
            var init = new Spy<MainCharaInitSetResponse>(handler);
            handler.MainCharaInitSet((uint)added.Values[0].Int1, 1, init.Callback, true);
            handler.MainCharaInitSet((uint)added.Values[1].Int1, 0, init.Callback, true);
            RunUntil(() => init.Results.Count == 2);
            var list = new Spy<GetCharaListResponse>(handler);
            handler.GetCharaList(0, list.Callback, true, false);
            RunUntil(() => list.Results.Count == 1);
            CharaLookParam[] charas = list.Values[0].charas.ToArray();
            Assert.AreEqual(2, charas.Length);
            Assert.IsTrue(handler.IsLinkedCharacter(charas[0].UInt1));
            Assert.IsFalse(handler.IsLinkedCharacter(charas[1].UInt1));
            Assert.IsFalse(handler.IsLinkedCharacter(987654), "an unknown character is not linked");

            var mag = new Spy<ChangeMagResponse>(handler);
            int before = NewEntries().Count;
            handler.ChangeMag(charas[0].UInt1, 3, mag.Callback, true);
            RunUntil(() => mag.Results.Count == 1);
            handler.ChangeMag(charas[1].UInt1, 3, mag.Callback, true);
            RunUntil(() => mag.Results.Count == 2);
            string[] paths = NewEntries().Skip(before).Select(e => e.Path).ToArray();
            Assert.AreEqual(2, paths.Length);
            StringAssert.StartsWith(new Uri(ServerUrls.ServerA).AbsolutePath, paths[0], "linked: server A");
            StringAssert.StartsWith(new Uri(ServerUrls.ServerB).AbsolutePath, paths[1], "plain: server B");

            var bonus = new Spy<GetMainLoginBonusResponse>(handler);
            before = NewEntries().Count;
            handler.GetMainLoginBonus(charas[1].UInt1, bonus.Callback, true);
            RunFrames(3);
            Assert.AreEqual(3000, bonus.Results.Single().StatusCode, "not linked: refused at once");
            Assert.IsFalse(handler.ConnectingIndicatorShown);
            Assert.AreEqual(before, NewEntries().Count, "nothing sent");
        }

        [Test]
        public void TwoCallsOfOneFamilyEachGetTheirOwnAnswer()
        {
            var first = new Spy<LoginResponse>(handler);
            var second = new Spy<LoginResponse>(handler);
            handler.Login("handler-one", "pw", "idt", 1, "dev", "1", 2, first.Callback, true, false);
            handler.Login("handler-two", "pw", "idt", 1, "dev", "1", 2, second.Callback, true, false);
            RunUntil(() => first.Results.Count + second.Results.Count == 2);
            Assert.AreEqual(1, first.Results.Count);
            Assert.AreEqual(1, second.Results.Count);
            Assert.AreNotEqual(first.Values[0].value1, second.Values[0].value1);
        }

        [Test]
        public void RetryAfterANetworkErrorResendsTheSameRequestOnce()
        {
            server.Fault("GetCharaList", "status=106");
            var list = new Spy<GetCharaListResponse>(handler);
            handler.GetCharaList(4, list.Callback, true, false);
            RunUntil(() => handler.Dialogs.Count == 1);
            Assert.AreEqual(0, list.Results.Count);
            // Another request in between must not be the one retried.
            var text = new Spy<string>(handler);
            handler.GetText(text.Callback, true);
            RunUntil(() => text.Results.Count == 1);
            handler.Dialogs[0].onButton1();
            RunUntil(() => list.Results.Count == 1);
            Assert.AreEqual(0, list.Results[0].StatusCode);
            var sent = NewEntries().Where(e => e.Operation == "GetCharaList").ToList();
            Assert.AreEqual(2, sent.Count);
            // The same request again, with the session of that moment.
            Func<LocalGameServer.Entry, string[]> form = e =>
                e.Fields.Where(f => f.Key != RequestKeys.Session).Select(f => f.Key + "=" + f.Value).ToArray();
            CollectionAssert.AreEqual(form(sent[0]), form(sent[1]));
            Assert.AreEqual(2, sent[1].Fields.Count(f => f.Key == RequestKeys.Session) + 1);
        }

        [Test]
        public void UntypedOperationsDeliverFailuresWithoutDialogs()
        {
            server.Fault("*", "closed");
            var text = new Spy<string>(handler);
            handler.GetText(text.Callback, true);
            RunUntil(() => text.Results.Count == 1);
            Assert.AreEqual(3002, text.Results[0].StatusCode);
            Assert.AreEqual(0, handler.Dialogs.Count);

            var simple = new Spy<Response>(handler);
            handler.PostSimpleA(simple.Callback);
            RunUntil(() => simple.Results.Count == 1);
            Assert.IsFalse(simple.IndicatorShownAtCall[0], "the indicator is closed first");
            handler.PostSimpleA(simple.Callback);
            RunUntil(() => simple.Results.Count == 2);
            Assert.AreEqual(0, simple.Results[1].StatusCode);
            Assert.IsFalse(simple.IndicatorShownAtCall[1], "also on success");
        }

        [Test]
        public void ACutAnswerReachesTheCallerOnceAsALocalFailure()
        {
            server.Fault("*", "cut");
            var login = new Spy<LoginResponse>(handler);
            handler.Login("handler-cut", "pw", "idt", 1, "dev", "1", 2, login.Callback, true, false);
            RunUntil(() => login.Results.Count == 1);
            RunFrames(5);
            Assert.AreEqual(3000, login.Results.Single().StatusCode);
            Assert.AreEqual(0, handler.Dialogs.Count);
        }

        [Test]
        public void DownloadsDecodeOnAWorkerAndEachCallGetsItsOwnRecord()
        {
            byte[] bytes;
            using (var stream = new MemoryStream())
            {
                new ContentsTypeModel().Serialize(stream, new FigureData());
                bytes = stream.ToArray();
            }
            GameRoot.System.CharacterSettings = bytes;
            var first = new Spy<FigureData>(handler);
            var second = new Spy<FigureData>(handler);
            handler.QueueRequest(first.Callback, false);
            handler.QueueRequest(second.Callback, false);
            RunUntil(() => first.Results.Count + second.Results.Count == 2);
            Assert.IsInstanceOf<FigureData>(first.Values.Single());
            Assert.IsInstanceOf<FigureData>(second.Values.Single());

            var figure = new Spy<FigureSettingBook>(handler);
            handler.DownloadFigureData("handler-missing.bin", figure.Callback, false);
            RunUntil(() => figure.Results.Count == 1);
            Assert.AreNotEqual(0, figure.Results[0].StatusCode);
            Assert.IsNull(figure.Values[0]);
        }

        // ---- the connecting indicator ----

        [Test]
        public void AQuietRequestStartsLaterWithNothingShown()
        {
            var login = new Spy<LoginResponse>(handler);
            handler.Login("handler-quiet", "pw", "idt", 1, "dev", "1", 2, login.Callback, true, true);
            RunFrames(2);
            Assert.IsFalse(indicator.activeSelf, "nothing on the screen");
            Assert.IsTrue(handler.ConnectingIndicatorShown);
            RunFrames(3);
            Assert.AreEqual(0, NewEntries().Count, "the request waits for the quiet opening");
            RunUntil(() => login.Results.Count == 1);
            RunFrames(12);
            Assert.IsFalse(handler.QuietIndicator, "cleared when the indicator closed");
            Assert.IsFalse(handler.ConnectingIndicatorShown);
        }

        [Test]
        public void AChainWithTheIndicatorLeftUpShowsItOnce()
        {
            var list = new Spy<GetCharaListResponse>(handler);
            handler.GetCharaList(0, list.Callback, false, false);
            RunUntil(() => list.Results.Count == 1);
            Assert.IsTrue(list.IndicatorShownAtCall[0]);
            Assert.IsTrue(indicator.activeSelf);
            handler.GetCharaList(0, list.Callback, true, false);
            RunFrames(1);
            Assert.IsTrue(indicator.activeSelf, "still up, not reopened");
            RunUntil(() => list.Results.Count == 2);
            RunFrames(2);
            Assert.IsFalse(indicator.activeSelf);
        }

        [Test]
        public void HideAllHandsItsContinuationToTheFirstKindClosed()
        {
            handler.LabelledIndicator = new GameObject("labelled");
            handler.PlacedIndicator = new GameObject("placed");
            try
            {
                handler.ShowPlacedIndicator(1, 2, null);
                RunFrames(2);
                handler.ShowLabelledIndicator(3, "t", 4, null);
                Assert.IsTrue(handler.LabelledIndicatorShown && handler.PlacedIndicatorShown);
                int runs = 0;
                bool labelledClosedFirst = false;
                handler.HideAllIndicators(() => {
                    ++runs;
                    labelledClosedFirst = !handler.LabelledIndicatorShown;
                });
                RunFrames(3);
                Assert.AreEqual(1, runs);
                Assert.IsTrue(labelledClosedFirst);
                Assert.IsFalse(handler.PlacedIndicatorShown);
                Assert.AreEqual("3", handler.LabelText1Value);
            }
            finally
            {
                VexilEngine.Object.DestroyImmediate(handler.LabelledIndicator);
                VexilEngine.Object.DestroyImmediate(handler.PlacedIndicator);
            }
        }

        [Test]
        public void FixedNoticesAndTheirExits()
        {
            handler.ShowFixedNoticeA(null);
            handler.ShowFixedNoticeB(null);
            handler.ShowSystemNoticeDialog(null);
            handler.ShowPlatformNoticeDialog(() => { });
            var notices = handler.Dialogs.Cast<NoticeDialogParam>().ToList();
            CollectionAssert.AreEqual(new[] { CommHandler.FixedNoticeKeyA, CommHandler.FixedNoticeKeyB,
                                              CommHandler.SystemNoticeKey, CommHandler.StoreNoticeKey },
                                      notices.Select(n => n.message));
            CollectionAssert.AreEqual(new[] { 1, 0, 1, 1 }, notices.Select(n => n.lineCount), "line counts where set");
            CollectionAssert.AreEqual(new[] { 1, 1, 1, 8 }, notices.Select(n => n.contentKind));
            Assert.IsNotNull(notices[3].onButton3);

            handler.Dialogs.Clear();
            handler.CloseThenNoticeA();
            RunFrames(3);
            var closeThen = (NoticeDialogParam)handler.Dialogs.Single();
            Assert.AreEqual(CommHandler.FixedNoticeKeyA, closeThen.message);
            Assert.IsEmpty(handler.Events);
            closeThen.onCancel();
            CollectionAssert.AreEqual(new[] { CommHandler.ResetEventName }, handler.Events);

            handler.Dialogs.Clear();
            int ran = 0;
            handler.CloseThenNoticeThen(7, () => ++ran);
            RunFrames(3);
            ((NoticeDialogParam)handler.Dialogs.Single()).onCancel();
            RunFrames(10);
            Assert.AreEqual(0, ran, "not before half a second");
            RunFrames(20);
            Assert.AreEqual(1, ran);
        }
        [Test]
        public void InFadeModeTheDialogWaitsForTheFadeOutAndTheRetryForTheFadeIn()
        {
            var fade = go.AddComponent<FadeManager>();
            GameRoot.Fade = fade;
            try
            {
                handler.SetFadeMode(true);
                handler.SetFadeOutParams(1, new Color(0, 0, 0, 1), 0.2, 0);
                handler.SetFadeInParams(2, new Color(0, 0, 0, 1), 0.2, 0);
                handler.OnNetworkError(Code(3002));
                RunFrames(3);
                Assert.IsEmpty(handler.Dialogs, "not during the fade");
                RunFrames(15);
                var dialog = (NoticeDialogParam)handler.Dialogs.Single();
                Assert.IsFalse(fade.entries[1].gameObject.activeSelf, "faded out");
                int requests = 0;
                handler.LastRequest = () => ++requests;
                handler.OnNetworkError(Code(3002));
                RunFrames(20);
                ((NoticeDialogParam)handler.Dialogs.Last()).onButton1();
                RunFrames(3);
                Assert.AreEqual(0, requests, "the retry waits for the fade in");
                Assert.IsTrue(fade.entries[2].gameObject.activeSelf);
                RunFrames(15);
                Assert.AreEqual(1, requests);
            }
            finally
            {
                GameRoot.Fade = null;
            }
        }
    }
}
