using System.Collections.Generic;
using NUnit.Framework;
using Chip = Parameter.Item.Chip;

[TestFixture]
public class PlayerStateTests
{
    [TearDown]
    public void TearDown()
    {
        GameRoot.Player = null;
        GameRoot.Friend = null;
        GameRoot.System = null;
        TestTables.Reset();
    }

    [Test]
    public void PlayerDefaultsShareTheCurrentClassRecordsAcrossClasses()
    {
        var player = new GlobalPlayer();
        player.Initialize();
        Assert.AreEqual(new[] { 1000, 100, 100, 100, 10, 100, 100 }, player.ClassValues.Values);
        Assert.AreEqual(new float[6], player.SpareRecordA.Values);
        Assert.AreNotSame(player.SpareRecordA, player.SpareRecordB);
        Assert.AreEqual(0, player.Character.Kind);
        player.ClassProgressByClass[3].ValueB = 42;
        Assert.AreEqual(42, player.ClassProgress.ValueB);
        for (int i = 0; i < 8; i++)
        {
            Assert.AreSame(player.ClassRecordEx, player.ClassRecordsByClass[i]);
            Assert.AreSame(player.ClassValues, player.ClassValuesByClass[i]);
        }
        Assert.AreNotSame(player.ClassRecord, player.ClassRecordEx);
        Assert.AreEqual("", player.Comment);
        Assert.AreEqual(0, player.Boosts.Count);
    }

    [Test]
    public void PartnerDefaultsAndQueries()
    {
        GameRoot.Player = new GlobalPlayer();
        var friend = new GlobalFriend();
        GameRoot.Friend = friend;
        friend.Initialize();
        Assert.AreEqual(1, friend.CounterA);
        Assert.AreEqual(100, friend.Percentage);
        Assert.AreEqual(-1, friend.IndexA);
        Assert.AreEqual(-1, friend.IndexB);
        Assert.AreEqual(15000, friend.Character.PartA);
        Assert.AreEqual(new[] { 100f, 100f, 100f, 100f, 100f, 100f }, friend.StatusBlock.Values);
        friend.ClassProgressByClass[3].ValueA = 7;
        Assert.AreEqual(7, friend.ClassProgress.ValueA, "every entry is the one progress record");
        Assert.AreSame(friend.ClassRecordEx, friend.ClassRecordsByClass[7]);
        Assert.AreSame(friend.ClassValues, friend.ClassValuesByClass[0]);

        friend.MarkAllCandidates();
        Assert.IsNull(friend.FirstCandidates);
        friend.FirstCandidates = new List<PartnerCandidate> { new PartnerCandidate(), null, new PartnerCandidate() };
        friend.MarkAllCandidates();
        Assert.IsTrue(friend.FirstCandidates[0].Selected && friend.FirstCandidates[2].Selected);

        var log = new ReportLog();
        Assert.AreEqual(0, friend.GetLeaderChipSerial(), "empty chip slot 0");
        var chip = new Chip.BaseData { UniqueId = 5, KeyType = 51, Serial = 0x1234567800000099L, KeyFourth = 0 };
        friend.Equipment.Box.Items[5] = chip;
        friend.Equipment.EquipSets[0].SubSlots[0].Set(true, 5);
        Assert.AreEqual(0, friend.GetLeaderChipSerial(), "a chip without a fourth key field");
        chip.KeyFourth = 2;
        Assert.AreEqual(0x99, friend.GetLeaderChipSerial());
        Assert.IsEmpty(log.Numbers);
    }

    [Test]
    public void CharacterSetupStartsOverWithNewRecords()
    {
        var setup = new GlobalCharaSetup();
        Assert.AreEqual(-1, setup.Value2);
        Assert.AreEqual(0, setup.SmallValue);
        Assert.AreEqual(-1, setup.Index);
        Assert.IsTrue(setup.Flag4);
        setup.Initialize();
        Assert.AreEqual(1, setup.Value2);
        Assert.AreEqual(3, setup.SmallValue);
        Assert.AreEqual(-1, setup.Names.Index);
        Assert.AreEqual(1, setup.Names.ValueA);
        CharaLookParam look = setup.Look;
        CharaLookParam second = setup.SecondLook;
        setup.Value1 = 9;
        setup.Reset();
        Assert.AreNotSame(look, setup.Look);
        Assert.AreNotSame(second, setup.SecondLook);
        Assert.AreEqual(0, setup.Value1);
    }

    [Test]
    public void HoldersStartWithTheirDefaults()
    {
        var account = new GlobalAccount();
        account.Initialize();
        Assert.IsNotNull(account.Account, "never absent before the first sync");
        var debug = new GlobalDebug();
        Assert.AreEqual(0, debug.ServerEnvironment);
        Assert.IsFalse(debug.DebugFlagB);
        var entries = new GlobalEntryList();
        entries.Initialize();
        Assert.AreEqual(0, entries.EntryRecords.Count);
    }

    [Test]
    public void ClassNamesKeysAndCappedAmount()
    {
        TestTables.Reset();
        Assert.AreEqual("", CharacterRecord.GetClassNameOf(8));
        Assert.AreEqual("", CharacterRecord.GetClassNameOf(-1));
        Assert.IsNull(CharacterRecord.GetClassKeyOf(8));
        Assert.IsNotNull(CharacterRecord.GetClassKeyOf(0));
        var keys = new HashSet<string>();
        for (int i = 0; i < 8; i++)
            Assert.IsTrue(keys.Add(CharacterRecord.GetClassKeyOf(i)));
        Assert.AreEqual(CharacterRecord.GetClassKeyOf(3), new CharacterRecord { ClassId = 3 }.GetClassKey());

        var progress = new ClassProgressRecord { Amount = 1000000000000 };
        Assert.AreEqual(999999999999, progress.GetCappedAmount());
        Assert.AreEqual("999999999999", progress.FormatCappedAmount());
        progress.Amount = -5;
        Assert.AreEqual(-5, progress.GetCappedAmount());
    }

    // A system whose tutorial flags are bound to a user with no flag set (stage 0).
    static GlobalSystem TutorialSystem()
    {
        var storage = new UserStorageHolder();
        storage.SetUser(1, 1);
        var table = new GlobalTutorial { Storage = storage };
        table.LoadTable();
        table.SetUpUserFlags(1);
        return new GlobalSystem("/nonexistent/p", "/nonexistent/c") { UserStorage = storage, Tutorial = table };
    }

    [Test]
    public void QuestStateStartsWithTheDefaultCatalogue()
    {
        var quest = new GlobalQuest();
        Assert.AreEqual(310, quest.MapId);
        Assert.IsTrue(quest.FirstEntry);
        Assert.IsTrue(quest.ListFlag);
        Assert.AreEqual(0, quest.QuestInfos.Count);
        quest.Initialize();
        Assert.AreEqual(1, quest.Catalog.Count);
        Assert.AreEqual(10010, quest.Catalog[0].GroupId);
        Assert.AreEqual(quest.FirstGroup.Details.Count, quest.QuestInfos.Count);
        Assert.AreSame(quest.QuestInfos[0], quest.FirstQuestInfo);
        Assert.AreEqual(1, quest.FirstQuestInfo.Stages.Count, "one stage group of count 1");
        Assert.IsTrue(quest.FirstQuestInfo.SpecialKind, "kind 5");
        Assert.IsNull(quest.AreaRecord);
    }

    [Test]
    public void QuestResetsAndTutorialLatches()
    {
        var quest = new GlobalQuest();
        quest.Initialize();
        quest.DepartureCount = 4;
        quest.DepartureCountB = 2;
        quest.SlotValue7 = 3;
        quest.SlotFlag2 = true;
        quest.FirstEntry = false;
        quest.QuestTimer = 5.0f;
        quest.Stage2Seen = 1;
        GameRoot.SharedFlag3 = true;
        quest.ResetForQuest(true);
        Assert.AreEqual(0, quest.DepartureCount);
        Assert.AreEqual(0, quest.DepartureCountB);
        Assert.AreEqual(0, quest.SlotValue7);
        Assert.IsFalse(quest.SlotFlag2);
        Assert.IsTrue(quest.FirstEntry);
        Assert.AreEqual(0.0f, quest.QuestTimer);
        Assert.AreEqual(0, quest.Stage2Seen);
        Assert.IsFalse(GameRoot.SharedFlag3);
        quest.DepartureCountB = 2;
        quest.ResetForRetry();
        Assert.IsTrue(quest.QuestKindFlag, "the retry keeps the quest kind");
        Assert.AreEqual(2, quest.DepartureCountB);

        GlobalSystem system = TutorialSystem();
        GameRoot.System = system;
        Assert.IsFalse(quest.UpdateTutorialLatches(), "stage 0");
        Assert.AreEqual(1, quest.Stage0Seen);
        Assert.IsTrue(quest.IsTutorialStageZeroOrTwo());
        quest.ClearTutorialLatches();
        system.SetTutorialFlag("TS2", true, false);
        Assert.AreEqual(2, system.GetTutorialStage());
        Assert.IsTrue(quest.UpdateTutorialLatches());
        Assert.IsTrue(quest.UpdateTutorialLatches(), "true on every call at stage 2");
        Assert.AreEqual(0, quest.Stage0Seen);
        Assert.AreEqual(1, quest.Stage2Seen);
        system.SetTutorialFlag("TS2", false, false);
        foreach (int stage in new[] { 1, 3, 4, 5 })
        {
            system.SetTutorialFlag("TS" + stage, true, false);
            Assert.IsFalse(quest.IsTutorialStageZeroOrTwo(), "stage " + stage);
        }
    }
}
