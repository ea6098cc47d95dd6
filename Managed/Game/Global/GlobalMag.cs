// The companions: three records per slot (20 slots) and the records of the companion on the companion pages.
// Created and initialised once at boot.
public class GlobalMag
{
    public const int SlotCount = 20;

    public CompanionBaseRecord DefaultBase;
    public CompanionStatusRecord DefaultStatus;
    public CompanionExtraRecord DefaultExtra;
    public CompanionBaseRecord[] BaseRecords = new CompanionBaseRecord[SlotCount];
    public CompanionStatusRecord[] StatusRecords = new CompanionStatusRecord[SlotCount];
    public CompanionExtraRecord[] ExtraRecords = new CompanionExtraRecord[SlotCount];
    public CompanionBaseRecord CurrentBase;
    public CompanionStatusRecord CurrentStatus;
    public CompanionExtraRecord CurrentExtra;

    public void Initialize()
    {
        DefaultBase = CharaSlotBuilder.CreateDefaultInfo();
        DefaultStatus = CharaSlotBuilder.CreateDefaultStatus();
        DefaultExtra = CharaSlotBuilder.CreateDefaultLook();
        for (int i = 0; i < SlotCount; i++)
        {
            BaseRecords[i] = DefaultBase;
            StatusRecords[i] = DefaultStatus;
            ExtraRecords[i] = DefaultExtra;
        }
        CurrentBase = DefaultBase;
        CurrentStatus = DefaultStatus;
        CurrentExtra = DefaultExtra;
    }
}
