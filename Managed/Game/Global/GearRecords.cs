using System.Collections.Generic;

namespace Parameter.Item.Gear
{
    public class Static
    {
        public Static Clone() { return (Static)MemberwiseClone(); }
    }

    // The abilities of a gear item and two small values of its first packed word.
    public class Dynamic
    {
        public List<ItemAttribute> Entries = new List<ItemAttribute>();
        public bool Marked;
        public byte Level;
        public byte ExtraByte;

        public Dynamic Clone() { return (Dynamic)MemberwiseClone(); }
    }

    public class Spec
    {
        public string ModelText;
        public int ValueA = 1;
        public int ValueB = 1;
        public int StatA = 1;
        public float StatAScale = 1.0f;
        public int StatB = 1;
        public float StatBScale = 1.0f;
        public int StatC = 1;
        public float StatCScale = 1.0f;
        public float[] Rates = { 1f, 1f, 1f, 1f, 1f, 1f, 1f, 1f, 1f };
        public int ValueC;

        public Spec Clone()
        {
            var copy = (Spec)MemberwiseClone();
            copy.Rates = (float[])Rates.Clone();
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
