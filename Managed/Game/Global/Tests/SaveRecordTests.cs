using System;
using System.Collections.Generic;
using System.IO;
using Mono.Unix.Native;
using NUnit.Framework;

// The record holders and the system singleton over a temporary home folder, with an in-memory keychain and clock.
[TestFixture]
public class SaveRecordTests
{
    string root;
    Dictionary<string, string> keychain;
    ReportLog log;
    GlobalSystem system;
    DateTime now = new DateTime(2026, 5, 1, 12, 0, 0);

    [SetUp]
    public void SetUp()
    {
        root = Path.Combine(Path.GetTempPath(), "vexil-saves-" + Guid.NewGuid().ToString("N"));
        Directory.CreateDirectory(Path.Combine(root, "p"));
        Directory.CreateDirectory(Path.Combine(root, "c"));
        keychain = new Dictionary<string, string>();
        KeychainAccess.Reader = key => { string v; return keychain.TryGetValue(key, out v) ? v : null; };
        KeychainAccess.Writer = (key, value) => keychain[key] = value;
        GameClock.Source = () => now;
        LocalFileStore.FileLayer = new LocalFileLayer();
        LocalFileStore.Logger = message => { };
        log = new ReportLog();
        system = Start();
    }

    [TearDown]
    public void TearDown()
    {
        GameRoot.System = null;
        GameClock.Source = null;
        LocalFileStore.FileLayer = new LocalFileLayer();
        Directory.Delete(root, true);
    }

    GlobalSystem Start()
    {
        var s = new GlobalSystem(Path.Combine(root, "p"), Path.Combine(root, "c"));
        GameRoot.System = s;
        s.Init();
        return s;
    }

    string Primary(string name) { return Path.Combine(root, "p") + "/Save/" + name; }
    string Legacy(string name) { return Path.Combine(root, "p") + "/" + name; }

    [Test]
    public void TheInstallIdIsMadeOnceAndReadBack()
    {
        string id = system.InstallId;
        Assert.AreEqual(36, id.Length);
        Assert.AreEqual(id, keychain[GlobalSystem.InstallIdKey]);
        Assert.AreEqual(id, Start().InstallId);
        Assert.AreEqual(-1, system.LoginKind);
        Assert.IsTrue(system.UseMessagePack && system.RewriteResourcePaths);
        Assert.AreNotEqual(system.GetBaseFolder(true), system.GetBaseFolder(false));
    }

    [Test]
    public void FirstStartWritesDefaultsThatTheNextStartReads()
    {
        system.UserStorage.SetUser(7, 7);
        system.LoadSystemStorage();
        system.LoadUserStorage();
        Assert.IsTrue(File.Exists(Primary("system.xml")));
        Assert.IsTrue(File.Exists(Primary("userdat_7.xml")));
        Assert.AreEqual(FilePermissions.S_IRUSR | FilePermissions.S_IWUSR,
                        (FilePermissions)(new Mono.Unix.UnixFileInfo(Primary("system.xml")).Protection) & (FilePermissions)0x1FF);

        GlobalSystem next = Start();
        next.UserStorage.SetUser(7, 7);
        next.LoadSystemStorage();
        next.LoadUserStorage();
        Assert.AreEqual(0.5f, next.SystemStorage.Record.MusicVolume);
        Assert.AreEqual(0.5f, next.SystemStorage.Record.SeVolume);
        Assert.AreEqual(2, next.SystemStorage.Record.PushBits);
        Assert.AreEqual(1, next.SystemStorage.Record.Setting);
        Assert.AreEqual(new[] { 0, 1, 2, 3, 4, 5 }, next.UserStorage.Record.HubList1);
        Assert.AreEqual(new[] { 0, 1, 2, 3, 4, 5 }, next.UserStorage.Record.HubList2);
        Assert.AreEqual(new int[6], next.UserStorage.Record.HubList3);
        Assert.AreEqual("", log.ToString());
    }

    [Test]
    public void ALegacyRecordMovesToThePrimaryPlace()
    {
        var old = new SaveData.SystemStorage { MusicVolume = 0.25f, DataVersion = 12 };
        File.WriteAllBytes(Legacy("SystemStorage1"), LocalFileStore.EncodeXml(old, typeof(SaveData.SystemStorage)));
        Assert.IsTrue(SystemStorageHolder.Exists());
        system.LoadSystemStorage();
        Assert.AreEqual(0.25f, system.SystemStorage.Record.MusicVolume);
        Assert.IsFalse(File.Exists(Legacy("SystemStorage1")));
        Assert.IsTrue(File.Exists(Primary("system.xml")));

        GlobalSystem next = Start();
        next.LoadSystemStorage();
        Assert.AreEqual(12, next.SystemStorage.Record.DataVersion);
        Assert.AreEqual("", log.ToString());
    }

    [TestCase(true)]
    [TestCase(false)]
    public void AnUnreadableUserFileIsReportedKeptAsideAndReplaced(bool truncated)
    {
        system.UserStorage.SetUser(3, 3);
        system.UserStorage.Record.MailMarker = 44;
        system.UserStorage.Save();
        byte[] good = File.ReadAllBytes(Primary("userdat_3.xml"));
        byte[] bad = truncated ? new byte[good.Length / 2] : new byte[333];
        if (truncated)
            Array.Copy(good, bad, bad.Length);
        else
            new Random(5).NextBytes(bad);
        File.WriteAllBytes(Primary("userdat_3.xml"), bad);

        GlobalSystem next = Start();
        next.UserStorage.SetUser(3, 3);
        next.LoadUserStorage();
        Assert.AreEqual("205", log.ToString());
        Assert.AreEqual(0, next.UserStorage.Record.MailMarker);
        Assert.AreEqual(bad, File.ReadAllBytes(Primary("userdat_3.xml.corrupt")));
        Assert.IsTrue(File.Exists(Primary("userdat_3.xml")), "the defaults are written");
    }

    class FailingLayer : LocalFileLayer
    {
        public override void Replace(string source, string target) { throw new IOException("stopped"); }
    }

    [Test]
    public void AStoppedWriteLeavesThePreviousFileReadable()
    {
        system.SystemStorage.Record.DataVersion = 3;
        Assert.IsTrue(system.SystemStorage.Save());
        LocalFileStore.FileLayer = new FailingLayer();
        system.SystemStorage.Record.DataVersion = 4;
        Assert.IsFalse(system.SystemStorage.Save());
        LocalFileStore.FileLayer = new LocalFileLayer();
        GlobalSystem next = Start();
        next.LoadSystemStorage();
        Assert.AreEqual(3, next.SystemStorage.Record.DataVersion);
    }

    [Test]
    public void SecretsLiveInTheKeychainNotInTheFiles()
    {
        system.AccountStorage.Record.LoginValue2 = "hunter2";
        system.AccountStorage.Record.DisplayName = "Ann";
        system.AccountStorage.Save();
        system.UserStorage.SetUser(1, 1);
        system.UserStorage.Record.PassPhrase = "open sesame";
        system.UserStorage.Save();
        foreach (string file in Directory.GetFiles(Path.Combine(root, "p"), "*", SearchOption.AllDirectories))
        {
            object record = LocalFileStore.Read(file.Substring(file.LastIndexOf('/') + 1),
                                                file.EndsWith("account.xml") ? typeof(SaveData.AccountStorage)
                                                                             : typeof(SaveData.UserStorage),
                                                true, true, true);
            var account = record as SaveData.AccountStorage;
            var user = record as SaveData.UserStorage;
            Assert.IsTrue(account != null ? account.LoginValue2 == null && account.DisplayName == "Ann"
                                          : user.PassPhrase == null, file);
        }
        GlobalSystem next = Start();
        next.AccountStorage.Load();
        next.UserStorage.SetUser(1, 1);
        next.LoadUserStorage();
        Assert.AreEqual("hunter2", next.AccountStorage.Record.LoginValue2);
        Assert.AreEqual("open sesame", next.UserStorage.Record.PassPhrase);

        // An older file that still holds a secret hands it to the keychain and is rewritten without it.
        keychain.Clear();
        var old = new SaveData.AccountStorage { LoginValue1 = "id", LoginValue2 = "pw" };
        File.WriteAllBytes(Primary("account.xml"), LocalFileStore.EncodeXml(old, typeof(SaveData.AccountStorage)));
        next.AccountStorage.Load();
        Assert.AreEqual("pw", next.AccountStorage.Record.LoginValue2);
        Assert.AreEqual("pw", keychain["vexil.account.login2"]);
        var stored = (SaveData.AccountStorage)LocalFileStore.Read("account.xml", typeof(SaveData.AccountStorage),
                                                                  true, true, true);
        Assert.IsNull(stored.LoginValue1);
        Assert.IsNull(stored.LoginValue2);
    }

    [Test]
    public void VisitMarksReplaceTheEarliestSlot()
    {
        UserStorageHolder user = system.UserStorage;
        for (int i = 0; i < 10; i++)
        {
            now = now.AddMinutes(1);
            user.MarkVisit(100 + i);
        }
        now = now.AddMinutes(1);
        user.MarkVisit(100);   // present: only its time is refreshed
        now = now.AddMinutes(1);
        user.MarkVisit(200);   // the earliest is now 101's slot
        Assert.IsTrue(user.HasVisit(100));
        Assert.IsFalse(user.HasVisit(101));
        Assert.AreEqual(1, user.Record.VisitIds[1] == 200 ? 1 : 0);
        Assert.IsTrue(user.IsVisitedToday(200));
        Assert.IsFalse(user.IsVisitedToday(300));
        Assert.IsTrue(user.IsVisitedThisRun(101));
        now = now.AddDays(1);
        Assert.IsFalse(user.IsVisitedToday(200));
    }

    [Test]
    public void HubRecordBelongsToItsUserKey()
    {
        UserStorageHolder user = system.UserStorage;
        user.SetUser(5, 50);
        user.SetHubRecord(1, 2, 3, 4, new[] { 9 }, null, new[] { 1, 2, 3, 4, 5, 6, 7 }, true, 8);
        var l1 = new List<int>(); var l2 = new List<int>(); var l3 = new List<int>();
        int v1, v2, v4, v5; long v3; bool flag;
        Assert.IsTrue(user.GetHubRecord(out v1, out v2, out v3, out v4, out v5, l1, l2, l3, out flag));
        Assert.AreEqual(new[] { 9, 0, 0, 0, 0, 0 }, l1.ToArray());
        Assert.AreEqual(new[] { 1, 2, 3, 4, 5, 6 }, l3.ToArray());
        Assert.AreEqual(8, v5);
        user.SetUser(5, 51);
        Assert.IsFalse(user.GetHubRecord(out v1, out v2, out v3, out v4, out v5, l1, l2, l3, out flag));
        Assert.AreEqual(0, l1.Count);
    }

    [Test]
    public void DeleteLocalDataDeletesOnlyMarkedFiles()
    {
        system.AccountStorage.Save();
        system.SystemStorage.Save();
        system.UserStorage.SetUser(4, 4);
        system.UserStorage.Save();
        system.DeleteLocalData();
        Assert.IsFalse(File.Exists(Primary("account.xml")));
        Assert.IsFalse(File.Exists(Primary("userdat_4.xml")));
        Assert.IsTrue(File.Exists(Primary("system.xml")));
    }

    [Test]
    public void TutorialStagesBeforeAndAfterBinding()
    {
        Assert.AreEqual(5, system.GetTutorialStage());
        Assert.AreEqual(5, system.GetTutorialPhase());
        system.UserStorage.SetUser(9, 9);
        system.LoginUserId = 9;
        system.ApplyTutorialStorage();
        Assert.AreEqual(0, system.GetTutorialStage());
        Assert.AreEqual(2, system.GetTutorialPhase());

        var writes = new CountingLayer();
        LocalFileStore.FileLayer = writes;
        system.SetTutorialStage(3, true);
        Assert.AreEqual(1, writes.Count);
        Assert.AreEqual(3, system.GetTutorialStage());
        Assert.IsFalse(system.SetTutorialFlag("nope", true, true));
        Assert.AreEqual(1, writes.Count);
        system.SetTutorialFlag("TS5", true, false);
        system.SetTutorialFlag("TWA", true, false);
        Assert.AreEqual(5, system.GetTutorialStage());

        // The stored flags come back at the next start.
        GlobalSystem next = Start();
        next.UserStorage.SetUser(9, 9);
        next.LoginUserId = 9;
        next.LoadUserStorage();
        next.ApplyTutorialStorage();
        Assert.AreEqual(3, next.GetTutorialStage());
        Assert.IsFalse(next.IsTutorialFlagSet("TWA"), "the flags set after the save were not saved");
        next.SetTutorialStage(0, false);
        Assert.AreEqual(0, next.GetTutorialStage());
    }

    [Test]
    public void AccountDisplayIsSavedWhenItChanges()
    {
        GameRoot.Player = new GlobalPlayer();
        GameRoot.Player.Initialize();
        GameRoot.Player.Character.ClassId = 3;
        GameRoot.CharaSetup = new GlobalCharaSetup();
        GameRoot.CharaSetup.Initialize();
        GameRoot.CharaSetup.Names.TextA = "Ann";
        try
        {
            var writes = new CountingLayer();
            LocalFileStore.FileLayer = writes;
            var holder = new AccountStorageHolder();
            holder.RefreshDisplay();
            Assert.AreEqual(1, writes.Count);
            Assert.AreEqual("Ann", holder.Record.DisplayName);
            Assert.AreEqual("3", holder.Record.DisplayKind);
            Assert.AreEqual("1", holder.Record.DisplayLevel);
            Assert.AreEqual("2026/05/01 12:00", holder.Record.DisplayTime);
            holder.RefreshDisplay();
            Assert.AreEqual(1, writes.Count, "nothing changed");
            now = now.AddMinutes(1);
            holder.RefreshDisplay();
            Assert.AreEqual(2, writes.Count, "a new minute");
            GameRoot.Player.ClassProgress.ValueB = 20;
            holder.RefreshDisplay();
            Assert.AreEqual("20", holder.Record.DisplayLevel);
            Assert.AreEqual(3, writes.Count);
        }
        finally
        {
            GameRoot.Player = null;
            GameRoot.CharaSetup = null;
        }
    }

    class CountingLayer : LocalFileLayer
    {
        public int Count;
        public override void WriteDurable(string path, byte[] bytes) { Count++; base.WriteDurable(path, bytes); }
    }
}
