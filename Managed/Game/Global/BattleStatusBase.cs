// What the player's and the support partner's battle status share: the class values with the bonuses of the
// equipment and of equipment sets, the extra status, three multipliers and the six element values; and how an
// attack is described from them. Each side fills its own slot of the attack's multipliers and rates.
public abstract class BattleStatusBase
{
    public PlayerProfile Profile;
    public ClassProgressRecord Progress;
    public ClassValueSet Values;
    public ClassValueSet EquipValueBonus;
    public ClassValueSet SetValueBonus;
    public StatusSetB ExtraStatus;
    public StatusSetB EquipExtraStatus;
    public StatusSetC Multipliers;
    public EquipmentRecord Equipment;
    public int Element1;
    public int Element2;
    public int Element3;
    public int Element4;
    public int Element5;
    public int Element6;

    protected void InitializeShared()
    {
        Profile = new PlayerProfile();
        Progress = new ClassProgressRecord();
        Values = new ClassValueSet();
        EquipValueBonus = new ClassValueSet();
        SetValueBonus = new ClassValueSet();
        ExtraStatus = new StatusSetB();
        EquipExtraStatus = new StatusSetB();
        Multipliers = new StatusSetC();
        Equipment = null;
        Element1 = Element2 = Element3 = Element4 = Element5 = Element6 = 0;
    }

    protected int CurrentCharacter { get { return Equipment != null ? Equipment.CurrentCharacter : 0; } }

    protected void StoreElements(int[] elements)
    {
        Element1 = elements[0];
        Element2 = elements[1];
        Element3 = elements[2];
        Element4 = elements[3];
        Element5 = elements[4];
        Element6 = elements[5];
    }

    // The class values plus both bonuses.
    protected void SumValues(ClassValueSet classValues)
    {
        for (int i = 0; i < 7; i++)
            Values.Values[i] = classValues.Values[i] + EquipValueBonus.Values[i] + SetValueBonus.Values[i];
    }

    protected void RecomputeExtraStatus()
    {
        for (int i = 0; i < 6; i++)
            ExtraStatus.Values[i] = 0.0f + EquipExtraStatus.Values[i];
    }

    // The slot of the attack's multipliers and rates this side fills: 0 for the player, 1 for the partner.
    protected abstract int AttackSlot { get; }
    protected abstract Parameter.Item.Weapon.BaseData MainEquippedItem();
    protected abstract float AttackRate();

    // The class values without equipment and the fourth value.
    public virtual void FillBaseVectors(AttackInfo info)
    {
        for (int n = 0; n < 3; n++)
            info.Base[n] = Values.Values[n] - SetValueBonus.Values[n] - EquipValueBonus.Values[n];
        info.Scalar = Values.Values[3];
    }

    public AttackInfo BuildAttackInfo()
    {
        var info = new AttackInfo();
        FillBaseVectors(info);
        BattleElements.Fill(info, MainEquippedItem(), Element1, Element2, Element3, Element4, Element5, Element6);
        info.Limit = EquipStatusCalc.StatusSetLimit(ExtraStatus);
        info.Scalar = Values.Values[3];
        info.Multipliers[AttackSlot] = Multipliers.Values[0];
        info.Rates[AttackSlot] = AttackRate();
        for (int n = 0; n < 3; n++)
            info.Stats[n] = Values.Values[n];
        return info;
    }
}

// The element values of an attack: the main weapon's spec has three groups of two numbers; a group's first number
// set takes its first element value into the fourth vector, its second number the second into the fifth.
static class BattleElements
{
    public static void Fill(AttackInfo info, Parameter.Item.Weapon.BaseData weapon, int e1, int e2, int e3, int e4,
                            int e5, int e6)
    {
        Parameter.Item.Weapon.Spec spec = weapon != null ? weapon.SpecData : null;
        if (spec == null)
            return;
        info.ElementsA[0] = spec.StatA != 0 ? e1 : 0;
        info.ElementsA[1] = spec.StatB != 0 ? e3 : 0;
        info.ElementsA[2] = spec.StatC != 0 ? e5 : 0;
        info.ElementsB[0] = spec.StatA2 != 0 ? e2 : 0;
        info.ElementsB[1] = spec.StatB2 != 0 ? e4 : 0;
        info.ElementsB[2] = spec.StatC2 != 0 ? e6 : 0;
    }
}
