// Where the fields of a character's look record are read: its body-type and gender bytes and its part numbers.
internal static class CharaLookFields
{
    internal static byte ClassByte(CharaLookParam chara) { return chara.Code3; }
    internal static byte BodyType(CharaLookParam chara) { return chara.Code5; }
    internal static byte Gender(CharaLookParam chara) { return chara.Code6; }
    internal static ushort OutfitNumber(CharaLookParam chara) { return chara.UShort27; }
    internal static ushort PartNumber1(CharaLookParam chara) { return chara.UShort28; }
    internal static ushort PartNumber2(CharaLookParam chara) { return chara.UShort29; }
    internal static ushort PartNumber3(CharaLookParam chara) { return chara.UShort31; }
    internal static ushort ExtraPart(CharaLookParam chara) { return chara.UShort32; }
    internal static ushort SecondBodyPart(CharaLookParam chara) { return chara.UShort33; }
    internal static ushort ThirdBodyPart(CharaLookParam chara) { return chara.UShort34; }
    internal static UShortTripleParam FirstColour(CharaLookParam chara) { return chara.UTriple15; }
}
