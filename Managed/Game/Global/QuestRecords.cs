using System;
using System.Collections.Generic;

// The quest list: groups (quest areas) with their quests (stages), the order records of a departure and the stage
// line-up built from them.

public class QuestGroup
{
    public string NameText;
    public Dictionary<uint, QuestEntry> Quests;
    public List<QuestSubEntry> SubEntries;
    public int GroupId;
    public int GroupKind;
    public int ModeA;
    public byte FlagA;
    public byte ModeB;
    public int ValueA;
    public int ValueB;
    public byte ModeC;
    public float Rate;
    public int ValueC;
    public uint ListValueA;
    public uint ListValueB;
    public uint ListValueC;
    public DateTime GroupTime;
    public long ReceivedTicks;

    public long GetLongValue() { return ReceivedTicks; }

    public void SetLongValue(long value) { ReceivedTicks = value; }
}

public class QuestEntry
{
    public string NameText;
    public QuestExtra Detail;
    public byte[] Pattern;
    public string SubText;
    public object Item;
    public uint QuestId;
    public uint GroupId;
    public uint ValueA;
    public uint ValueB;
    public int ModeA;
    public uint ValueC;
    public byte FlagA;
    public uint ValueD;
    public uint ValueE;
    public uint ValueF;
    public int ModeB;
    public int ValueG;
    public bool[] Flags = new bool[8];
    public int CodeA = -1;
    public int CodeB = -1;
    public long LongValue;
    public byte FlagB;
}

public class QuestExtra
{
    public string Text;
    public List<QuestPart> PartsA;
    public List<QuestPart> PartsB;
    public int LastValue;
    public uint DetailId;
    public DateTime DetailTime;
    public int[] Values = new int[15];
}

public class QuestPart
{
    public string Text;
    public long Key;
    public uint ValueA;
    public uint ValueB;
    public int ValueC;

    public void Set(long key, uint valueA, uint valueB, int valueC, string text)
    {
        Key = key;
        ValueA = valueA;
        ValueB = valueB;
        ValueC = valueC;
        Text = text;
    }
}

public class QuestSubEntry
{
    public string Text;
    public object Item;
    public int Number;
    public ulong Key;
    public bool Flag;
    public uint Count;
    public byte Kind;
}

// A departure order: the stage, the extra wave it may insert (Values), its second part (Pair) and its waves.
public class QuestGroupHead
{
    public QuestEntry Source;
    public QuestValueBlock Values;
    public QuestPair Pair;
    public List<QuestDetail> Details;
}

// The extra wave of an order: enabled, insertion position, five (number, count) pairs and two copied values.
public class QuestValueBlock
{
    public bool Enabled;
    public int Position;
    public int[] EnemyNumbers = new int[5];
    public int[] EnemyCounts = new int[5];
    public int ValueA;
    public long ValueB;
}

public class QuestPair
{
    public bool Flag;
    public int Value;
}

// One wave of an order.
public class QuestDetail
{
    public string TextA = "";
    public string TextB = "";
    public string TextC = "";
    public Parameter.Item.CommonData ChipItem;
    public int KindA;
    public int KindB;
    public int KindC;
    public int CodeD;
    public int CodeE;
    public int CodeF;
    public int[] StageIds = new int[5];
    public int[] StageCounts = new int[5];
    public long DetailKey;
    public bool DetailFlag;
    public long[] DetailValues = new long[5];
    public byte DetailByte;
    public int DetailInt;
    public uint ItemNumber;
    public int[] ItemCodes = { -1, -1, -1 };
    public uint ItemCount;
    public long EntryItemKey;
    public float Rate;
    public int OrderInt;
    public long OrderLong;
}

// The stage line-up of one wave.
public class QuestInfo
{
    public List<QuestStage> Stages = new List<QuestStage>();
    public bool SpecialKind;
}

// One enemy of a line-up: its full number, kind number, series-9 flag, variant digit and the quest's value.
public class QuestStage
{
    public int StageId;
    public int StageNumber;
    public bool IsNineStage;
    public int StageDigit;
    public int StageValue = 1;
}
