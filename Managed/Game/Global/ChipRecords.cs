using System;

namespace Parameter.Item.Chip
{
    // The chip's base values, copied from its master record (Value2 is its power, Value3 its rate in percent).
    public class Static
    {
        public byte Value1;
        public int Value2;
        public float Value3;
        public int Value4;
        public int Value5;
        public int Value6;
        public int Value7;
        public int Value8;
        public int Value9;
        public int Value10;
        public int Value11;
        public int Value12;
        public int Value13;
        public int Value14;
        public float Value15;
        public float Value16;
        public float Value17;
        public int Value18;
        public int Value19;
        public float Value20;
        public float Value21;
        public float Value22;
        public int Value23;

        public Static Clone() { return (Static)MemberwiseClone(); }
    }

    // The chip's growth state: name, levels and counters from the growth word, the three computed stats and the
    // master record's skill bytes.
    public class Dynamic
    {
        public string Name;
        public bool Awakened;
        public bool Awakened2;
        public int Level;
        public int Experience;
        public int PowerLevel;
        public bool Flag;
        public int ChipId;
        public int Reserve;
        public int StatA;
        public int StatB;
        public int StatC;
        public int ValueA;
        public int ValueB;
        public int MasterA;
        public int PowerLevelMax;
        public int MasterTable;
        public byte[] SkillsA = new byte[22];
        public byte[] SkillsB = new byte[14];

        public Dynamic Clone() { return (Dynamic)MemberwiseClone(); }
    }

    // The chip's values sent by the server.
    public class Spec
    {
        public int Value1;
        public int Value2;
        public int Value3;
        public int Value4;
        public int BaseA;
        public int BaseB;
        public int BaseC;
        public int Value5;
        public float RateA;
        public float RateB;
        public float RateC;
        public int GrowthColumn;
        public int Value6;
        public short Small1;
        public short Small2;
        public short Small3;
        public short Small4;
        public short Small5;
        public int Value7;
        public short Small6;
        public bool Enabled;

        public Spec Clone() { return (Spec)MemberwiseClone(); }
    }

    public class BaseData : CommonData
    {
        public Static StaticData;
        public Dynamic DynamicData;
        public ItemExtension Extension;
        public Spec SpecData;
        public ChipExtra ChipExtra;

        public BaseData Clone()
        {
            var copy = (BaseData)CloneCommon();
            copy.StaticData = StaticData != null ? StaticData.Clone() : null;
            copy.DynamicData = DynamicData != null ? DynamicData.Clone() : null;
            copy.Extension = Extension != null ? Extension.Clone() : null;
            copy.SpecData = SpecData != null ? SpecData.Clone() : null;
            copy.ChipExtra = ChipExtra != null ? ChipExtra.Clone() : null;
            return copy;
        }
    }
}

// The availability period of a chip.
public class ChipExtra
{
    public ChipExtraInfo[] Entries;
    public DateTime PeriodStart;
    public DateTime PeriodEnd;
    public int WindowFirst;
    public int WindowLast;

    public ChipExtra Clone() { return (ChipExtra)MemberwiseClone(); }
}

public class ChipExtraInfo
{
    public string Text1;
    public string Text2;
    public string Text3;
    public string Text4;
    public int Kind;
    public int Value2;
    public int Value3;

    public ChipExtraInfo Clone() { return (ChipExtraInfo)MemberwiseClone(); }
}
