using System;

namespace Definition.Item
{
    // The item kinds an item key names. Only the members listed are defined kinds.
    public enum KindID : ushort
    {
        Weapon = 1,
        Costume = 2,
        Stack = 3,
        Kind4 = 4,
        Gear = 5,
        Parts = 6,
        Plain = 7,
        Kind8 = 8,
        Disc = 9,
        Token = 10,
        Chip = 51,
        Display = 60,
        Unknown = 254,
    }
}

// An item's identity: four 16-bit fields, packed into one 64-bit key with Kind in the lowest bits.
public class ItemKey
{
    public ushort Kind;
    public ushort Type;
    public ushort Variant;
    public ushort Id;

    public ItemKey() { }

    public ItemKey(ushort kind, ushort type, ushort variant, ushort id)
    {
        Kind = kind;
        Type = type;
        Variant = variant;
        Id = id;
    }
}

// The use flags every built item carries.
public class ItemExtension
{
    public bool[] FlagsA = new bool[4];
    public bool[] FlagsB = new bool[8];
    public int Mode;
    public int Count;
    public bool SwitchA;
    public bool SwitchB;

    public ItemExtension Clone()
    {
        var copy = (ItemExtension)MemberwiseClone();
        copy.FlagsA = (bool[])FlagsA.Clone();
        copy.FlagsB = (bool[])FlagsB.Clone();
        return copy;
    }
}

namespace Parameter.Item
{
    // The part every item record shares.
    public class CommonData
    {
        public string Name;
        public int Category;
        public ushort KeyType;
        public ushort KeySub;
        public ushort KeyThird;
        public ushort KeyFourth;
        public long UniqueId;
        public int Count;
        public int Value1;
        public long Serial;
        public long Value2;
        public bool[] Flags = new bool[8];
        public bool OverCapacity;
        public long Value3;
        public bool MasterMissing;
        public bool Flag9;

        protected CommonData CloneCommon()
        {
            var copy = (CommonData)MemberwiseClone();
            copy.Flags = (bool[])Flags.Clone();
            return copy;
        }
    }

    // Items of kind 7: the common part only.
    public class Plain : CommonData { }
}

namespace Parameter.Item.Costume
{
    public class Static
    {
        public Static Clone() { return (Static)MemberwiseClone(); }
    }

    public class Dynamic
    {
        public bool Flag;
        public int ValueA;
        public int ValueB;
        public int ValueC;
        public byte ExtraByte;

        public Dynamic Clone() { return (Dynamic)MemberwiseClone(); }
    }

    public class Spec
    {
        public int Value1;
        public int Value2;
        public int Value3;
        public int Value4;

        public Spec Clone() { return (Spec)MemberwiseClone(); }
    }

    public class BaseData : CommonData
    {
        public Static StaticData;
        public Dynamic DynamicData;
        public ItemExtension Extension;
        public Spec SpecData;

        public BaseData Clone()
        {
            var copy = (BaseData)CloneCommon();
            copy.StaticData = StaticData != null ? StaticData.Clone() : null;
            copy.DynamicData = DynamicData != null ? DynamicData.Clone() : null;
            copy.Extension = Extension != null ? Extension.Clone() : null;
            copy.SpecData = SpecData != null ? SpecData.Clone() : null;
            return copy;
        }
    }
}

namespace Parameter.Item.Stack
{
    public class Static
    {
        public Static Clone() { return (Static)MemberwiseClone(); }
    }

    public class Dynamic
    {
        public bool Flag;
        public short Count = 1;

        public Dynamic Clone() { return (Dynamic)MemberwiseClone(); }
    }

    // The effect numbers of a stack item; MaxStack is the stack limit. Server-built items hold one of the derived
    // records, chosen by the item's category.
    public class Spec
    {
        public int MaxStack = 1;
        public int ValueB;
        public int ValueC = 1;

        public virtual Spec Clone() { return (Spec)MemberwiseClone(); }

        // Copies the first values in order: the three fields above, then the derived record's own.
        public void CopyFrom(int[] values)
        {
            MaxStack = values[0];
            ValueB = values[1];
            ValueC = values[2];
            int[] extra = ExtraValues;
            if (extra != null)
                Array.Copy(values, 3, extra, 0, extra.Length);
        }

        // The further values of a derived record.
        public virtual int[] ExtraValues { get { return null; } }
    }

    public abstract class ExtendedSpec : Spec
    {
        public int[] Values;

        protected ExtendedSpec(int count) { Values = new int[count]; }

        public override int[] ExtraValues { get { return Values; } }

        public override Spec Clone()
        {
            var copy = (ExtendedSpec)MemberwiseClone();
            copy.Values = (int[])Values.Clone();
            return copy;
        }
    }

    public class BaseData : CommonData
    {
        public Static StaticData;
        public Dynamic DynamicData;
        public ItemExtension Extension;
        public Spec SpecData;

        public BaseData Clone()
        {
            var copy = (BaseData)CloneCommon();
            copy.StaticData = StaticData != null ? StaticData.Clone() : null;
            copy.DynamicData = DynamicData != null ? DynamicData.Clone() : null;
            copy.Extension = Extension != null ? Extension.Clone() : null;
            copy.SpecData = SpecData != null ? SpecData.Clone() : null;
            return copy;
        }
    }
}

// The stack effect records by category (the first three values are the base record's).
public class StackSpecA : Parameter.Item.Stack.ExtendedSpec { public StackSpecA() : base(7) { } }
public class StackSpecB : Parameter.Item.Stack.ExtendedSpec { public StackSpecB() : base(25) { } }
public class StackSpecC : Parameter.Item.Stack.ExtendedSpec { public StackSpecC() : base(0) { } }
public class StackSpecD : Parameter.Item.Stack.ExtendedSpec { public StackSpecD() : base(2) { } }
public class StackSpecE : Parameter.Item.Stack.ExtendedSpec { public StackSpecE() : base(2) { } }
public class StackSpecF : Parameter.Item.Stack.ExtendedSpec { public StackSpecF() : base(3) { } }
public class StackSpecG : Parameter.Item.Stack.ExtendedSpec { public StackSpecG() : base(2) { } }
public class StackSpecH : Parameter.Item.Stack.ExtendedSpec { public StackSpecH() : base(2) { } }
public class StackSpecI : Parameter.Item.Stack.ExtendedSpec { public StackSpecI() : base(2) { } }
public class StackSpecJ : Parameter.Item.Stack.ExtendedSpec { public StackSpecJ() : base(3) { } }
public class StackSpecK : Parameter.Item.Stack.ExtendedSpec { public StackSpecK() : base(3) { } }
public class StackSpecL : Parameter.Item.Stack.ExtendedSpec { public StackSpecL() : base(0) { } }
public class StackSpecM : Parameter.Item.Stack.ExtendedSpec { public StackSpecM() : base(2) { } }
public class StackSpecN : Parameter.Item.Stack.ExtendedSpec { public StackSpecN() : base(0) { } }

namespace Parameter.Item.Parts
{
    public class Static { }

    public class Dynamic
    {
        public bool Flag;
        public int ValueA;
        public int ValueB;
        public int ValueC;
        public byte ExtraByte;
    }

    public class Spec
    {
        public int Code = 9999;
    }

    public class BaseData : CommonData
    {
        public Static StaticData;
        public Dynamic DynamicData;
        public ItemExtension Extension;
        public Spec SpecData;
    }
}

namespace Parameter.Item.Disc
{
    public class Static { }

    public class Dynamic
    {
        public bool Flag;
        public byte Value;
    }

    public class BaseData : CommonData
    {
        public Static StaticData;
        public Dynamic DynamicData;
    }
}

namespace Parameter.Item.Token
{
    public class Static { }

    public class Dynamic
    {
        public bool Flag;
        public byte ExtraByte;
    }

    public class Spec
    {
        public int Value = 1;
    }

    public class BaseData : CommonData
    {
        public Static StaticData;
        public Dynamic DynamicData;
        public ItemExtension Extension;
        public Spec SpecData;
    }
}
