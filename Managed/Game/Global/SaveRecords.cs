// The records kept on the device between runs, stored as XML by field name: the field names are the file format,
// so a field is never renamed.
namespace SaveData
{
    // Installation-wide settings.
    public class SystemStorage
    {
        public int Reserved1;
        public int Reserved2;
        public int Reserved3;
        // Optional data downloaded by the lobby: A for the first option, B for either (set with A).
        public bool ExtraDataA;
        public bool ExtraDataC;
        public bool ExtraDataB;
        // The version of the last downloaded data file.
        public int DataVersion;
        public int Setting = 1;
        public float MusicVolume = 0.5f;
        public float SeVolume = 0.5f;
        // Push-notification setting bits.
        public int PushBits = 2;
        public int Reserved4;
        // Start flags: bits 0 and 1 are set before the first device check.
        public int StartFlags;

        public SystemStorage Clone() { return (SystemStorage)MemberwiseClone(); }
    }

    // The tutorial flags of one user id.
    public class UserFlagSet
    {
        public int Value;
        public ushort[] Codes;
        public bool[] Done;
    }

    // A user's preferences and progress notes.
    public class UserStorage
    {
        // Tutorial flags kept once for the storage, then per user id.
        public ushort[] TutorialCodes;
        public bool[] TutorialDone;
        public int[] TutorialUserIds;
        public UserFlagSet[] TutorialUserSets;
        // Ten visit marks: ids (-1 free) and local times in ticks.
        public int[] VisitIds;
        public long[] VisitTimes;
        // The hub record, stored for the user key in HubOwner.
        public int HubOwner;
        public int HubValue1;
        public int HubValue2;
        public int HubValue4;
        public long HubValue3;
        public int[] HubList1 = { 0, 1, 2, 3, 4, 5 };
        public int[] HubList2 = { 0, 1, 2, 3, 4, 5 };
        public int[] HubList3 = new int[6];
        public bool HubFlag;
        public int HubValue5;
        public int MailMarker;
        public bool Unused1;
        // The pass phrase for moving the account; kept in the keychain, never in the file.
        public string PassPhrase;
        public int HubValueA;
        public int HubValueB;
        public string HubText;
        public int PaletteIndex;
        public int GroupIndex;
        public int SortOrder;
        public int DisplayMode;

        public UserStorage Clone() { return (UserStorage)MemberwiseClone(); }
    }

    // The values of the last account start. The six login values are kept in the keychain, never in the file.
    public class AccountStorage
    {
        public string LoginValue1;
        public string LoginValue2;
        public string LoginValue3;
        public string LoginValue4;
        public string LoginValue5;
        public string LoginValue6;
        public string DisplayName;
        public string DisplayKind;
        public string DisplayLevel;
        public string DisplayTime;

        public AccountStorage Clone() { return (AccountStorage)MemberwiseClone(); }
    }
}
