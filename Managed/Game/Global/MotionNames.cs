using System.Text;

// Two texts that name one motion in its two forms.
public class MotionNamePair
{
    public string First;
    public string Second;

    public MotionNamePair(string first, string second)
    {
        First = first;
        Second = second;
    }
}

// The clip names of the player character's motions: a leading token, the character kind's token, an optional
// variant token and a motion token from a table chosen by weapon type and action, joined by underscores.
public static class MotionNames
{
    const string Leading = "pc";
    const string Separator = "_";
    const string Replacement = "cmn";

    static readonly string[] s_KindTokens = { "m", "f", "fv" };
    static readonly string[] s_VariantTokens = { "n", "v" };

    static readonly string[] s_ListedTokens =
    {
        "idle", "walk", "run", "dash", "jump", "fall", "land", "damage", "down", "getup", "dead", "revive", "guard",
        "step", "turn",
    };

    static readonly MotionNamePair[] s_ListedPairs =
    {
        new MotionNamePair("idle2", "idle3"), new MotionNamePair("walk2", "walk3"), new MotionNamePair("run2", "run3"),
        new MotionNamePair("dash2", "dash3"), new MotionNamePair("jump2", "jump3"), new MotionNamePair("fall2", "fall3"),
        new MotionNamePair("land2", "land3"), new MotionNamePair("dmg1", "dmg2"), new MotionNamePair("down2", "down3"),
        new MotionNamePair("getup2", "getup3"), new MotionNamePair("dead2", "dead3"),
        new MotionNamePair("revive2", "revive3"), new MotionNamePair("guard2", "guard3"),
        new MotionNamePair("step2", "step3"), new MotionNamePair("turn2", "turn3"),
        new MotionNamePair("stun1", "stun2"), new MotionNamePair("blow1", "blow2"),
    };

    static readonly string[] s_CommonMotions =
    {
        "idle", "walk", "run", "dash", "jump", "fall", "land", "damage", "down", "getup", "dead", "revive", "guard",
        "step", "turn", "item", "pickup", "talk", "wave", "bow", "cheer", "sit", "stand", "warpin", "warpout",
        "victory", "defeat", "stun", "blow",
    };

    static readonly int[] s_SizesA = { 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 10, 10 };
    static readonly int[] s_SizesB = { 34, 20, 19, 20, 20, 15, 20, 21, 11, 20, 7, 6, 7, 33, 23, 12, 6 };

    static readonly string[][] s_TypeMotionsA = MakeTables("wa", s_SizesA);
    static readonly string[][] s_TypeMotionsB = MakeTables("wb", s_SizesB);

    // Weapon type t's action i is named "<prefix>tt-ii" (two digits each).
    static string[][] MakeTables(string prefix, int[] sizes)
    {
        var tables = new string[sizes.Length][];
        for (int type = 0; type < sizes.Length; type++)
        {
            tables[type] = new string[sizes[type]];
            for (int i = 0; i < sizes[type]; i++)
                tables[type][i] = prefix + type.ToString("00") + "-" + i.ToString("00");
        }
        return tables;
    }

    public static string GetKindToken(int kind, bool variant)
    {
        switch (kind)
        {
            case 0: return s_KindTokens[0] + Separator;
            case 1: return (variant ? s_KindTokens[2] : s_KindTokens[1]) + Separator;
            default: return "";
        }
    }

    public static string GetVariantToken(bool variant)
    {
        return s_VariantTokens[variant ? 1 : 0] + Separator;
    }

    public static string GetCommonMotionName(int kind, bool variant, int index)
    {
        return Leading + Separator + GetKindToken(kind, variant) + GetVariantToken(variant) + s_CommonMotions[index];
    }

    public static string GetTypeMotionNameA(int kind, bool variant, int weaponType, int index)
    {
        return TypeMotionName(s_TypeMotionsA, 160, kind, variant, weaponType, index);
    }

    public static string GetTypeMotionNameB(int kind, bool variant, int weaponType, int index)
    {
        return TypeMotionName(s_TypeMotionsB, 161, kind, variant, weaponType, index);
    }

    static string TypeMotionName(string[][] tables, int error, int kind, bool variant, int weaponType, int index)
    {
        string head = Leading + Separator + GetKindToken(kind, variant);
        if (GameRoot.ReportErrorOnce(weaponType >= 0 && weaponType < tables.Length, error,
                                     "motion table has no weapon type " + weaponType, false))
            return head;
        return head + tables[weaponType][index];
    }

    public static int GetTableSizeA(int weaponType)
    {
        return weaponType >= 0 && weaponType < s_SizesA.Length ? s_SizesA[weaponType] : 0;
    }

    public static int GetTableSizeB(int weaponType)
    {
        return weaponType >= 0 && weaponType < s_SizesB.Length ? s_SizesB[weaponType] : 0;
    }

    // The name with its second token replaced by the common token.
    public static string ReplaceSecondToken(string name)
    {
        string[] tokens = name.Split('_');
        if (tokens.Length > 1)
            tokens[1] = Replacement;
        var joined = new StringBuilder();
        for (int i = 0; i < tokens.Length; i++)
        {
            if (i > 0)
                joined.Append(Separator);
            joined.Append(tokens[i]);
        }
        return joined.ToString();
    }

    // Whether the name's third token is one of the listed tokens or pair texts; false for shorter names.
    public static bool IsListedThirdToken(string name)
    {
        string[] tokens = name.Split('_');
        if (tokens.Length < 3)
            return false;
        string third = tokens[2];
        foreach (string token in s_ListedTokens)
            if (token == third)
                return true;
        foreach (MotionNamePair pair in s_ListedPairs)
            if (pair.First == third || pair.Second == third)
                return true;
        return false;
    }
}
