using System.Collections.Generic;

// An ability of a weapon or gear item: its kind (1 to 5) and id, with the records of each kind adding their master
// values.
public class ItemAttribute
{
    public int AttributeKind;
    public int AttributeValue;
}

// The special ability of a weapon: the texts of its record and the number it was made from.
public class WeaponAttachment
{
    public string AttachmentText = "";
    public string AttachmentValue;
    public long AttachmentKey;
}

namespace Parameter.Item.Weapon
{
    // The weapon group: the key's type minus one.
    public class Static
    {
        public int Index;

        public Static Clone() { return (Static)MemberwiseClone(); }
    }

    public class Dynamic
    {
        public List<ItemAttribute> Attributes = new List<ItemAttribute>();
        public WeaponAttachment Attachment;
        public bool Marked;
        public int GradeIndex = -1;
        public byte ValueA;
        public byte Level;
        public byte ExtraByte;

        public Dynamic Clone() { return (Dynamic)MemberwiseClone(); }
    }

    public class Spec
    {
        public int StatA = 1;
        public int StatA2 = 94;
        public float StatAScale = 1.0f;
        public float StatA2Scale = 1.0f;
        public int StatB;
        public int StatB2;
        public float StatBScale = 1.0f;
        public float StatB2Scale = 1.0f;
        public int StatC;
        public int StatC2;
        public float StatCScale = 1.0f;
        public float StatC2Scale = 1.0f;
        public float RateA;
        public float RateB;
        public int SlotIndex = -1;
        public int ValueD;
        public float RateC = 1.0f;
        public float RateD;
        public int ValueE;
        public float RateE = 1.0f;
        public int ValueF;
        public int ValueG;
        public int ValueH = 1;
        public int ValueI;
        public int ValueJ;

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
