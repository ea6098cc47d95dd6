using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Net;
using System.Net.Sockets;
using System.Text;
using Krel.Common.O.Response;
using NUnit.Framework;
using VexilEngine;
using VexilExportTests;
using K = RequestKeys;

namespace GameEngineTests
{
    // The dispatcher against the local game server: the server's request log is the oracle for the forms.
    [TestFixture]
    public class CommManagerEngineTests
    {
        const uint kUser = 4294967295u;
        const string kText1 = "dev";
        const string kText2 = "1.2.3";
        const string kSession = "S";
        const string kMasked = "***";
        LocalGameServer server;
        GameObject go;
        RecordingComm comm;
        int logStart;

        [SetUp]
        public void SetUp()
        {
            server = LocalGameServer.Shared;
            SetBases(server.BaseUrl);
            go = new GameObject("comm");
            comm = go.AddComponent<RecordingComm>();
            comm.LogLines = () => server.Log().Count - logStart;
            GameRoot.System = new GlobalSystem("/nonexistent", "/nonexistent");
            GameRoot.Debug = new GlobalDebug { ServerEnvironment = 1 };
            GameRoot.ErrorRecorded = false;
            logStart = server.Log().Count;
        }

        [TearDown]
        public void TearDown()
        {
            if (go != null)
                VexilEngine.Object.DestroyImmediate(go);
        }

        static void SetBases(string url)
        {
            ServerUrls.ServerA = url + ServerUrls.SuffixA;
            ServerUrls.ServerB = url + ServerUrls.SuffixB;
            ServerUrls.ContentServer = url + ServerUrls.SuffixContent;
            ServerUrls.ServiceStateServer = url + "/state/";
        }

        List<LocalGameServer.Entry> NewEntries() { return server.Log().Skip(logStart).ToList(); }

        // Frames until the predicate holds (bounded).
        void RunUntil(Func<bool> done, int maxFrames = 4000, float frame = 0.02f)
        {
            for (int i = 0; i < maxFrames && !done(); ++i)
            {
                Native.PumpDownloads(0.002f);
                ++comm.Frame;
                Native.RunFrame(frame);
                if (comm.isDone)
                    System.Threading.Thread.Sleep(1);
            }
            Assert.IsTrue(done(), "the awaited state was reached");
        }

        void RunCalls(int count) { RunUntil(() => comm.Calls.Count >= count); }

        // One request: the log entry it produced.
        LocalGameServer.Entry Sent(Action<CommManager> request)
        {
            int before = NewEntries().Count;
            request(comm);
            RunUntil(() => NewEntries().Count > before && !comm.IsBusy());
            List<LocalGameServer.Entry> entries = NewEntries();
            Assert.AreEqual(before + 1, entries.Count,
                            "one request: " + string.Join(", ", entries.Select(e => e.Method + " " + e.Path + " " + e.Fault).ToArray()));
            return entries[before];
        }

        static string F(params string[] keysAndValues)
        {
            var parts = new List<string>();
            for (int i = 0; i < keysAndValues.Length; i += 2)
                parts.Add(keysAndValues[i] + "=" + keysAndValues[i + 1]);
            return string.Join(" ", parts.ToArray());
        }

        static readonly string U = K.User, T1 = K.ClientText1, T2 = K.ClientText2, C = K.Character, S = K.Session;
        static readonly string[] Common = { K.User, "4294967295", K.ClientText1, kText1, K.ClientText2, kText2 };

        static string Fc(params string[] rest) { return F(Common.Concat(rest).ToArray()); }

        [Test]
        public void FormsFollowTheGoldenTable()
        {
            var cases = new List<Tuple<string, Action<CommManager>, string, string>> {
                Tuple.Create<string, Action<CommManager>, string, string>("Login, extra text empty",
                    c => c.Login("acc", "pw", "idt", 5, kText1, kText2, 2, ""), "/account/Login",
                    F(K.AccountText1, kMasked, K.AccountText2, kMasked, K.AccountMode, "2", T1, kText1, T2, kText2,
                      K.IdentityText, kMasked, K.IdentityNumber, "5", K.ExtraText, "")),
                Tuple.Create<string, Action<CommManager>, string, string>("GetServiceState: no U, no S",
                    c => c.GetServiceState(kText1, kText2), "/state/GetServiceStateInfo", F(T1, kText1, T2, kText2)),
                Tuple.Create<string, Action<CommManager>, string, string>("DeviceDiscerment: no U, no S",
                    c => c.DeviceDiscerment(kText1, "tok", 3), "/game/DeviceDiscerment",
                    F(T1, kText1, K.NotifyText, "tok", K.NotifyFlags, "3")),
                Tuple.Create<string, Action<CommManager>, string, string>("ChangeDevice, no linked identifier",
                    c => c.ChangeDevice(kUser, 5, kText1, kText2, "pp", null, kSession), "/game/ChangeDevice",
                    F(U, "4294967295", T1, kText1, K.IdentityNumber, "5", T2, kText2, K.PassPhrase, kMasked, S, kMasked)),
                Tuple.Create<string, Action<CommManager>, string, string>("ChangeDevice, empty linked identifier",
                    c => c.ChangeDevice(kUser, 5, kText1, kText2, "pp", "", kSession), "/game/ChangeDevice",
                    F(U, "4294967295", T1, kText1, K.IdentityNumber, "5", T2, kText2, K.PassPhrase, kMasked, S, kMasked)),
                Tuple.Create<string, Action<CommManager>, string, string>("ChangeDevice, linked identifier",
                    c => c.ChangeDevice(kUser, 5, kText1, kText2, "pp", "L1", kSession), "/game/ChangeDevice",
                    F(T1, kText1, K.IdentityNumber, "5", T2, kText2, K.PassPhrase, kMasked, K.LinkedId, "L1", S, kMasked)),
                Tuple.Create<string, Action<CommManager>, string, string>("GetShipList: no field",
                    c => c.GetShipList(), "/game/GetShipList", ""),
                Tuple.Create<string, Action<CommManager>, string, string>("ForwardQoData",
                    c => c.ForwardQoData(kUser, kText1, kText2, kSession, 7), "/account/ForwardQoData",
                    Fc(S, kMasked, C, "7")),
                Tuple.Create<string, Action<CommManager>, string, string>("ForwardQoData, short form",
                    c => c.ForwardQoDataAlt(kText1, kText2), "/account/ForwardQoData", F(T1, kText1, T2, kText2)),
                Tuple.Create<string, Action<CommManager>, string, string>("ChangeChipViewState keys from 0",
                    c => c.ChangeChipViewState(kUser, 7, kText1, kText2, kSession, new long[] { 10, -1, 3 }),
                    "/game/ChangeChipViewState",
                    F(T1, kText1, T2, kText2, S, kMasked, U, "4294967295", C, "7", K.ChipViewList + "0_", "10",
                      K.ChipViewList + "1_", "-1", K.ChipViewList + "2_", "3")),
                Tuple.Create<string, Action<CommManager>, string, string>("DeleteMail: flags, 64-bit, 32-bit",
                    c => c.DeleteMail(kUser, kText1, kText2, 7, new[] { true, false }, new uint[] { 7, 8 },
                                      new long[] { 10, 20 }, kSession), "/game/DeleteMail",
                    Fc(C, "7", K.MailFlagsList + "1_", ProtocolRequest.FlagTrue, K.MailFlagsList + "2_",
                       ProtocolRequest.FlagFalse, K.MailNumbersList + "1_", "10", K.MailNumbersList + "2_", "20",
                       K.MailCodesList + "1_", "7", K.MailCodesList + "2_", "8", S, kMasked)),
                Tuple.Create<string, Action<CommManager>, string, string>("GetQuestList without its options",
                    c => c.GetQuestList(kUser, kText1, kText2, 7, 3, 0, 0, kSession), "/game/GetQuestList",
                    Fc(C, "7", S, kMasked)),
                Tuple.Create<string, Action<CommManager>, string, string>("GetQuestList with its options",
                    c => c.GetQuestList(kUser, kText1, kText2, 7, 3, 4, 5, kSession), "/game/GetQuestList",
                    Fc(C, "7", K.ListSelector1, "3", K.QuestNumber, "4", K.ListSelector2, "5", S, kMasked)),
                Tuple.Create<string, Action<CommManager>, string, string>("GetMailList without its selector",
                    c => c.GetMailList(kUser, kText1, kText2, 7, kSession, -1), "/game/GetMailList",
                    Fc(C, "7", S, kMasked)),
                Tuple.Create<string, Action<CommManager>, string, string>("GetMailList with selector 0",
                    c => c.GetMailList(kUser, kText1, kText2, 7, kSession, 0), "/game/GetMailList",
                    Fc(C, "7", S, kMasked, K.ListKind, "0")),
                Tuple.Create<string, Action<CommManager>, string, string>("SaleItem: -1 and ten digits",
                    c => c.SaleItem(kUser, 7, new long[] { -1 }, new uint[] { 4294967295u }, kText1, kText2, kSession),
                    "/game/SaleItem",
                    Fc(C, "7", K.ItemSerialsList + "1_", "-1", K.ItemNumbersList + "1_", "4294967295", S, kMasked)),
                Tuple.Create<string, Action<CommManager>, string, string>("DoGachaLinked: session third",
                    c => c.DoGachaLinked(kUser, 7, 1, 2, 3, -4, 0, 0, kText1, kText2, kSession), "/account/DoGachaLinks",
                    F(T1, kText1, T2, kText2, S, kMasked, U, "4294967295", C, "7", K.GachaPrefix + "1", "1",
                      K.GachaPrefix + "2", "2", K.GachaPrefix + "3", "3", K.GachaPrefix + "4", "-4", K.GachaG5, "0",
                      K.BoxGachaX3, "0")),
            };
            var failures = new List<string>();
            foreach (var c in cases)
            {
                LocalGameServer.Entry entry = Sent(c.Item2);
                if (entry.Path != c.Item3 || entry.FieldText() != c.Item4)
                    failures.Add(c.Item1 + ": " + entry.Path + " [" + entry.FieldText() + "], expected " + c.Item3 +
                                 " [" + c.Item4 + "]");
            }
            Assert.IsEmpty(failures, string.Join("\n", failures.ToArray()));
        }

        static Tuple<string, Action<CommManager>, string, string> Case(string name, Action<CommManager> call, string path,
                                                                      string fields)
        {
            return Tuple.Create(name, call, path, fields);
        }

        void CheckCases(IEnumerable<Tuple<string, Action<CommManager>, string, string>> cases)
        {
            var failures = new List<string>();
            foreach (var c in cases)
            {
                LocalGameServer.Entry entry = Sent(c.Item2);
                if (entry.Path != c.Item3 || entry.FieldText() != c.Item4)
                    failures.Add(c.Item1 + ": " + entry.Path + " [" + entry.FieldText() + "], expected " + c.Item3 +
                                 " [" + c.Item4 + "]");
            }
            Assert.IsEmpty(failures, string.Join("\n", failures.ToArray()));
        }

        // Run under a culture whose dates and numbers differ from the invariant ones: the forms must not change.
        [Test]
        public void CatalogueFormsFollowTheGoldenTable()
        {
            var culture = System.Threading.Thread.CurrentThread.CurrentCulture;
            System.Threading.Thread.CurrentThread.CurrentCulture = new System.Globalization.CultureInfo("de-DE");
            try
            {
                CatalogueCases();
            }
            finally
            {
                System.Threading.Thread.CurrentThread.CurrentCulture = culture;
            }
        }

        void CatalogueCases()
        {
            var time = new DateTime(2026, 3, 4, 5, 6, 7);
            string timeText = "03/04/2026 05:06:07";
            string A = "/account/", B = "/game/";
            CheckCases(new[] {
                Case("ReceiveQuestOrder, support 0", c => c.ReceiveQuestOrder(kUser, kText1, kText2, 7, 9, 0u, kSession),
                     B + RequestRoutes.ReceiveQuestOrderPath, Fc(C, "7", K.QuestNumber, "9", K.SupportUser, "0", S, kMasked)),
                Case("ReceiveQuestOrder, no support", c => c.ReceiveQuestOrder(kUser, kText1, kText2, 7, 9, null, kSession),
                     B + RequestRoutes.ReceiveQuestOrderPath, Fc(C, "7", K.QuestNumber, "9", S, kMasked)),
                Case("CancelQuestOrder 7, 8", c => c.CancelQuestOrder(kUser, kText1, kText2, 7, new[] { 7, 8 }, kSession),
                     B + "CancelQuestOrder", Fc(C, "7", K.QuestOrderList + "1_", "7", K.QuestOrderList + "2_", "8", S, kMasked)),
                Case("QuestResult, absent list", c => c.QuestResult(kUser, kText1, kText2, 7, 3, null, kSession),
                     B + "QuestResult", Fc(C, "7", K.ResultNumber, "3", S, kMasked)),
                Case("ReliefRequest: S before its list", c => c.ReliefRequest(kUser, kText1, kText2, 7, -2, new[] { 1 }, kSession),
                     B + "ReliefRequest", Fc(C, "7", S, kMasked, K.QuestNumber, "-2", K.ReliefList + "1_", "1")),
                Case("GetGachaCategory reorders its arguments", c => c.GetGachaCategory(kUser, 7, kText1, kText2, kSession),
                     B + "GetGachaCategory", Fc(C, "7", S, kMasked)),
                Case("GetExtremePass on A", c => c.GetExtremePass(kUser, kText1, kText2, 0, kSession),
                     A + "GetExtremePass", Fc(C, "0", S, kMasked)),
                Case("SendMail: flag before C", c => c.SendMail(kUser, kText1, kText2, 7, true, 5, "x1", "x2", -9L, kSession),
                     B + "SendMail", Fc(K.MailFlag, ProtocolRequest.FlagTrue, C, "7", K.MailNumber, "5", K.MailText1, "x1",
                                        K.MailText2, "x2", K.ItemSerial, "-9", S, kMasked)),
                Case("GetMailBody: two numbers, empty second list",
                     c => c.GetMailBody(kUser, kText1, kText2, 7, false, 999, new long[] { 1, 2 }, new long[0], kSession),
                     B + "GetMailBody", Fc(K.MailFlag, ProtocolRequest.FlagFalse, C, "7", K.MailCode, "999",
                                           K.MailNumbersList + "1_", "1", K.MailNumbersList + "2_", "2", S, kMasked)),
                Case("GetMailAttachItem: flag after C",
                     c => c.GetMailAttachItem(kUser, kText1, kText2, 7, true, 11, 12, 13, kSession), B + "GetMailAttachItem",
                     Fc(C, "7", K.MailFlag, ProtocolRequest.FlagTrue, K.AttachNumber1, "11", K.AttachNumber2, "12",
                        K.AttachKind, "13", S, kMasked)),
                Case("SearchTavo: C second", c => c.SearchTavo(kUser, 7, kText1, kText2, 0, "", kSession), B + "SearchTavo",
                     F(U, "4294967295", C, "7", T1, kText1, T2, kText2, K.SearchNumber, "0", K.SearchText, "", S, kMasked)),
                Case("FriendRequestReply", c => c.FriendRequestReply(kUser, kText1, kText2, 7, 5, 1, kSession),
                     B + "FriendRequestReply", Fc(C, "7", K.FriendUser, "5", K.FriendAnswer, "1", S, kMasked)),
                Case("ReleaseFriend: own key", c => c.ReleaseFriend(kUser, kText1, kText2, 7, 5, kSession), B + "ReleaseFriend",
                     Fc(C, "7", K.ReleasedFriend, "5", S, kMasked)),
                Case("GiveMagDevice: serials above 2^31",
                     c => c.GiveMagDevice(kUser, kText1, kText2, 7, 3000000000L, 4, kSession), B + "GiveMagDevice",
                     Fc(C, "7", K.ItemSerial, "3000000000", K.GivenItemSerial, "4", S, kMasked)),
                Case("GrindChip: the largest chip, zero materials",
                     c => c.GrindChip(kUser, kText1, kText2, 7, ulong.MaxValue, 0, 0, 0, 0, 0, kSession), B + "GrindChip",
                     Fc(C, "7", K.GrindBaseChip, "18446744073709551615", K.MaterialChipPrefix + "1", "0",
                        K.MaterialChipPrefix + "2", "0", K.MaterialChipPrefix + "3", "0", K.MaterialChipPrefix + "4", "0",
                        K.MaterialChipPrefix + "5", "0", S, kMasked)),
                Case("EvolutionChip: own base key", c => c.EvolutionChip(kUser, kText1, kText2, 7, 1, 2, 3, 4, 5, 6, kSession),
                     B + "EvolutionChip", Fc(C, "7", K.EvolutionBaseChip, "1", K.MaterialChipPrefix + "1", "2",
                                             K.MaterialChipPrefix + "2", "3", K.MaterialChipPrefix + "3", "4",
                                             K.MaterialChipPrefix + "4", "5", K.MaterialChipPrefix + "5", "6", S, kMasked)),
                Case("GrindItem", c => c.GrindItem(kUser, kText1, kText2, 7, 1, 2, 3, kSession), B + "GrindItem",
                     Fc(C, "7", K.ItemSerial, "1", K.GrindItemY, "2", K.GrindItemZ, "3", S, kMasked)),
                Case("DoBoxGacha", c => c.DoBoxGacha(kUser, 7, 1, -2, 3, kText1, kText2, kSession), A + "DoBoxGacha",
                     F(T1, kText1, T2, kText2, S, kMasked, U, "4294967295", C, "7", K.BoxGachaX1, "1", K.BoxGachaX2, "-2",
                       K.BoxGachaX3, "3")),
                Case("ReceiveUrgentQuestOrder, no P: eight fields, invariant time",
                     c => c.ReceiveUrgentQuestOrder(kUser, kText1, kText2, 7, 9, null, -1, time, kSession),
                     B + RequestRoutes.ReceiveUrgentQuestOrderPath,
                     Fc(C, "7", K.QuestNumber, "9", K.UrgentOrderValue, "-1", K.UrgentOrderTime, timeText, S, kMasked)),
                Case("ReceiveUrgentQuestOrder, P 0: nine fields",
                     c => c.ReceiveUrgentQuestOrder(kUser, kText1, kText2, 7, 9, 0, -1, time, kSession),
                     B + RequestRoutes.ReceiveUrgentQuestOrderPath,
                     Fc(C, "7", K.QuestNumber, "9", K.SupportUser, "0", K.UrgentOrderValue, "-1", K.UrgentOrderTime, timeText,
                        S, kMasked)),
                Case("SearchMyShopItem, fresh conditions",
                     c => c.SearchMyShopItem(kUser, kText1, kText2, 7, new CommManager.SearchMyShopItemParam(), 3, kSession),
                     B + "SearchMyShopItem",
                     Fc(C, "7", K.ShopSearchText1, "", K.ShopSearchText2, "",
                        K.ShopSearchNumberPrefix + "1", "0", K.ShopSearchNumberPrefix + "2", "0", K.ShopSearchNumberPrefix + "3", "0",
                        K.ShopSearchNumberPrefix + "4", "0", K.ShopSearchNumberPrefix + "5", "0", K.ShopSearchNumberPrefix + "6", "0",
                        K.ShopSearchNumberPrefix + "7", "0", K.ShopSearchNumberPrefix + "8", "1", K.ShopSearchNumberPrefix + "9", "0",
                        K.ShopSearchNumberPrefix + "10", "0", K.ShopSearchCount, "3", S, kMasked)),
                Case("PurchaseMyShopItem, fresh listing",
                     c => c.PurchaseMyShopItem(kUser, kText1, kText2, 7, new CommManager.PurchaseMyShopItemParam(), kSession),
                     A + "PurchaseMyShopItem",
                     Fc(C, "7", K.ListingNumber1, "0", K.ListingNumber2, "0", K.AttachNumber2, "0", K.ItemSerial, "0",
                        K.ListingNumber5, "0", K.ListingNumber6, "1", S, kMasked)),
                Case("ChangeCharaJob 255", c => c.ChangeCharaJob(kUser, 7, 255, kText1, kText2, kSession), B + "ChangeCharaJob",
                     Fc(C, "7", K.ClassNumber, "255", S, kMasked)),
                Case("SaleItem, absent numbers", c => c.SaleItem(kUser, 7, new long[] { 1 }, null, kText1, kText2, kSession),
                     B + "SaleItem", Fc(C, "7", S, kMasked)),
                Case("UsePremiumSet", c => c.UsePremiumSet(kUser, 7, -1, kText1, kText2, kSession), A + "UsePremiumSet",
                     F(T1, kText1, T2, kText2, S, kMasked, U, "4294967295", C, "7", K.PremiumSet, "-1")),
                Case("RecycleItem, empty arrays",
                     c => c.RecycleItem(kUser, 7, kText1, kText2, kSession, -1, new long[0], new int[0]), B + "RecycleItem",
                     F(T1, kText1, T2, kText2, S, kMasked, U, "4294967295", C, "7", K.RecycleValue, "-1")),
                Case("GetRaidEventInfo", c => c.GetRaidEventInfo(kUser, 7, kText1, kText2, kSession, 4), B + "GetRaidEventInfo",
                     F(T1, kText1, T2, kText2, S, kMasked, U, "4294967295", C, "7", K.RaidEvent, "4")),
                Case("GetAchievementReward: empty D1, two D2",
                     c => c.GetAchievementReward(kUser, 7, kText1, kText2, kSession, new[] { 1 }, new[] { 2 }, new DateTime[0],
                                                 new[] { time, time }), B + "GetAchievementReward",
                     F(T1, kText1, T2, kText2, S, kMasked, U, "4294967295", C, "7", K.Achievement1List + "1_", "1",
                       K.Achievement2List + "1_", "2", K.AchievementTime2List + "1_", timeText,
                       K.AchievementTime2List + "2_", timeText)),
                Case("SendPassPhrase: the session under the identity-text key, no U, no C",
                     c => c.SendPassPhrase(5, "a1", "a2", 2, kUser, kText1, kText2, ""), A + "SendPassPhrase",
                     F(T1, kText1, T2, kText2, K.IdentityText, "", K.IdentityNumber, "5", K.AccountText1, kMasked,
                       K.AccountText2, kMasked, K.AccountMode, "2")),
                Case("Logout: S before C", c => c.Logout(kUser, 7, kText1, kText2, kSession), A + "Logout",
                     Fc(S, kMasked, C, "7")),
                Case("EditUserProfile", c => c.EditUserProfile(kUser, 7, "p1", "p2", 255, kText1, kText2, kSession),
                     B + "EditUserProfile", Fc(C, "7", K.FriendText, "p1", K.ProfileText2, "p2", K.ProfileValue, "255", S, kMasked)),
                Case("InputItemCode", c => c.InputItemCode(kUser, 7, kText1, kText2, kSession, "CODE"), A + "InputItemCode",
                     F(T1, kText1, T2, kText2, S, kMasked, U, "4294967295", C, "7", K.ItemCode, "CODE")),
                Case("ChangeTutorialStatus: two texts",
                     c => c.ChangeTutorialStatus(kUser, 7, kText1, kText2, kSession, new[] { "a", "b" }), B + "ChangeTutorialStatus",
                     F(T1, kText1, T2, kText2, S, kMasked, U, "4294967295", C, "7", K.TutorialStatusList + "1_", "a",
                       K.TutorialStatusList + "2_", "b")),
                Case("GetSnsState: four fields", c => c.GetSnsState(kUser, kText1, kText2, kSession), B + "GetSnsState",
                     F(T1, kText1, T2, kText2, S, kMasked, U, "4294967295")),
                Case("Sns", c => c.Sns(kUser, 7, kText1, kText2, kSession, "n1", "n2", "n3", "n4"), A + "SnsPost",
                     F(T1, kText1, T2, kText2, S, kMasked, U, "4294967295", C, "7", K.SnsTextPrefix + "1", "n1",
                       K.SnsTextPrefix + "2", "n2", K.SnsTextPrefix + "3", "n3", K.SnsTextPrefix + "4", "n4")),
                Case("PostSimpleA: the installation identifier under the T1 key",
                     c => { GameRoot.System.InstallId = "install-1"; c.PostSimpleA(kUser, "ignored", kText2); },
                     B + "PostSimpleA", F(T1, "install-1", T2, kText2, U, "4294967295")),
                Case("MainCharaInitSet", c => c.MainCharaInitSet(kUser, kText1, kText2, 7, 255, kSession), B + "MainCharaInitSet",
                     Fc(C, "7", K.ClassNumber, "255", S, kMasked)),
                Case("GetCharaList: S before the mode", c => c.GetCharaList(kUser, kText1, kText2, kSession, 3), A + "GetCharaList",
                     Fc(S, kMasked, K.AccountMode, "3")),
                Case("QoLogin", c => c.QoLogin("L1", "idt", 5, kText1, kText2, ""), B + "QoLogin",
                     F(K.LinkedId, "L1", T1, kText1, T2, kText2, K.IdentityText, kMasked, K.IdentityNumber, "5", K.ExtraText, "")),
                Case("AuthenticateOneTimePass", c => c.AuthenticateOneTimePass(kUser, kText1, kText2, "a1", "a2", "123", kSession, false),
                     A + "AuthenticateOneTimePass",
                     Fc(S, kMasked, K.AccountText1, kMasked, K.AccountText2, kMasked, K.OneTimePass, kMasked)),
                Case("GetSupportUserInfo: class through the class key",
                     c => c.GetSupportUserInfo(kUser, kText1, kText2, 7, 8, -3, kSession), B + "GetSupportUserInfo",
                     Fc(C, "7", K.SupportUser, "8", K.ClassNumber, "-3", S, kMasked)),
                Case("GetFriendInfo, kind 0", c => c.GetFriendInfo(kUser, kText1, kText2, 7, 8, 0, kSession), B + "GetFriendInfo",
                     Fc(C, "7", K.OtherUser, "8", K.ListKind, "0", S, kMasked)),
                Case("ChangeItemState", c => c.ChangeItemState(kUser, kText1, kText2, 7, -1, 4294967295u, 0, kSession),
                     B + "ChangeItemState", Fc(C, "7", K.ItemSerial, "-1", K.ItemState1, "4294967295", K.ItemState2, "0", S, kMasked)),
            });
            var times = NewEntries().SelectMany(e => e.Times).ToList();
            Assert.AreEqual(4, times.Count, "the urgent orders' and achievements' date-times");
            Assert.IsTrue(times.All(t => t.Value == "2026-03-04T05:06:07"), "the server reads every date-time");
        }

        [Test]
        public void CharacterRegistrationSendsItsNinetyTwoFields()
        {
            var chara = new MobileCharaParam { Name = "Rin", Type = 255, Gender = 1, Job = 3, ExtraByte = 9, ExtraShort = 2020 };
            chara.Colors[6].z = 65535;
            chara.Shapes[10].x = -5;
            chara.Settings[0] = 13;
            LocalGameServer.Entry entry = Sent(c => c.AddQoChara(kUser, kText1, kText2, chara, kSession));
            Assert.AreEqual("/game/AddQoChara", entry.Path);
            Assert.AreEqual(92, entry.Fields.Count);
            var keys = new List<string> { U, T1, T2, S, K.CreationValueA, K.CreationValueB, K.ClassNumber,
                                          K.CreationName, K.CreationValueD, K.CreationValueC };
            for (int i = 1; i <= 21; ++i) keys.Add(K.CreationTripleAPrefix + i);
            for (int i = 1; i <= 16; ++i) keys.Add(K.CreationValueListPrefix + i);
            for (int i = 1; i <= 33; ++i) keys.Add(K.CreationTripleBPrefix + i);
            for (int i = 1; i <= 12; ++i) keys.Add(K.CreationZeroPrefix + i);
            CollectionAssert.AreEqual(keys, entry.Fields.Select(f => f.Key).ToList());
            var values = entry.Fields.Select(f => f.Value).ToList();
            CollectionAssert.AreEqual(new[] { "255", "1", "3", "Rin", "9", "2020" }, values.Skip(4).Take(6).ToList());
            Assert.AreEqual("65535", values[30], "the last colour value");
            Assert.AreEqual("13", values[31], "the first setting");
            Assert.AreEqual("-5", values[77], "the eleventh shape's first value");
            Assert.IsTrue(values.Skip(80).All(v => v == "0"), "twelve zeros");
        }

        [Test]
        public void TwinsSendEqualFormsToTheirOwnServers()
        {
            LocalGameServer.Entry plain = Sent(c => c.ChangeEquip(kUser, kText1, kText2, 7, -1, 3000000000L, 0, 1, 2, 3, kSession));
            LocalGameServer.Entry linked = Sent(c => c.ChangeEquipLinked(kUser, kText1, kText2, 7, -1, 3000000000L, 0, 1, 2, 3, kSession));
            Assert.AreEqual(plain.FieldText(), linked.FieldText());
            Assert.AreEqual("/game/ChangeEquip", plain.Path);
            Assert.AreEqual("/account/" + RequestRoutes.ChangeEquipLinkedPath, linked.Path);
            StringAssert.Contains(K.EquipmentPrefix + "1=-1 " + K.EquipmentPrefix + "2=3000000000", plain.FieldText());
        }

        [Test]
        public void HeadersAreTheFixedOneThenTheBodyForm()
        {
            LocalGameServer.Entry packed = Sent(c => c.GetShipList());
            LocalGameServer.Entry xml = Sent(c => c.GetServiceState(kText1, kText2));
            foreach (var pair in new[] { Tuple.Create(packed, ProtocolRequest.BodyFormPacked),
                                         Tuple.Create(xml, ProtocolRequest.BodyFormXml) })
            {
                var custom = pair.Item1.Headers.Where(h => h.Key.StartsWith("X-Vexil", StringComparison.OrdinalIgnoreCase)).ToList();
                Assert.AreEqual(2, custom.Count);
                Assert.AreEqual(ProtocolRequest.FixedHeaderKey.ToLowerInvariant(), custom[0].Key.ToLowerInvariant());
                Assert.AreEqual(ProtocolRequest.FixedHeaderValue, custom[0].Value);
                Assert.AreEqual(ProtocolRequest.BodyFormHeaderKey.ToLowerInvariant(), custom[1].Key.ToLowerInvariant());
                Assert.AreEqual(pair.Item2, custom[1].Value);
            }
        }

        [Test]
        public void ResultsCarryTheHeaderAndReachTheirCallbacks()
        {
            comm.Login("acc", "pw", "idt", 5, kText1, kText2, 2, "");
            RunCalls(1);
            RecordingComm.Call login = comm.Calls[0];
            Assert.AreEqual("OnLogin", login.Name);
            Assert.AreEqual(0, login.Result.StatusCode);
            Assert.AreEqual(32, login.Result.SessionValue.Length);
            Assert.AreEqual("OK", login.Result.Message);
            Assert.IsInstanceOf<LoginResponse>(login.Value);
            Assert.Greater(((LoginResponse)login.Value).value1, 0);

            comm.GetServiceState(kText1, kText2);
            RunCalls(2);
            var state = (GetServiceStateResponse)comm.Calls[1].Value;
            Assert.AreEqual(0, comm.Calls[1].Result.StatusCode);
            Assert.AreEqual(server.BaseUrl, state.gameServerBase, "read from the XML form");

            server.Fault("GetShipList", "status=3002");
            comm.GetShipList();
            RunCalls(3);
            Assert.AreEqual(3002, comm.Calls[2].Result.StatusCode);
            Assert.AreEqual("OK", comm.Calls[2].Result.Message, "the server's 3002 keeps its header");

            comm.RegistPlayerIDName(kUser, kText1, kText2, "Rin", kSession, false);
            comm.RegistPlayerIDName(kUser, kText1, kText2, "Rin", kSession, true);
            comm.EvolutionChip(kUser, kText1, kText2, 7, 1, 0, 0, 0, 0, 0, kSession);
            comm.EvolutionChipLinked(kUser, kText1, kText2, 7, 1, 0, 0, 0, 0, 0, kSession);
            comm.ForwardQoData(kUser, kText1, kText2, kSession, 7);
            comm.ForwardQoDataAlt(kText1, kText2);
            RunCalls(9);
            CollectionAssert.AreEqual(new[] { "OnRegistPlayerIDNameB", "OnRegistPlayerIDNameA", "OnEvolutionChip",
                                              "OnEvolutionChip", "OnForwardQoDataAlt", "OnForwardQoDataAlt" },
                                      comm.Calls.Skip(3).Select(c => c.Name).ToArray());
            Assert.IsTrue(comm.Calls.Skip(3).All(c => c.Result.StatusCode == 0 && c.Value != null));
        }

        // The title's sign-in and character answers, written by the server's own MessagePack and XML writers, read
        // into their records: the client's reader against an independent writer.
        [Test]
        public void TitleAnswersDecodeInBothForms()
        {
            foreach (bool packed in new[] { true, false })
            {
                GameRoot.System.UseMessagePack = packed;
                string form = packed ? "MessagePack" : "XML";
                comm.Calls.Clear();
                string account = "title-" + form;
                comm.DeviceDiscerment(account, "tok", 1);
                comm.Login(account, "pw", "idt", 5, account, kText2, 0, "");
                RunCalls(2);
                var device = (DeviceDiscermentResponse)comm.Calls[0].Value;
                Assert.IsNotNull(device, form);
                Assert.AreEqual("welcome", device.text7, form + ": a raw 32 text");
                Assert.IsTrue(device.flag3, form);
                uint user = (uint)((LoginResponse)comm.Calls[1].Value).value1;
                Assert.Greater(user, 999u, form);

                comm.AddQoChara(user, account, kText2, new MobileCharaParam { Name = "Ada", Job = 2 }, kSession);
                RunCalls(3);
                uint chara = (uint)((AddQoCharaResponse)comm.Calls[2].Value).Int1;
                comm.MainCharaInitSet(user, account, kText2, chara, 4, kSession);
                comm.GetCharaList(user, account, kText2, kSession, 0);
                comm.GetQoCharaInfo(user, account, kText2, chara, kSession);
                comm.GetCharaInfo(user, account, kText2, chara, kSession);
                comm.QoLogin("L", "idt", 5, account, kText2, "");
                comm.CreateQoID("idt", 5, account, kText2);
                comm.GetShipList();
                comm.SetPassPhrase(user, account, kText2, "secret", kSession);
                comm.GetPassPhrase(user, account, kText2, kSession);
                comm.SendPassPhrase(5, "a1", "a2", 0, user, account, kText2, kSession);
                RunCalls(13);
                var failed = comm.Calls.Where(c => c.Result.StatusCode != 0 || c.Value == null)
                                 .Select(c => c.Name + ":" + c.Result.StatusCode).ToArray();
                Assert.IsEmpty(failed, form + ": " + string.Join(", ", failed));
                var list = (GetCharaListResponse)comm.Calls[4].Value;
                Assert.AreEqual(1, list.charas.Count, form);
                Assert.AreEqual("Ada", list.charas[0].Text2, form);
                Assert.AreEqual(chara, list.charas[0].UInt1, form);
                Assert.AreEqual(4, list.charas[0].Code3, form + ": the class set after creation");
                Assert.AreEqual(-2, list.charas[0].Short4, form);
                Assert.AreEqual(3, list.charas[0].UTriple21.UShort3, form);
                Assert.AreEqual(-2, list.charas[0].STriple53.Short2, form);
                var info = (GetQoCharaInfoResponse)comm.Calls[5].Value;
                Assert.AreEqual("Ada", info.chara.Text2, form);
                Assert.AreEqual((long)chara, info.charaInfo.Long1, form);
                Assert.AreEqual(3, ((GetShipListResponse)comm.Calls[9].Value).shipList.Count, form);
                Assert.AreEqual("secret", ((GetPassPhraseResponse)comm.Calls[11].Value).passPhrase, form);
                Assert.IsTrue(((CreateQoIDResponse)comm.Calls[8].Value).newIdentifier.StartsWith("qo-"), form);
            }
        }

        [Test]
        public void TwoRequestsOfOneFrameGoOutOneAfterTheOther()
        {
            comm.Login("acc", "pw", "idt", 5, kText1, kText2, 2, "");
            comm.GetPassPhrase(kUser, kText1, kText2, kSession);
            RunCalls(2);
            Assert.AreEqual("OnLogin", comm.Calls[0].Name);
            Assert.AreEqual(1, comm.Calls[0].LogLines, "the second request waited for the first completion");
            Assert.AreEqual("OnGetPassPhrase", comm.Calls[1].Name);
            Assert.IsInstanceOf<LoginResponse>(comm.Calls[0].Value);
            Assert.IsInstanceOf<GetPassPhraseResponse>(comm.Calls[1].Value);
            Assert.AreNotEqual(comm.Calls[0].Result.SessionValue, comm.Calls[1].Result.SessionValue);
        }

        [Test]
        public void AWaitingRequestAllocatesNothing()
        {
            comm.isBusy = true;
            var routine = new RequestCoroutine<LogoutResponse>(comm, RequestRoutes.LogoutBase, RequestRoutes.LogoutPath,
                                                               comm.OnLogout, f => f.Num(K.User, 1u), false);
            Assert.IsTrue(routine.MoveNext());
            long before = GC.GetAllocatedBytesForCurrentThread();
            for (int i = 0; i < 100; ++i)
                routine.MoveNext();
            Assert.AreEqual(0, GC.GetAllocatedBytesForCurrentThread() - before);
            comm.isBusy = false;
            Assert.IsFalse(routine.MoveNext(), "sent once idle");
            RunCalls(1);
            Assert.AreEqual("OnLogout", comm.Calls[0].Name);
        }

        [Test]
        public void BadAnswersAndConnectionsEndInOneCallbackEach()
        {
            var cases = new[] {
                Tuple.Create("cut", 3000), Tuple.Create("empty", 3002), Tuple.Create("midbody", 3002),
                Tuple.Create("status=abc", 3000), Tuple.Create("status=103", 103),
            };
            foreach (var c in cases)
            {
                server.Fault("GetPassPhrase", c.Item1);
                int before = comm.Calls.Count;
                comm.GetPassPhrase(kUser, kText1, kText2, kSession);
                RunCalls(before + 1);
                Assert.AreEqual(c.Item2, comm.Calls[before].Result.StatusCode, c.Item1);
                Assert.AreEqual(c.Item2 < 3000, comm.Calls[before].Value != null, c.Item1);
                comm.GetShipList();
                RunCalls(before + 2);
                Assert.AreEqual(0, comm.Calls[before + 1].Result.StatusCode, "the next request goes out after " + c.Item1);
            }
            Assert.AreEqual(cases.Length * 2, comm.Calls.Count, "one callback each");
        }

        [Test]
        public void AClosedPortAndAHeldAnswerReport3002Once()
        {
            int closedPort;
            var listener = new TcpListener(IPAddress.Loopback, 0);
            listener.Start();
            closedPort = ((IPEndPoint)listener.LocalEndpoint).Port;
            listener.Stop();
            SetBases("http://127.0.0.1:" + closedPort);
            comm.GetShipList();
            RunCalls(1);
            Assert.AreEqual(3002, comm.Calls[0].Result.StatusCode);
            Assert.AreEqual(CommManager.ConnectionFailureText, comm.Calls[0].Result.Message);
            SetBases(server.BaseUrl);

            server.Fault("GetShipList", "hold");
            comm.timeoutOverride = 1f;
            comm.GetShipList();
            // The server holds the request once it has it (frames of almost no game time until then).
            RunUntil(() => NewEntries().Count >= 1, 4000, 0.0001f);
            RunUntil(() => comm.Calls.Count >= 2, 200, 0.25f);
            Assert.AreEqual(3002, comm.Calls[1].Result.StatusCode);
            for (int i = 0; i < 20; ++i)
            {
                Native.PumpDownloads(0.002f);
                Native.RunFrame(0.25f);
            }
            Assert.AreEqual(2, comm.Calls.Count, "no second callback later");
            comm.timeoutOverride = 0f;
        }

        [Test]
        public void RefusedArgumentsSendNothing()
        {
            comm.DownloadFigureData("../x");
            comm.GetBytes("a/b");
            comm.ChangeMobilePalette(kUser, kText1, kText2, 7, -1, 1, 2, 3, new ulong[14], kSession);
            RunCalls(3);
            Assert.IsTrue(comm.Calls.All(c => c.Result.StatusCode == 3000 && c.Value == null),
                          string.Join(",", comm.Calls.Select(c => c.Name + ":" + c.Result.StatusCode).ToArray()));
            Assert.AreEqual(0, NewEntries().Count, "nothing reached the server");
        }

        [Test]
        public void PaletteEntriesInterleaveWithTheHeadValues()
        {
            var entries = new ulong[15];
            for (int i = 0; i < 15; ++i)
                entries[i] = (ulong)(i + 1);
            entries[14] = ulong.MaxValue;
            LocalGameServer.Entry entry = Sent(c => c.ChangeMobilePalette(kUser, kText1, kText2, 7, -1, 100, 200, 300,
                                                                           entries, kSession));
            var values = entry.Fields.Select(f => f.Value).ToArray();
            Assert.AreEqual(24, values.Length);
            CollectionAssert.AreEqual(new[] { "-1", "100", "1", "2", "3", "4", "5", "200", "6", "7", "8", "9", "10",
                                              "300", "11", "12", "13", "14", "18446744073709551615" },
                                      values.Skip(4).Take(19).ToArray());
        }
    }
}
