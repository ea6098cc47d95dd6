using System;
using System.Collections.Generic;
using NUnit.Framework;

[TestFixture]
public class TutorialTests
{
    GlobalTutorial table;
    UserStorageHolder storage;

    [SetUp]
    public void SetUp()
    {
        storage = new UserStorageHolder();
        storage.SetUser(1, 1);
        table = new GlobalTutorial { Storage = storage };
        table.LoadTable();
        GlobalTutorial.ClearWatchedEvents();
    }

    [Test]
    public void EveryFlagHasItsOwnCodeAndGuideName()
    {
        var codes = new HashSet<ushort>();
        int count = 0;
        foreach (string name in table.FlagNames)
        {
            Assert.IsTrue(table.IsFlagSet(name), "every flag reads as set before storage is bound");
            Assert.IsTrue(codes.Add(table.GetFlagCode(name)), name);
            count++;
        }
        Assert.AreEqual(GlobalTutorial.CountPerUserFlags() + GlobalTutorial.CountStorageWideFlags(), count);
        Assert.IsFalse(codes.Contains(GlobalTutorial.UnknownCode));
        foreach (GlobalTutorial.Guide guide in Enum.GetValues(typeof(GlobalTutorial.Guide)))
            Assert.AreNotEqual(GlobalTutorial.UnknownCode, table.GetFlagCode(guide.ToString()), guide.ToString());
        Assert.AreEqual(52001, table.GetFlagCode("TS1"));
        Assert.AreEqual(55002, table.GetFlagCode("TWB"));
        Assert.AreEqual(GlobalTutorial.UnknownCode, table.GetFlagCode("nope"));
        Assert.IsFalse(table.IsFlagSet("nope"));
        Assert.IsFalse(table.SetFlag("nope", true));
        Assert.IsTrue(table.IsCategory1Guide(GlobalTutorial.Guide.TPA));
        Assert.IsFalse(table.IsCategory1Guide(GlobalTutorial.Guide.TS1));
        Assert.AreEqual((ushort)(55000 + 10536 - 65536),
                        GlobalTutorial.GetEntryCode(new GlobalTutorial.FlagData { Category = 3, Value = 10536 }));
        Assert.AreEqual(GlobalTutorial.UnknownCode, GlobalTutorial.GetEntryCode(new GlobalTutorial.FlagData { Category = 4 }));
    }

    [Test]
    public void RestoreKeepsStoredValuesOfFlagsThatStillExist()
    {
        SaveData.UserStorage record = storage.Record;
        record.TutorialCodes = new ushort[] { 55001, 59999, 55001 };
        record.TutorialDone = new[] { false, true, true };
        record.TutorialUserIds = new[] { 1 };
        record.TutorialUserSets = new[]
        {
            new SaveData.UserFlagSet { Codes = new ushort[] { 52003, 53001, 52003 }, Done = new[] { false, true, true } },
        };
        table.RestoreUserFlags(1);
        Assert.IsTrue(table.IsFlagSet("TWA"), "the later of two equal codes wins");
        Assert.IsFalse(table.IsFlagSet("TWB"), "a new flag starts cleared");
        Assert.AreEqual(new ushort[] { 55001, 55002 }, record.TutorialCodes);
        Assert.AreEqual(new[] { true, false }, record.TutorialDone);
        Assert.IsTrue(table.IsFlagSet("TS3"));
        Assert.IsTrue(table.IsFlagSet("TPA"));
        Assert.IsFalse(table.IsFlagSet("TS1"));
        Assert.AreEqual(GlobalTutorial.CountPerUserFlags(), record.TutorialUserSets[0].Codes.Length);

        // Another user gets a new set; the storage-wide flags keep their loaded values.
        storage.SetUser(2, 2);
        table.RestoreUserFlags(2);
        Assert.AreEqual(new[] { 1, 2 }, record.TutorialUserIds);
        Assert.IsFalse(table.IsFlagSet("TS3"));
        Assert.IsTrue(table.IsFlagSet("TWA"));
        Assert.AreEqual(new bool[GlobalTutorial.CountPerUserFlags()], record.TutorialUserSets[1].Done);
    }

    [Test]
    public void FlagValuesGoToTheStorageWideLayerFirst()
    {
        var system = new GlobalSystem("/nonexistent/p", "/nonexistent/c") { UserStorage = storage, Tutorial = table };
        table.SetUpUserFlags(1);
        storage.Record.TutorialUserSets[0].Codes[0] = 55001; // present in both layers
        system.SetTutorialFlagValue(55001, true);
        Assert.AreEqual(new[] { true, false }, storage.Record.TutorialDone);
        Assert.IsFalse(storage.Record.TutorialUserSets[0].Done[0]);
        system.SetTutorialFlagValue(table.GetFlagCode("TS2"), true);
        Assert.IsTrue(storage.Record.TutorialUserSets[0].Done[1]);
    }

    [Test]
    public void WatchedEventsAreConsumedOnce()
    {
        Assert.IsFalse(GlobalTutorial.ConsumeEvent("tap", null));
        GlobalTutorial.WatchEvent("tap");
        GlobalTutorial.WatchEvent("tap");
        Assert.AreEqual(1, GlobalTutorial.WatchedEvents.Count);
        var sender = new object();
        Assert.IsFalse(GlobalTutorial.ConsumeEvent("Tap", sender));
        Assert.IsTrue(GlobalTutorial.ConsumeEvent("tap", sender));
        Assert.AreSame(sender, GlobalTutorial.PendingEventSender);
        Assert.AreEqual(0, GlobalTutorial.WatchedEvents.Count);
    }
}
