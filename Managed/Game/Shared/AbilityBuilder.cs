using System.Globalization;

// A 12-bit ability code: kind in bits 9-11 (1 to 5, else none), id in bits 0-8.
public class AbilityCode
{
    public int Kind;
    public int Id;
}

public class AbilityInfo : ItemAttribute
{
    public string Name = "";
    public int Id;
    public int ValueA = 1;
    public int ValueB = 1;
}

public class AbilityInfo1 : AbilityInfo { public int[] Params = new int[9]; }

public class AbilityInfo2 : AbilityInfo
{
    public int ValueC;
    public int ValueD;
    public float Rate;
    public int ParamA;
    public int ParamB;
    public float FactorA;
    public float FactorB;
}

public class AbilityInfo3 : AbilityInfo
{
    public int Target;
    public float Amount;
    public float[] Bonus = new float[9];
}

public class AbilityInfo4 : AbilityInfo { public int[] Params = new int[4]; }

public class AbilityInfo5 : AbilityInfo { }

// Ability records from the codes packed in item words, with their names and values from the master data. A
// missing master or text record gives none.
public static class AbilityBuilder
{
    static readonly ContentsDatabase.Category[] s_TextCategories =
    {
        (ContentsDatabase.Category)398, (ContentsDatabase.Category)399, (ContentsDatabase.Category)400,
        (ContentsDatabase.Category)401, (ContentsDatabase.Category)413,
    };
    const ContentsDatabase.Category kSpecialTexts = (ContentsDatabase.Category)402;

    public static AbilityCode Decode(ulong word)
    {
        int position = 0;
        var code = new AbilityCode();
        code.Id = (int)MathUtil.TakeBits(word, 9, ref position);
        int kind = (int)MathUtil.TakeBits(word, 3, ref position);
        code.Kind = kind >= 1 && kind <= 5 ? kind : 0;
        return code;
    }

    public static AbilityInfo Build(ulong word)
    {
        AbilityCode code = Decode(word);
        switch (code.Kind)
        {
            case 1: return Build1(code);
            case 2: return Build2(code);
            case 3: return Build3(code);
            case 4: return Build4(code);
            case 5: return Build5(code);
            default: return null;
        }
    }

    static bool Has<T>(ContentsDatabase.Category category) where T : ContentsTable
    {
        return ContentsDatabase.FindTable<ContentsTable>(category) is T;
    }

    static string Name(AbilityCode code)
    {
        ContentsDatabase.Category category = s_TextCategories[code.Kind - 1];
        if (!Has<NumberKeyTable>(category))
            return null;
        NumberKeyRecord text = ContentsDatabase.FindByNumberKeyRecord(category, code.Id);
        return text != null ? text.Text : null;
    }

    static T Named<T>(AbilityCode code, T info) where T : AbilityInfo
    {
        string name = Name(code);
        if (name == null)
            return null;
        info.Name = name;
        info.Id = code.Id;
        info.AttributeKind = code.Kind;
        info.AttributeValue = code.Id;
        return info;
    }

    public static AbilityInfo1 Build1(AbilityCode code)
    {
        if (!Has<Table220>(ContentsDatabase.Category.Table220))
            return null;
        Table220Record m = ContentsDatabase.FindByValue220(code.Id);
        if (m == null)
            return null;
        var info = new AbilityInfo1 { ValueA = m.Value3, ValueB = m.Value4 };
        info.Params = new int[] { m.Value5, m.Value6, m.Value7, 0, m.Value9, m.Value10, m.Value11, m.Value12, 0 };
        return Named(code, info);
    }

    public static AbilityInfo2 Build2(AbilityCode code)
    {
        if (!Has<Table221>(ContentsDatabase.Category.Table221) || !Has<Table222>(ContentsDatabase.Category.Table222))
            return null;
        Table221Record a = ContentsDatabase.FindByValue221(code.Id);
        Table222Record b = ContentsDatabase.FindByValue222(code.Id);
        if (a == null || b == null)
            return null;
        return Named(code, new AbilityInfo2
        {
            ValueA = a.Value3, ValueB = a.Value4, ValueC = a.Value5, ValueD = a.Value6, Rate = b.Value2,
            ParamA = b.Value3, ParamB = b.Value4, FactorA = b.Value5, FactorB = b.Value6,
        });
    }

    public static AbilityInfo3 Build3(AbilityCode code)
    {
        if (!Has<Table223>(ContentsDatabase.Category.Table223))
            return null;
        Table223Record m = ContentsDatabase.FindByValue223(code.Id);
        if (m == null)
            return null;
        var info = new AbilityInfo3 { Target = m.Value2, ValueA = m.Value3, ValueB = m.Value4, Amount = m.Value6 };
        if (info.Target >= 1 && info.Target <= 7)
            info.Bonus[info.Target - 1] = info.Amount;
        else if (info.Target == 8)
            info.Bonus[8] = info.Amount;
        else if (info.Target == 9)
            info.Bonus[7] = info.Amount;
        else if (info.Target == 10)
        {
            for (int i = 0; i < info.Bonus.Length; i++)
                info.Bonus[i] = info.Amount;
        }
        return Named(code, info);
    }

    public static AbilityInfo4 Build4(AbilityCode code)
    {
        if (!Has<Table224>(ContentsDatabase.Category.Table224))
            return null;
        Table224Record m = ContentsDatabase.FindByValue224(code.Id);
        if (m == null)
            return null;
        return Named(code, new AbilityInfo4
        {
            ValueA = m.Value3, ValueB = m.Value4, Params = new[] { m.Value5, m.Value6, m.Value7, m.Value8 },
        });
    }

    public static AbilityInfo5 Build5(AbilityCode code)
    {
        return Named(code, new AbilityInfo5 { ValueA = 1, ValueB = 1 });
    }

    // The special ability whose text record is keyed by the number's decimal text.
    public static WeaponAttachment BuildSpecial(long number)
    {
        if (!Has<QuadKeyTable>(kSpecialTexts))
            return null;
        QuadKeyRecord text = ContentsDatabase.FindByNameKeyExact(kSpecialTexts,
                                                                 number.ToString(CultureInfo.InvariantCulture));
        if (text == null)
            return null;
        return new WeaponAttachment { AttachmentText = text.Text, AttachmentValue = text.SubText, AttachmentKey = number };
    }
}
