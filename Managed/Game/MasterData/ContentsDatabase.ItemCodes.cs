// Item codes to the categories of their tables, series indexes to categories 3018-3034, and the level-bracket sums
// over table 225. The values are part of the contract with the server's package, which registers the item tables
// under exactly these categories.
public static partial class ContentsDatabase
{
    // Told by a code mapping whether the code was not in its table (the fallback category was given).
    public class CodeFlag
    {
        public bool Unlisted;
    }

    // A level bracket: the text key of its table-225 record and its first and last level.
    public class CategoryRange
    {
        public readonly string Label;
        public readonly int First;
        public readonly int Last;

        public CategoryRange(string label, int first, int last)
        {
            Label = label;
            First = first;
            Last = last;
        }
    }

    const int kBracketMissingError = 618;
    const string kBracketMissing = "level bracket";

    static readonly CategoryRange[][] s_Brackets =
    {
        new[]
        {
            new CategoryRange("BRACKET_A_01_03", 1, 3), new CategoryRange("BRACKET_A_04_06", 4, 6),
            new CategoryRange("BRACKET_A_07_09", 7, 9), new CategoryRange("BRACKET_A_10", 10, 10),
            new CategoryRange("BRACKET_A_11", 11, 11), new CategoryRange("BRACKET_A_12", 12, 12),
            new CategoryRange("BRACKET_A_13", 13, 13),
        },
        new[]
        {
            new CategoryRange("BRACKET_B_01_03", 1, 3), new CategoryRange("BRACKET_B_04_06", 4, 6),
            new CategoryRange("BRACKET_B_07_09", 7, 9), new CategoryRange("BRACKET_B_10", 10, 10),
            new CategoryRange("BRACKET_B_11", 11, 11), new CategoryRange("BRACKET_B_12", 12, 12),
        },
    };

    static readonly int[] s_TypeDCategories =
    {
        // sub-types 0 to 31; 0 marks an unlisted one
        0, 385, 371, 388, 0, 392, 391, 394, 369, 377, 372, 378, 376, 374, 375, 383, 384, 393, 395, 387, 390, 389, 0,
        386, 373, 382, 379, 380, 381, 370, 396, 411,
    };

    static readonly int[] s_TypeBCategories = { 0, 1012, 1005, 1006, 1007, 1008, 1009, 1013, 1011, 1015, 1016, 1014, 1010 };

    // The brackets of a group (0 or 1).
    public static CategoryRange[] GetBrackets(int group)
    {
        return s_Brackets[group];
    }

    static Category Mapped(int category, CodeFlag flag, int fallback)
    {
        if (category == 0)
        {
            if (flag != null)
                flag.Unlisted = true;
            return (Category)fallback;
        }
        return (Category)category;
    }

    static void Clear(CodeFlag flag)
    {
        if (flag != null)
            flag.Unlisted = false;
    }

    public static Category MapItemType(ushort type, ushort sub1, ushort sub2)
    {
        switch (type)
        {
            case 1: return MapTypeA(sub1, null);
            case 2: return MapTypeC(sub1, null);
            case 3: return MapTypeD(sub1, null);
            case 5: return MapTypeE(sub1, null);
            case 6: return MapTypeF(sub1, null);
            case 9: return MapTypeG(sub1, sub2, null);
            case 10: return MapTypeH(sub1, null);
            case 51: return MapTypeB(sub1, null);
            default: return (Category)303;
        }
    }

    // Item type 1.
    public static Category MapTypeA(ushort sub, CodeFlag flag)
    {
        Clear(flag);
        int category = sub >= 1 && sub <= 15 ? 302 + sub : sub == 16 ? 405 : sub == 17 ? 406 : 0;
        return Mapped(category, flag, 303);
    }

    // Item type 51.
    public static Category MapTypeB(ushort sub, CodeFlag flag)
    {
        Clear(flag);
        return Mapped(sub < s_TypeBCategories.Length ? s_TypeBCategories[sub] : 0, flag, 339);
    }

    // Item type 2.
    public static Category MapTypeC(ushort sub, CodeFlag flag)
    {
        Clear(flag);
        return Mapped(sub == 1 ? 337 : sub == 2 ? 338 : 0, flag, 337);
    }

    // Item type 3.
    public static Category MapTypeD(ushort sub, CodeFlag flag)
    {
        Clear(flag);
        return Mapped(sub < s_TypeDCategories.Length ? s_TypeDCategories[sub] : 0, flag, 385);
    }

    // Item type 5.
    public static Category MapTypeE(ushort sub, CodeFlag flag)
    {
        Clear(flag);
        return Mapped(sub >= 1 && sub <= 4 ? 317 + sub : 0, flag, 318);
    }

    // Item type 6.
    public static Category MapTypeF(ushort sub, CodeFlag flag)
    {
        Clear(flag);
        return Mapped(sub >= 1 && sub <= 6 ? 338 + sub : 0, flag, 339);
    }

    // Item type 9.
    public static Category MapTypeG(ushort sub1, ushort sub2, CodeFlag flag)
    {
        Clear(flag);
        int category = 0;
        if (sub1 == 1)
        {
            if (sub2 >= 1 && sub2 <= 10)
                category = 344 + sub2;
            else if (sub2 == 14 || sub2 == 15)
                category = 341 + sub2;
            else if (sub2 == 16 || sub2 == 17)
                category = 391 + sub2;
        }
        else if (sub1 == 2)
        {
            if (sub2 >= 1 && sub2 <= 6)
                category = 362 + sub2;
            else if (sub2 == 7)
                category = 412;
        }
        else if (sub1 == 3 && sub2 >= 1 && sub2 <= 6)
        {
            category = 356 + sub2;
        }
        return Mapped(category, flag, 303);
    }

    // Item type 10.
    public static Category MapTypeH(ushort sub, CodeFlag flag)
    {
        Clear(flag);
        int category = sub >= 1 && sub <= 15 ? 321 + sub : sub == 16 ? 409 : sub == 17 ? 410 : 0;
        return Mapped(category, flag, 339);
    }

    // Series indexes 0-16 give categories 3018-3034; any other index 3018.
    public static Category MapSeriesIndex(int index)
    {
        return (Category)(index >= 0 && index <= 16 ? 3018 + index : 3018);
    }

    // The sum of the first count bytes of the table-225 record of the level's bracket (levels above 15 count as
    // 15). A level without a bracket is reported (618) and gives 0, as does a bracket without a record.
    public static int SumBracketValues(int group, uint level, uint count)
    {
        if (level == 0)
            return 0;
        if (level > 15)
            level = 15;
        string label = null;
        foreach (CategoryRange range in s_Brackets[group])
        {
            if (range.First <= level && range.Last >= level)
            {
                label = range.Label;
                break;
            }
        }
        if (string.IsNullOrEmpty(label))
        {
            GameRoot.ReportErrorOnce(false, kBracketMissingError, kBracketMissing, false);
            return 0;
        }
        Table225Record record = FindByText225(label);
        if (record == null || record.Data == null)
            return 0;
        byte[] data = record.Data;
        int n = count < (uint)data.Length ? (int)count : data.Length;
        int sum = 0;
        for (int i = 0; i < n; ++i)
            sum += data[i];
        return sum;
    }
}
