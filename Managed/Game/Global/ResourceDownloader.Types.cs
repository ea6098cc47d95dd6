using System;
using System.Collections.Generic;

// The download entry types: one subclass of DLInfo per download type with the fields that name one resource, and the
// availability test and load operation of the asset cache that the type's routine applies to them.
public partial class ResourceDownloader
{
    public enum DLType
    {
        None = -1,
        Type0 = 0,
        Type1 = 1,
        Type2 = 2,
        Type3 = 3,
        Type4 = 4,
        Type5 = 5,
        Type6 = 6,
        Type7 = 7,
        Type8 = 8,
        Type9 = 9,
        Type10 = 10,
        Type11 = 11,
        Type12 = 12,
        Type13 = 13,
        Type14 = 14,
        Type15 = 15,
        Type16 = 16,
        Type17 = 17,
        Type18 = 18,
        Type19 = 19,
        Type20 = 20,
        Type21 = 21,
        Type22 = 22,
        Type23 = 23,
        Type24 = 24,
        Type25 = 25,
        Type26 = 26,
        Type27 = 27,
        Type28 = 28,
        Type29 = 29,
        Type30 = 30,
        Type31 = 31,
        Type32 = 32,
        Type33 = 33,
        Type34 = 34,
        Type35 = 35,
        Type36 = 36,
        Type37 = 37,
        Type38 = 38,
        Type39 = 39,
        Type40 = 40,
        Type41 = 41,
        Type42 = 42,
    }

    public class DLInfo
    {
        public DLType Type;
    }

    // The types 15 to 23: the whole object (whole 1, part 0) or numbered part j (whole 0) of a part record.
    public class DLInfoVariant : DLInfo
    {
        public string FolderPrefix;
        public Table50Record Part;
        public byte Whole;
        public int PartNumber;
    }

    public class DLInfoList
    {
        public List<DLInfo> Infos = new List<DLInfo>();
        public DLType Type = DLType.None;
    }

    public class DLInfoType0 : DLInfo
    {
        public int Id;
        public int Number;
    }
    public class DLInfoType1 : DLInfo
    {
        public int Selector;
        public int Id;
        public int Gender;
    }
    public class DLInfoType2 : DLInfo
    {
        public int Selector;
        public int Id;
        public int Gender;
    }
    public class DLInfoType3 : DLInfo
    {
        public int Race;
        public int Gender;
        public int Id;
    }
    public class DLInfoType4 : DLInfo
    {
        public int Race;
        public int Gender;
        public int Id;
    }
    public class DLInfoType5 : DLInfo
    {
        public int Skeleton;
        public int Gender;
    }
    public class DLInfoType6 : DLInfo
    {
        public int Race;
        public int Gender;
        public int Id;
        public int SecondId;
    }
    public class DLInfoType7 : DLInfo
    {
        public int Id;
    }
    public class DLInfoType8 : DLInfo
    {
        public int Id;
    }
    public class DLInfoType9 : DLInfo
    {
        public int WeaponType;
        public int Id;
    }
    public class DLInfoType10 : DLInfo
    {
        public int WeaponType;
    }
    public class DLInfoType11 : DLInfo
    {
        public int Id;
    }
    public class DLInfoType12 : DLInfo
    {
        public int Value1;
        public int Value2;
        public int Value3;
        public int Value4;
    }
    public class DLInfoType13 : DLInfo
    {
        public int Value1;
        public int Value2;
        public int Value3;
        public int Value4;
        public int Value5;
    }
    public class DLInfoType14 : DLInfo
    {
        public int Value1;
        public int Value2;
        public int Value3;
        public int Value4;
        public int Value5;
    }
    public class DLInfoType15 : DLInfoVariant { }
    public class DLInfoType16 : DLInfoVariant { }
    public class DLInfoType17 : DLInfoVariant { }
    public class DLInfoType18 : DLInfoVariant { }
    public class DLInfoType19 : DLInfoVariant { }
    public class DLInfoType20 : DLInfoVariant { }
    public class DLInfoType21 : DLInfoVariant { }
    public class DLInfoType22 : DLInfoVariant { }
    public class DLInfoType23 : DLInfoVariant { }
    public class DLInfoType24 : DLInfo
    {
        public int Id;
    }
    public class DLInfoType25 : DLInfo
    {
        public int Id;
    }
    public class DLInfoType26 : DLInfo
    {
        public int Key;
    }
    public class DLInfoType27 : DLInfo
    {
        public int Id;
    }
    public class DLInfoType28 : DLInfo
    {
        public int Id;
    }
    public class DLInfoType29 : DLInfo
    {
        public int Id;
    }
    public class DLInfoType30 : DLInfo
    {
        public int Id;
    }
    public class DLInfoType31 : DLInfo
    {
        public int Id;
    }
    public class DLInfoType32 : DLInfo
    {
        public int Id;
    }
    public class DLInfoType33 : DLInfo
    {
        public int Id;
    }
    public class DLInfoType34 : DLInfo
    {
        public int Id;
    }
    public class DLInfoType35 : DLInfo
    {
        public int Id;
    }
    public class DLInfoType36 : DLInfo
    {
        public int Id;
    }
    public class DLInfoType37 : DLInfo
    {
        public int Id;
    }
    public class DLInfoType38 : DLInfo
    {
        public int Key;
    }
    public class DLInfoType39 : DLInfo
    {
        public int Id;
    }
    public class DLInfoType40 : DLInfo
    {
        public string Key;
    }
    public class DLInfoType41 : DLInfo
    {
        public int Id;
        public int Selector;
    }
    public class DLInfoType42 : DLInfo
    {
        public string Key;
        public int TableSelector;
    }

    // The entry class, availability test and load operation of each type.
    sealed class TypeOps
    {
        public System.Type entryType;
        public Func<DLInfo, bool> available;
        public Func<DLInfo, AssetHandle> load;
    }

    TypeOps[] typeOps;

    TypeOps[] BuildTypeOps()
    {
        var ops = new TypeOps[DLTypeCount];
        ops[0] = new TypeOps { entryType = typeof(DLInfoType0), available = i => { var e = (DLInfoType0)i; return IsKind4Available((uint)e.Id, e.Number); },
                                load = i => { var e = (DLInfoType0)i; return LoadKind4((uint)e.Id, e.Number); } };
        ops[1] = new TypeOps { entryType = typeof(DLInfoType1), available = i => { var e = (DLInfoType1)i; return IsKind12Available(e.Selector, e.Id, e.Gender); },
                                load = i => { var e = (DLInfoType1)i; return LoadKind12(e.Selector, e.Id, e.Gender); } };
        ops[2] = new TypeOps { entryType = typeof(DLInfoType2), available = i => { var e = (DLInfoType2)i; return IsKind12Available(e.Selector, e.Id, e.Gender); },
                                load = i => { var e = (DLInfoType2)i; return LoadKind12(e.Selector, e.Id, e.Gender); } };
        ops[3] = new TypeOps { entryType = typeof(DLInfoType3), available = i => { var e = (DLInfoType3)i; return IsKind14Available(e.Race, e.Gender, e.Id); },
                                load = i => { var e = (DLInfoType3)i; return LoadKind14(e.Race, e.Gender, e.Id); } };
        ops[4] = new TypeOps { entryType = typeof(DLInfoType4), available = i => { var e = (DLInfoType4)i; return IsKind15Available(e.Race, e.Gender, e.Id); },
                                load = i => { var e = (DLInfoType4)i; return LoadKind15(e.Race, e.Gender, e.Id); } };
        ops[5] = new TypeOps { entryType = typeof(DLInfoType5), available = i => { var e = (DLInfoType5)i; return IsKind11Available(e.Skeleton, e.Gender); },
                                load = i => { var e = (DLInfoType5)i; return LoadKind11(e.Skeleton, e.Gender); } };
        ops[6] = new TypeOps { entryType = typeof(DLInfoType6), available = i => { var e = (DLInfoType6)i; return IsKind13Available(e.Race, e.Gender, e.Id, e.SecondId); },
                                load = i => { var e = (DLInfoType6)i; return LoadKind13(e.Race, e.Gender, e.Id, e.SecondId); } };
        ops[7] = new TypeOps { entryType = typeof(DLInfoType7), available = i => { var e = (DLInfoType7)i; return IsKind9Available(e.Id); },
                                load = i => { var e = (DLInfoType7)i; return LoadKind9(e.Id); } };
        ops[8] = new TypeOps { entryType = typeof(DLInfoType8), available = i => { var e = (DLInfoType8)i; return IsKind8Available(e.Id); },
                                load = i => { var e = (DLInfoType8)i; return LoadKind8(e.Id); } };
        ops[9] = new TypeOps { entryType = typeof(DLInfoType9), available = i => { var e = (DLInfoType9)i; return IsKind2Available(e.WeaponType, e.Id); },
                                load = i => { var e = (DLInfoType9)i; return LoadKind2(e.WeaponType, e.Id); } };
        ops[10] = new TypeOps { entryType = typeof(DLInfoType10), available = i => { var e = (DLInfoType10)i; return IsKind3Available(e.WeaponType); },
                                load = i => { var e = (DLInfoType10)i; return LoadKind3(e.WeaponType); } };
        ops[11] = new TypeOps { entryType = typeof(DLInfoType11), available = i => { var e = (DLInfoType11)i; return IsKind10Available(e.Id); },
                                load = i => { var e = (DLInfoType11)i; return LoadKind10(e.Id); } };
        ops[12] = new TypeOps { entryType = typeof(DLInfoType12), available = i => { var e = (DLInfoType12)i; return IsKind16Available(e.Value1, e.Value2, e.Value3, e.Value4); },
                                load = i => { var e = (DLInfoType12)i; return LoadKind16(e.Value1, e.Value2, e.Value3, e.Value4); } };
        ops[13] = new TypeOps { entryType = typeof(DLInfoType13), available = i => { var e = (DLInfoType13)i; return IsKind17Available(e.Value1, e.Value2, e.Value3, e.Value4, e.Value5); },
                                load = i => { var e = (DLInfoType13)i; return LoadKind17(e.Value1, e.Value2, e.Value3, e.Value4, e.Value5); } };
        ops[14] = new TypeOps { entryType = typeof(DLInfoType14), available = i => { var e = (DLInfoType14)i; return IsKind18Available(e.Value1, e.Value2, e.Value3, e.Value4, e.Value5); },
                                load = i => { var e = (DLInfoType14)i; return LoadKind18(e.Value1, e.Value2, e.Value3, e.Value4, e.Value5); } };
        ops[15] = new TypeOps { entryType = typeof(DLInfoVariant), available = i => { var e = (DLInfoVariant)i; return IsKind19Available(e.FolderPrefix, e.Part, e.Whole != 0, e.PartNumber); },
                                load = i => { var e = (DLInfoVariant)i; return LoadKind19(e.FolderPrefix, e.Part, e.Whole != 0, e.PartNumber); } };
        ops[16] = new TypeOps { entryType = typeof(DLInfoVariant), available = i => { var e = (DLInfoVariant)i; return IsKind19Available(e.FolderPrefix, e.Part, e.Whole != 0, e.PartNumber); },
                                load = i => { var e = (DLInfoVariant)i; return LoadKind19(e.FolderPrefix, e.Part, e.Whole != 0, e.PartNumber); } };
        ops[17] = new TypeOps { entryType = typeof(DLInfoVariant), available = i => { var e = (DLInfoVariant)i; return IsKind19Available(e.FolderPrefix, e.Part, e.Whole != 0, e.PartNumber); },
                                load = i => { var e = (DLInfoVariant)i; return LoadKind19(e.FolderPrefix, e.Part, e.Whole != 0, e.PartNumber); } };
        ops[18] = new TypeOps { entryType = typeof(DLInfoVariant), available = i => { var e = (DLInfoVariant)i; return IsKind19Available(e.FolderPrefix, e.Part, e.Whole != 0, e.PartNumber); },
                                load = i => { var e = (DLInfoVariant)i; return LoadKind19(e.FolderPrefix, e.Part, e.Whole != 0, e.PartNumber); } };
        ops[19] = new TypeOps { entryType = typeof(DLInfoVariant), available = i => { var e = (DLInfoVariant)i; return IsKind19Available(e.FolderPrefix, e.Part, e.Whole != 0, e.PartNumber); },
                                load = i => { var e = (DLInfoVariant)i; return LoadKind19(e.FolderPrefix, e.Part, e.Whole != 0, e.PartNumber); } };
        ops[20] = new TypeOps { entryType = typeof(DLInfoVariant), available = i => { var e = (DLInfoVariant)i; return IsKind19Available(e.FolderPrefix, e.Part, e.Whole != 0, e.PartNumber); },
                                load = i => { var e = (DLInfoVariant)i; return LoadKind19(e.FolderPrefix, e.Part, e.Whole != 0, e.PartNumber); } };
        ops[21] = new TypeOps { entryType = typeof(DLInfoVariant), available = i => { var e = (DLInfoVariant)i; return IsKind19Available(e.FolderPrefix, e.Part, e.Whole != 0, e.PartNumber); },
                                load = i => { var e = (DLInfoVariant)i; return LoadKind19(e.FolderPrefix, e.Part, e.Whole != 0, e.PartNumber); } };
        ops[22] = new TypeOps { entryType = typeof(DLInfoVariant), available = i => { var e = (DLInfoVariant)i; return IsKind19Available(e.FolderPrefix, e.Part, e.Whole != 0, e.PartNumber); },
                                load = i => { var e = (DLInfoVariant)i; return LoadKind19(e.FolderPrefix, e.Part, e.Whole != 0, e.PartNumber); } };
        ops[23] = new TypeOps { entryType = typeof(DLInfoVariant), available = i => { var e = (DLInfoVariant)i; return IsKind19Available(e.FolderPrefix, e.Part, e.Whole != 0, e.PartNumber); },
                                load = i => { var e = (DLInfoVariant)i; return LoadKind19(e.FolderPrefix, e.Part, e.Whole != 0, e.PartNumber); } };
        ops[24] = new TypeOps { entryType = typeof(DLInfoType24), available = i => { var e = (DLInfoType24)i; return IsKind5Table100Available((uint)e.Id); },
                                load = i => { var e = (DLInfoType24)i; return LoadKind5Table100((uint)e.Id); } };
        ops[25] = new TypeOps { entryType = typeof(DLInfoType25), available = i => { var e = (DLInfoType25)i; return IsKind5Table101Available((uint)e.Id); },
                                load = i => { var e = (DLInfoType25)i; return LoadKind5Table101((uint)e.Id); } };
        ops[26] = new TypeOps { entryType = typeof(DLInfoType26), available = i => { var e = (DLInfoType26)i; return IsKind5ByKeyAAvailable((uint)e.Key); },
                                load = i => { var e = (DLInfoType26)i; return LoadKind5ByKeyA((uint)e.Key); } };
        ops[27] = new TypeOps { entryType = typeof(DLInfoType27), available = i => { var e = (DLInfoType27)i; return IsKind5Table104Available((uint)e.Id); },
                                load = i => { var e = (DLInfoType27)i; return LoadKind5Table104((uint)e.Id); } };
        ops[28] = new TypeOps { entryType = typeof(DLInfoType28), available = i => { var e = (DLInfoType28)i; return IsKind5Table105Available((uint)e.Id); },
                                load = i => { var e = (DLInfoType28)i; return LoadKind5Table105((uint)e.Id); } };
        ops[29] = new TypeOps { entryType = typeof(DLInfoType29), available = i => { var e = (DLInfoType29)i; return IsKind5Table106Available((uint)e.Id); },
                                load = i => { var e = (DLInfoType29)i; return LoadKind5Table106((uint)e.Id); } };
        ops[30] = new TypeOps { entryType = typeof(DLInfoType30), available = i => { var e = (DLInfoType30)i; return IsKind5Table107Available((uint)e.Id); },
                                load = i => { var e = (DLInfoType30)i; return LoadKind5Table107((uint)e.Id); } };
        ops[31] = new TypeOps { entryType = typeof(DLInfoType31), available = i => { var e = (DLInfoType31)i; return IsKind5Table108Available((uint)e.Id); },
                                load = i => { var e = (DLInfoType31)i; return LoadKind5Table108((uint)e.Id); } };
        ops[32] = new TypeOps { entryType = typeof(DLInfoType32), available = i => { var e = (DLInfoType32)i; return IsKind5Table109Available((uint)e.Id); },
                                load = i => { var e = (DLInfoType32)i; return LoadKind5Table109((uint)e.Id); } };
        ops[33] = new TypeOps { entryType = typeof(DLInfoType33), available = i => { var e = (DLInfoType33)i; return IsKind5Table110Available((uint)e.Id); },
                                load = i => { var e = (DLInfoType33)i; return LoadKind5Table110((uint)e.Id); } };
        ops[34] = new TypeOps { entryType = typeof(DLInfoType34), available = i => { var e = (DLInfoType34)i; return IsKind5Table111Available((uint)e.Id); },
                                load = i => { var e = (DLInfoType34)i; return LoadKind5Table111((uint)e.Id); } };
        ops[35] = new TypeOps { entryType = typeof(DLInfoType35), available = i => { var e = (DLInfoType35)i; return IsKind7Table112Available((uint)e.Id); },
                                load = i => { var e = (DLInfoType35)i; return LoadKind7Table112((uint)e.Id); } };
        ops[36] = new TypeOps { entryType = typeof(DLInfoType36), available = i => { var e = (DLInfoType36)i; return IsKind7Table113Available((uint)e.Id); },
                                load = i => { var e = (DLInfoType36)i; return LoadKind7Table113((uint)e.Id); } };
        ops[37] = new TypeOps { entryType = typeof(DLInfoType37), available = i => { var e = (DLInfoType37)i; return IsKind7Table114Available((uint)e.Id); },
                                load = i => { var e = (DLInfoType37)i; return LoadKind7Table114((uint)e.Id); } };
        ops[38] = new TypeOps { entryType = typeof(DLInfoType38), available = i => { var e = (DLInfoType38)i; return IsKind5ByKeyBAvailable((uint)e.Key); },
                                load = i => { var e = (DLInfoType38)i; return LoadKind5ByKeyB((uint)e.Key); } };
        ops[39] = new TypeOps { entryType = typeof(DLInfoType39), available = i => { var e = (DLInfoType39)i; return IsKind6Table115Available((uint)e.Id); },
                                load = i => { var e = (DLInfoType39)i; return LoadKind6Table115((uint)e.Id); } };
        ops[40] = new TypeOps { entryType = typeof(DLInfoType40), available = i => { var e = (DLInfoType40)i; return IsKind20Available(e.Key); },
                                load = i => { var e = (DLInfoType40)i; return LoadKind20(e.Key); } };
        ops[41] = new TypeOps { entryType = typeof(DLInfoType41), available = i => { var e = (DLInfoType41)i; return IsKind0Available((uint)e.Id, e.Selector); },
                                load = i => { var e = (DLInfoType41)i; return LoadKind0((uint)e.Id, e.Selector); } };
        ops[42] = new TypeOps { entryType = typeof(DLInfoType42), available = i => { var e = (DLInfoType42)i; return IsKind1Available(e.Key, e.TableSelector); },
                                load = i => { var e = (DLInfoType42)i; return LoadKind1(e.Key, e.TableSelector); } };
        return ops;
    }
}
