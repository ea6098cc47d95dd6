// The records of a character shown by the game: defaults for the friend manager and the conversion of a friend's
// server records (look record, class entry, displayed items).
public static partial class ItemKeyUtil
{
    const string kDefaultProfileName = "----";
    const string kDefaultProfileComment = "";

    public static PlayerProfile CreateDefaultProfile()
    {
        return new PlayerProfile { NameText = kDefaultProfileName, SubText = kDefaultProfileComment, Value = 1, Number = 1 };
    }

    public static ClassLevelRecord CreateDefaultClassRecord() { return new ClassLevelRecord(); }

    public static ClassProgressRecord CreateDefaultStateRecord() { return new ClassProgressRecord(); }

    public static ClassValueSet CreateDefaultClassValues() { return new ClassValueSet(); }

    public static StatusSetB CreateDefaultRateValues() { return new StatusSetB(); }

    public static ItemBox CreateEmptyCollection() { return new ItemBox(); }

    // The friend form's default figure.
    public static CharacterRecord CreateDefaultFigure()
    {
        return new CharacterRecord { Kind = 1, LookGroup = 1, PartA = 15000, PartB = 15000, PartC = 10150 };
    }

    public static int ClassCodeFromByte(byte value) { return value <= 7 ? value : -1; }

    public static byte ClassByteFromCode(int code) { return code >= 0 && code <= 7 ? (byte)code : (byte)0; }

    static ColorPicker.Indexer Colour(UShortTripleParam triple)
    {
        return triple == null ? new ColorPicker.Indexer() : new ColorPicker.Indexer(triple.UShort1, triple.UShort2, triple.UShort3);
    }

    // The seven colours of a character record in stored order, but with the first two swapped where the record
    // keeps them so. Every body but the alternative one blends its fourth colour fully.
    static void FillColours(ColorPicker.Indexer[] colours, CharaLookParam chara, byte bodyType, bool swapFirstTwo)
    {
        UShortTripleParam[] stored =
        {
            swapFirstTwo ? chara.UTriple16 : chara.UTriple15, swapFirstTwo ? chara.UTriple15 : chara.UTriple16,
            chara.UTriple17, chara.UTriple18, chara.UTriple19, chara.UTriple20, chara.UTriple21,
        };
        for (int i = 0; i < stored.Length; i++)
            colours[i] = Colour(stored[i]);
        if (bodyType != 2)
            colours[3].Blend = 10000;
    }

    static FigureValue3 Shape(ShortTripleParam triple)
    {
        return triple == null ? new FigureValue3() : new FigureValue3(triple.Short1, triple.Short2, triple.Short3);
    }

    public static PlayerProfile BuildFriendProfile(int playerId, string comment, CharaLookParam chara)
    {
        return new PlayerProfile
        {
            NameText = MathExt.RoundTripUtf8(chara.Text2),
            SubText = string.IsNullOrEmpty(comment) ? "" : MathExt.RoundTripUtf8(comment),
            Value = playerId, Number = unchecked((int)chara.UInt1), Flag = chara.Code10 == 1,
        };
    }

    public static CharacterRecord BuildFriendFigure(CharaLookParam chara)
    {
        var figure = new CharacterRecord();
        ShortTripleParam[] shapes =
        {
            chara.STriple38, chara.STriple39, chara.STriple40, chara.STriple41, chara.STriple42, chara.STriple43,
            chara.STriple44, chara.STriple45, chara.STriple46, chara.STriple47, chara.STriple48,
        };
        for (int i = 0; i < shapes.Length; i++)
            figure.Figures[i] = Shape(shapes[i]);
        byte gender = CharaLookFields.Gender(chara);
        byte bodyType = CharaLookFields.BodyType(chara);
        figure.Kind = gender <= 1 ? gender : -1;
        figure.LookGroup = bodyType <= 3 ? bodyType : -1;
        figure.ClassId = ClassCodeFromByte(CharaLookFields.ClassByte(chara));
        figure.PartA = CharaLookFields.PartNumber1(chara);
        figure.PartB = CharaLookFields.PartNumber2(chara);
        figure.PartC = CharaLookFields.PartNumber3(chara);
        ushort extra = CharaLookFields.ExtraPart(chara);
        figure.HasExtraPart = extra != 0;
        figure.ExtraPart = extra;
        FillColours(figure.Colours, chara, bodyType, true);
        return figure;
    }

    // The figure editor's record of a character record: shapes, body type and gender, the optional part values (for
    // the alternative body the outfit, third and second body parts in pairs 2 to 4; else the outfit in pair 1), part
    // numbers, the extra part, scale 1 and the seven colours in their stored order.
    public static PlayerFigure.BuildInfo BuildEditFigure(CharaLookParam chara)
    {
        CharacterRecord figure = BuildFriendFigure(chara);
        var info = new PlayerFigure.BuildInfo
        {
            BodyType = figure.LookGroup, Gender = figure.Kind, Scale = 1.0f,
            PartNumber1 = figure.PartA, PartNumber2 = figure.PartB, PartNumber3 = figure.PartC,
            HasExtraPart = figure.HasExtraPart, ExtraPart = figure.ExtraPart,
        };
        for (int i = 0; i < info.Shapes.Length; i++)
            info.Shapes[i] = figure.Figures[i];
        byte bodyType = CharaLookFields.BodyType(chara);
        if (bodyType == 2)
        {
            SetOption(info, 1, CharaLookFields.OutfitNumber(chara));
            SetOption(info, 2, CharaLookFields.ThirdBodyPart(chara));
            SetOption(info, 3, CharaLookFields.SecondBodyPart(chara));
        }
        else
        {
            SetOption(info, 0, CharaLookFields.OutfitNumber(chara));
        }
        FillColours(info.Colours, chara, bodyType, false);
        return info;
    }

    static void SetOption(PlayerFigure.BuildInfo info, int index, int number)
    {
        info.OptionFlags[index] = number != 0;
        info.OptionNumbers[index] = number;
    }

    public static ClassLevelRecord BuildFriendClassRecord(CharaStatusParam entry)
    {
        return BuildClassRecordWith2(entry, 15, 0);
    }

    public static ClassLevelRecord BuildClassRecordWith(CharaStatusParam entry, int c)
    {
        return BuildClassRecordWith2(entry, c, 0);
    }

    public static ClassLevelRecord BuildClassRecordWith2(CharaStatusParam entry, int c, int d)
    {
        return new ClassLevelRecord { Level = entry.UShort5, LevelValue2 = entry.UShort6, CapacityA = c, CapacityB = d };
    }

    public static ClassProgressRecord BuildFriendStateRecord(CharaStatusParam entry)
    {
        return new ClassProgressRecord { ValueA = entry.Int2, ValueB = entry.Short1, Amount = 0, ValueC = 0 };
    }

    public static ClassProgressRecord BuildStateRecordWith(CharaStatusParam entry, long value)
    {
        return new ClassProgressRecord { ValueA = entry.Int2, ValueB = entry.Short1, Amount = value, ValueC = 0 };
    }

    public static ClassValueSet BuildFriendClassValues(CharaStatusParam entry)
    {
        return new ClassValueSet
        {
            Values = new int[] { entry.UShort7, entry.UShort8, entry.UShort9, entry.UShort10, entry.UShort11,
                                 entry.UShort12, entry.UShort13 },
        };
    }
}
