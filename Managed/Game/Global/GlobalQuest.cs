using System.Collections.Generic;

// The state of quest selection and of the quest in progress, carried from scene to scene: the catalogue with the
// chosen group and quest, the departure scene's flags and counters, the values the battle and the quest result
// read, and two tutorial latches. Created and initialised once at boot.
public class GlobalQuest
{
    public const int DefaultMapId = 310;

    // The quest catalogue (the quest groups with their quests), its first group's order and that order's line-ups.
    public List<QuestGroup> Catalog;
    public QuestGroupHead FirstGroup;
    public QuestInfo FirstQuestInfo;
    public List<QuestInfo> QuestInfos = new List<QuestInfo>();
    public object AreaRecord;
    public object QuestWork;
    public bool DepartureFlagA;
    public bool DepartureFlagB;
    public bool DepartureFlagC;
    public int SelectedGroupId;
    public int SelectedQuestId;
    public int MapId = DefaultMapId;
    public int DepartureCount;
    public int DepartureCountB;
    public bool DepartureFlagD;
    public bool DepartureFlagE;
    public bool ResultFlag;
    public int ResultValueA;
    public int ResultValueB;
    public int SlotValue1;
    public int SlotValue2;
    public int SlotValue3;
    public int SlotValue4;
    public bool SlotFlag1;
    public bool SlotFlag2;
    public int SlotValue5;
    public int SlotValue6;
    public int SlotValue7;
    public int SlotValue8;
    public int SlotValue9;
    public int SlotValue10;
    public bool FirstEntry = true;
    public float QuestTimer;
    public bool ResultFlagB;
    public int ResultValueC;
    public bool QuestKindFlag;
    public int ResultValueD;
    public int DepartureValue;
    public bool ListFlag = true;
    public int Stage0Seen;
    public int Stage2Seen;

    // The progress counter of the quest catalogue's first group, against which chip effect windows are read.
    public int ReferenceCounter;

    public void Initialize()
    {
        Catalog = DataRecordBuilder.BuildTutorialQuestAreas();
        FirstGroup = DataRecordBuilder.BuildTutorialQuestOrders()[0];
        QuestInfos = new List<QuestInfo>();
        foreach (QuestDetail detail in FirstGroup.Details)
            QuestInfos.Add(EnemyTable.BuildWaveLineup(FirstGroup, detail));
        FirstQuestInfo = QuestInfos[0];
        AreaRecord = null;
        QuestKindFlag = false;
        MapId = DefaultMapId;
    }

    // Before a quest is formed.
    public void ResetForQuest(bool kindFlag)
    {
        DepartureCount = 0;
        DepartureCountB = 0;
        DepartureFlagA = false;
        DepartureFlagB = false;
        DepartureFlagC = false;
        ResultFlag = false;
        ClearSlotValues();
        FirstEntry = true;
        ResultValueD = 0;
        QuestTimer = 0.0f;
        QuestKindFlag = kindFlag;
        GameRoot.SharedFlag3 = false;
        ClearTutorialLatches();
    }

    // When the same party departs again; the quest kind stays.
    public void ResetForRetry()
    {
        DepartureCount = 0;
        DepartureFlagA = false;
        ClearSlotValues();
        FirstEntry = true;
        ClearTutorialLatches();
    }

    public void ClearSlotValues()
    {
        SlotValue1 = SlotValue2 = SlotValue3 = SlotValue4 = 0;
        SlotFlag1 = SlotFlag2 = false;
        SlotValue5 = SlotValue6 = SlotValue7 = SlotValue8 = SlotValue9 = SlotValue10 = 0;
    }

    public void ClearTutorialLatches()
    {
        Stage0Seen = 0;
        Stage2Seen = 0;
    }

    // Notes that the guided tutorial's stage 0 or 2 was seen; true while the stage is 2.
    public bool UpdateTutorialLatches()
    {
        if (IsTutorialStageZero() && Stage0Seen == 0)
            Stage0Seen = 1;
        if (!IsTutorialStageTwo())
            return false;
        if (Stage2Seen == 0)
            Stage2Seen = 1;
        return true;
    }

    static int TutorialStage()
    {
        GlobalSystem system = GameRoot.System;
        return system != null ? system.GetTutorialStage() : 0;
    }

    public bool IsTutorialStageZero() { return TutorialStage() == 0; }

    public bool IsTutorialStageTwo() { return TutorialStage() == 2; }

    public bool IsTutorialStageZeroOrTwo() { return IsTutorialStageZero() || IsTutorialStageTwo(); }
}
