using NUnit.Framework;

[TestFixture]
public class CharaSlotTests
{
    ReportLog log;

    [SetUp]
    public void SetUp()
    {
        TestTables.Reset();
        log = new ReportLog();
    }

    [TearDown]
    public void TearDown()
    {
        GameRoot.Mag = null;
        TestTables.Reset();
    }

    [TestCase(0x37, 3, 7)]
    [TestCase(0xFF, -1, -1)]
    [TestCase(0x00, 0, 0)]
    public void PairBytes(int pair, int high, int low)
    {
        CompanionExtraRecord look = CharaSlotBuilder.BuildLook(new MagParam { Byte17 = (byte)pair, Byte19 = 0xE5 });
        Assert.AreEqual(new[] { high, low }, new[] { look.HighNibble, look.LowNibble });
        Assert.AreEqual(new[] { 7, 5 }, new[] { look.TopBits, look.LowBits });
        Assert.AreEqual(0, look.ValueA);
    }

    [TestCase(0x0102FF80, 258, -1, -128)]
    [TestCase(305419896, 4660, 86, 120)]
    [TestCase(-32640, -1, -128, -128)]
    public void ColourWords(int word, int high, int mid, int low)
    {
        CompanionExtraRecord look = CharaSlotBuilder.BuildLook(new MagParam { Int20 = word });
        Assert.AreEqual(new[] { high, mid, low }, new[] { look.ListB[0], look.ListC[0], look.ListA[0] });
        Assert.AreEqual(8, look.ListA.Count);
        CompanionExtraRecord defaults = CharaSlotBuilder.CreateDefaultLook();
        Assert.AreEqual(new[] { 255, 0, 0, -1, -1, 255 },
                        new[] { defaults.ListA[7], defaults.ListB[0], defaults.ListC[0], defaults.HighNibble,
                                defaults.LowNibble, defaults.ValueA });
    }

    [Test]
    public void StatusValuesAndNegativeCountdown()
    {
        var record = new MagParam { Int18 = -5, Byte3 = 1, Byte4 = 2, Byte5 = 3, Byte6 = 4, Byte7 = 5, Byte8 = 6, Byte9 = 7,
                                    Short10 = -1, Short11 = -2, Short12 = -3, Short13 = -4, Short14 = -5, Short15 = -6,
                                    Short16 = -7 };
        CompanionStatusRecord status = CharaSlotBuilder.BuildStatus(record);
        Assert.AreEqual(new[] { 0, 1, 2, 3, 7, 4, 5, 6, -1, -2, -3, -7, -4, -5, -6 }, status.Values);
        Assert.AreEqual(0, record.Int18);
        Assert.AreEqual(28, status.GetTotal());
        Assert.AreEqual("", log.ToString());
        Assert.IsNull(CharaSlotBuilder.BuildStatus(null));
        Assert.AreEqual("475", log.ToString());
    }

    [Test]
    public void InfoNamesComeFromTheKeyPair()
    {
        var table = new KeyedRecordTable
        {
            Rows = new[] { new KeyedRecord { Key = new PairKey { Values = new[] { -1, 2 } }, Text = "Mag" } },
        };
        ContentsDatabase.RegisterTable((ContentsDatabase.Category)1002, table);
        CompanionBaseRecord info = CharaSlotBuilder.BuildInfo(new MagParam { Int2 = unchecked((int)0xFFFF0002), Long1 = 9,
                                                                             Byte33 = 1, Int29 = 4 });
        Assert.AreEqual(new[] { -1, 2 }, new[] { info.MasterKeyHigh, info.MasterKeyLow });
        Assert.AreEqual("Mag", info.NameText);
        Assert.AreEqual(1.0f, info.Factor);
        Assert.IsTrue(info.OwnColour);
        Assert.AreEqual(4, info.ColourValue1);
        Assert.IsNull(CharaSlotBuilder.BuildInfo(new MagParam { Int2 = 3 }));
        Assert.AreEqual("474", log.ToString());
    }

    [Test]
    public void StoringASlotKeepsThePreviousRecords()
    {
        GameRoot.Mag = new GlobalMag();
        GameRoot.Mag.Initialize();
        CompanionStatusRecord shared = GameRoot.Mag.StatusRecords[3];
        GameRoot.Mag.StatusRecords[4] = null;
        CharaSlotBuilder.StoreSlot(3, new MagParam { Int18 = 40 });
        Assert.AreSame(shared, GameRoot.Mag.CurrentStatus);
        Assert.AreEqual(1, shared.Countdown);
        Assert.AreEqual(40, GameRoot.Mag.StatusRecords[3].Countdown);
        Assert.IsNull(GameRoot.Mag.BaseRecords[3]);
        CharaSlotBuilder.StoreSlot(4, new MagParam { Int18 = 2 });
        Assert.IsNull(GameRoot.Mag.CurrentStatus);
        CharaSlotBuilder.StoreSlot(5, null);
        Assert.IsNull(GameRoot.Mag.CurrentStatus);
    }
}
