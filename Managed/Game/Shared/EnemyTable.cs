using System;
using System.Collections.Generic;
using System.Globalization;

// Enemy numbers (series digit first, variant digit third, kind number from the fourth character on) and the act
// table that maps an enemy kind number and sub-number to the act class that plays it.
public static class EnemyTable
{
    public class ActEntry
    {
        public readonly Type ActType;
        public int Number { get; set; }
        public int Sub { get; set; }
        public bool Variant { get; set; }

        public ActEntry(int number, int sub, bool variant, Type type)
        {
            Number = number;
            Sub = sub;
            Variant = variant;
            ActType = type;
        }
    }

    const string kNumberFormat = "D4";
    const int kAny = -1;

    static ActEntry E(int number, Type type) { return new ActEntry(number, kAny, false, type); }
    static ActEntry V(int number, Type type) { return new ActEntry(number, kAny, true, type); }
    static ActEntry S(int number, int sub, bool variant, Type type) { return new ActEntry(number, sub, variant, type); }

    static readonly ActEntry[] s_Acts =
    {
        E(101, typeof(EnemyAct_0101)), E(102, typeof(EnemyAct_0102)), E(103, typeof(EnemyAct_0103)),
        E(105, typeof(EnemyAct_0105)), E(106, typeof(EnemyAct_0106)), E(107, typeof(EnemyAct_0107)),
        E(108, typeof(EnemyAct_0108)), V(109, typeof(EnemyAct_0108)), E(110, typeof(EnemyAct_0110)),
        V(111, typeof(EnemyAct_0110)), E(113, typeof(EnemyAct_0113)), V(114, typeof(EnemyAct_0113)),
        E(301, typeof(EnemyAct_0301)), E(304, typeof(EnemyAct_0304)), E(305, typeof(EnemyAct_0305)),
        E(306, typeof(EnemyAct_0306)), E(307, typeof(EnemyAct_0307)), E(309, typeof(EnemyAct_0309)),
        V(210, typeof(EnemyAct_0309)), E(311, typeof(EnemyAct_0311)), E(316, typeof(EnemyAct_0316)),
        V(317, typeof(EnemyAct_0316)), E(1101, typeof(EnemyAct_1101)), E(1102, typeof(EnemyAct_1102)),
        E(1103, typeof(EnemyAct_1103)), E(1104, typeof(EnemyAct_1104)), E(1105, typeof(EnemyAct_1103)),
        E(1106, typeof(EnemyAct_1104)), E(1107, typeof(EnemyAct_1107)), E(1109, typeof(EnemyAct_1109)),
        E(1110, typeof(EnemyAct_1110)), E(1111, typeof(EnemyAct_1111)), V(1112, typeof(EnemyAct_1111)),
        E(1113, typeof(EnemyAct_1113)), E(1114, typeof(EnemyAct_1114)), V(1115, typeof(EnemyAct_1114)),
        E(1116, typeof(EnemyAct_1116)), V(1118, typeof(EnemyAct_1116)), E(1120, typeof(EnemyAct_1120)),
        S(1122, 0, true, typeof(EnemyAct_1120)), S(1122, 1, true, typeof(EnemyAct_1120)),
        S(1122, 2, true, typeof(EnemyAct_1122_02)), E(1124, typeof(EnemyAct_1124)), E(1303, typeof(EnemyAct_1303)),
        E(1304, typeof(EnemyAct_1304)), E(1306, typeof(EnemyAct_1306)), E(1309, typeof(EnemyAct_1309)),
        E(1311, typeof(EnemyAct_1311)), V(1312, typeof(EnemyAct_1311)), E(1503, typeof(EnemyAct_1503)),
        E(1504, typeof(EnemyAct_1504)), E(1505, typeof(EnemyAct_1505)), E(1506, typeof(EnemyAct_1503)),
        E(1507, typeof(EnemyAct_1504)), E(1508, typeof(EnemyAct_1505)), E(1510, typeof(EnemyAct_1510)),
        E(1511, typeof(EnemyAct_1511)), E(1512, typeof(EnemyAct_1510)), E(1514, typeof(EnemyAct_1514)),
        E(1513, typeof(EnemyAct_1511)), E(1515, typeof(EnemyAct_1515)), E(1516, typeof(EnemyAct_1515)),
        E(1517, typeof(EnemyAct_1515)), S(1518, 1, false, typeof(EnemyAct_1518_01)),
        S(1518, 2, false, typeof(EnemyAct_1518_02)), S(1518, 3, false, typeof(EnemyAct_1518_03)),
        S(1519, 1, true, typeof(EnemyAct_1518_01)), S(1519, 2, true, typeof(EnemyAct_1518_02)),
        S(1519, 3, true, typeof(EnemyAct_1518_03)), S(1519, 4, true, typeof(EnemyAct_1518_01)),
        S(1519, 5, true, typeof(EnemyAct_1518_05)), E(1520, typeof(EnemyAct_1520)), V(1521, typeof(EnemyAct_1520)),
        E(2101, typeof(EnemyAct_2101)), E(2102, typeof(EnemyAct_2101)), E(2104, typeof(EnemyAct_2101)),
        E(2106, typeof(EnemyAct_2101)), E(2107, typeof(EnemyAct_2101)), E(9101, typeof(EnemyAct_9101)),
    };

    internal static int ActCount { get { return s_Acts.Length; } }

    internal static int IndexOf(ActEntry entry) { return Array.IndexOf(s_Acts, entry); }

    static string NumberText(int number) { return number.ToString(kNumberFormat, CultureInfo.InvariantCulture); }

    static int DigitAt(int number, int index)
    {
        string text = NumberText(number);
        return index < text.Length && char.IsDigit(text[index]) ? text[index] - '0' : 0;
    }

    public static bool IsSeries9(int number) { return NumberText(number)[0] == '9'; }

    public static int GetSeriesDigit(int number) { return DigitAt(number, 0); }

    public static int GetVariantDigit(int number) { return DigitAt(number, 2); }

    public static int GetKindNumber(int number)
    {
        string text = NumberText(number);
        int kind;
        return text.Length > 3 && int.TryParse(text.Substring(3), NumberStyles.None, CultureInfo.InvariantCulture,
                                               out kind) ? kind : 0;
    }

    public static QuestInfo CreateEmptyLineup() { return new QuestInfo(); }

    // The line-up of a wave: count-many entries of each of its five enemy numbers, each carrying the value of the
    // order's stage; special when a condition is 5 or 7.
    public static QuestInfo BuildWaveLineup(QuestGroupHead order, QuestDetail wave)
    {
        var lineup = new QuestInfo();
        lineup.SpecialKind = IsSpecial(wave.KindA) || IsSpecial(wave.KindB) || IsSpecial(wave.KindC);
        int questValue = order != null && order.Source != null ? unchecked((int)order.Source.ValueA) : 0;
        for (int slot = 0; slot < wave.StageIds.Length && slot < wave.StageCounts.Length; slot++)
        {
            for (int i = 0; i < wave.StageCounts[slot]; i++)
            {
                int number = wave.StageIds[slot];
                lineup.Stages.Add(new QuestStage
                {
                    StageId = number, StageNumber = GetKindNumber(number), IsNineStage = IsSeries9(number),
                    StageDigit = GetVariantDigit(number), StageValue = questValue,
                });
            }
        }
        return lineup;
    }

    static bool IsSpecial(int condition) { return condition == 5 || condition == 7; }

    public static bool LineupContainsKind(QuestInfo lineup, int kindNumber)
    {
        if (lineup == null)
            return false;
        foreach (QuestStage entry in lineup.Stages)
        {
            if (entry.StageNumber == kindNumber)
                return true;
        }
        return false;
    }

    public static ActEntry FindActEntry(int kindNumber, int subNumber)
    {
        foreach (ActEntry entry in s_Acts)
        {
            if (entry.Number == kindNumber && (entry.Sub == subNumber || entry.Sub == kAny))
                return entry;
        }
        return null;
    }

    public static EnemyAct CreateAct(ActEntry entry)
    {
        return (EnemyAct)Activator.CreateInstance(entry.ActType);
    }

    const int kNameTable = 1000;

    static Table201Record FindEnemyRecord(int number) { return ContentsDatabase.FindByIdAndLevel201(number, 1); }

    // The enemy's display name: the text of its level-1 record's text key in the name table; empty when missing.
    public static string GetEnemyName(int number)
    {
        Table201Record record = FindEnemyRecord(number);
        TextRecord text = record != null && record.Text2 != null
                              ? ContentsDatabase.FindTextRecord((ContentsDatabase.Category)kNameTable, record.Text2)
                              : null;
        return text != null && text.Text != null ? text.Text : "";
    }

    // The enemy's resource text: its level-1 record's second text; empty when missing.
    public static string GetEnemyResourceText(int number)
    {
        Table201Record record = FindEnemyRecord(number);
        return record != null && record.Text3 != null ? record.Text3 : "";
    }

    // Creates the act of an enemy kind and hands it to the enemy object's controller; false without an object, an
    // act entry or a controller.
    public static bool AttachAct(int kindNumber, int subNumber, VexilEngine.GameObject target, int enemyNumber)
    {
        if (target == null)
            return false;
        ActEntry entry = FindActEntry(kindNumber, subNumber);
        if (entry == null)
            return false;
        EnemyAct act = CreateAct(entry);
        act.resourceText = GetEnemyResourceText(enemyNumber);
        act.isVariant = entry.Variant;
        EnemyController controller = target.GetComponent<EnemyController>();
        if (controller == null)
            return false;
        controller.SetAct(act);
        return true;
    }
}
