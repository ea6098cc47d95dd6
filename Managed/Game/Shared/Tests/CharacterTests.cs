using NUnit.Framework;

[TestFixture]
public class CharacterTests
{
    static CharaLookParam Chara(int gender, int bodyType, int classByte)
    {
        var chara = new CharaLookParam { Code6 = (byte)gender, Code5 = (byte)bodyType, Code3 = (byte)classByte,
                                         UShort28 = 11, UShort29 = 12, UShort31 = 13, UShort32 = 5, UInt1 = 77,
                                         Text2 = "name", Code10 = 1 };
        chara.UTriple15.UShort1 = 1;
        chara.UTriple16.UShort1 = 2;
        chara.UTriple18.UShort3 = 4;
        chara.STriple38.Short1 = -3;
        return chara;
    }

    [TestCase(0, 0, 0, 0, 0, 0)]
    [TestCase(1, 3, 7, 1, 3, 7)]
    [TestCase(2, 4, 8, -1, -1, -1)]
    public void FriendFigureRanges(int gender, int bodyType, int classByte, int kind, int look, int classId)
    {
        CharacterRecord figure = ItemKeyUtil.BuildFriendFigure(Chara(gender, bodyType, classByte));
        Assert.AreEqual(new[] { kind, look, classId }, new[] { figure.Kind, figure.LookGroup, figure.ClassId });
        Assert.AreEqual(new[] { 11, 12, 13, 5 }, new[] { figure.PartA, figure.PartB, figure.PartC, figure.ExtraPart });
        Assert.IsTrue(figure.HasExtraPart);
        Assert.AreEqual(new[] { 2, 1 }, new[] { figure.Colours[0].X, figure.Colours[1].X });
        Assert.AreEqual(-3, figure.Figures[0].X);
        Assert.AreEqual(10000, figure.Colours[3].Blend);
    }

    [Test]
    public void EditFigureCarriesTheOptionalPartsByBodyType()
    {
        CharaLookParam chara = Chara(1, 0, 3);
        chara.UShort27 = 400;
        chara.UShort33 = 500;
        chara.UShort34 = 0;
        PlayerFigure.BuildInfo info = ItemKeyUtil.BuildEditFigure(chara);
        Assert.AreEqual(new[] { true, false, false, false }, info.OptionFlags);
        Assert.AreEqual(new[] { 400, 0, 0, 0 }, info.OptionNumbers);
        Assert.AreEqual(new[] { 0, 1 }, new[] { info.BodyType, info.Gender });
        Assert.AreEqual(new[] { 11, 12, 13, 5 }, new[] { info.PartNumber1, info.PartNumber2, info.PartNumber3, info.ExtraPart });
        Assert.IsTrue(info.HasExtraPart);
        Assert.AreEqual(1.0f, info.Scale);
        Assert.AreEqual(new[] { 1, 2 }, new[] { info.Colours[0].X, info.Colours[1].X }, "the first two colours in their own order");
        Assert.AreEqual(10000, info.Colours[3].Blend);
        Assert.AreEqual(-3, info.Shapes[0].X);

        chara.Code5 = 2;
        info = DataRecordBuilder.BuildPlayerFigureInfo(chara);
        Assert.AreEqual(new[] { false, true, false, true }, info.OptionFlags, "outfit, third and second body part");
        Assert.AreEqual(new[] { 0, 400, 0, 500 }, info.OptionNumbers);
        Assert.AreEqual(4, info.Colours[3].Blend);
        Assert.AreEqual(new[] { 0, 0, 0, 0, 0 }, new[] { info.Value, info.ZeroA, info.ZeroB, info.ZeroC, info.ZeroD });
    }

    [Test]
    public void EnemyNamesAndResourceTextsFromTheLevelOneRecord()
    {
        TestTables.Reset();
        ContentsDatabase.RegisterTable(ContentsDatabase.Category.Table201, new Table201
        {
            Rows = new[]
            {
                new Table201Record { Id = 1101, Level = 2, Text2 = "wrong", Text3 = "wrong" },
                new Table201Record { Id = 1101, Level = 1, Text2 = "enemy_1101", Text3 = "em1101" },
                new Table201Record { Id = 1102, Level = 1, Text2 = "enemy_1102" },
            },
        });
        ContentsDatabase.RegisterTable((ContentsDatabase.Category)1000, new TextTable
        {
            Rows = new[] { new TextRecord { Key = new NameKey { Value = "enemy_1101" }, Text = "Rappy" } },
        });
        try
        {
            Assert.AreEqual("Rappy", EnemyTable.GetEnemyName(1101));
            Assert.AreEqual("em1101", EnemyTable.GetEnemyResourceText(1101));
            Assert.AreEqual("", EnemyTable.GetEnemyName(1102), "no text record");
            Assert.AreEqual("", EnemyTable.GetEnemyResourceText(1102));
            Assert.AreEqual("", EnemyTable.GetEnemyName(9999));
        }
        finally
        {
            TestTables.Reset();
        }
    }

    [Test]
    public void BodyTypeTwoKeepsTheFourthColour()
    {
        Assert.AreEqual(4, ItemKeyUtil.BuildFriendFigure(Chara(0, 2, 0)).Colours[3].Blend);
        CharacterRecord defaults = ItemKeyUtil.CreateDefaultFigure();
        Assert.AreEqual(new[] { 0, 24751, 10000 }, new[] { defaults.Colours[3].X, defaults.Colours[3].Y, defaults.Colours[3].Blend });
        Assert.AreEqual(new[] { 15000, 15000, 10150 }, new[] { defaults.PartA, defaults.PartB, defaults.PartC });
        Assert.AreEqual(0, ItemKeyUtil.ClassByteFromCode(-1));
    }

    [Test]
    public void FriendRecords()
    {
        PlayerProfile profile = ItemKeyUtil.BuildFriendProfile(9, "", Chara(0, 0, 0));
        Assert.AreEqual(new object[] { "name", "", 9, 77, true },
                        new object[] { profile.NameText, profile.SubText, profile.Value, profile.Number, profile.Flag });
        var entry = new CharaStatusParam { Short1 = -2, Int2 = 5, UShort5 = 30, UShort6 = 40, UShort7 = 1, UShort13 = 7 };
        ClassLevelRecord level = ItemKeyUtil.BuildFriendClassRecord(entry);
        Assert.AreEqual(new[] { 30, 40, 15, 0 }, new[] { level.Level, level.LevelValue2, level.CapacityA, level.CapacityB });
        ClassProgressRecord state = ItemKeyUtil.BuildStateRecordWith(entry, 1L << 40);
        Assert.AreEqual(new long[] { 5, -2, 1L << 40 }, new long[] { state.ValueA, state.ValueB, state.Amount });
        Assert.AreEqual(new[] { 1, 0, 0, 0, 0, 0, 7 }, ItemKeyUtil.BuildFriendClassValues(entry).Values);
        ClassProgressRecord defaults = ItemKeyUtil.CreateDefaultStateRecord();
        Assert.AreEqual(new long[] { 0, 1, 1000000, 100 }, new long[] { defaults.ValueA, defaults.ValueB, defaults.Amount, defaults.ValueC });
    }
}
