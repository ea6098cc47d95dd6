using System.Collections.Generic;
using VexilEngine;

// The system singleton, created first at boot: the application's two storage folders and the switches that every
// decoded server response refreshes.
public class GlobalSystem
{
    readonly string persistentFolder;
    readonly string cacheFolder;

    // Refreshed from every decoded server response, on the decoding thread.
    volatile bool headerSwitchA;
    volatile bool headerSwitchB;
    volatile bool headerSwitchC;

    public bool HeaderSwitchA { get { return headerSwitchA; } set { headerSwitchA = value; } }
    public bool HeaderSwitchB { get { return headerSwitchB; } set { headerSwitchB = value; } }
    public bool HeaderSwitchC { get { return headerSwitchC; } set { headerSwitchC = value; } }

    public GlobalSystem() : this(Application.persistentDataPath, Application.temporaryCachePath) { }

    public GlobalSystem(string persistentFolder, string cacheFolder)
    {
        this.persistentFolder = persistentFolder;
        this.cacheFolder = cacheFolder;
    }

    // The keychain item that holds the installation id.
    public const string InstallIdKey = "vexil.installation.id";
    // The store's subfolder and its separator, where DeleteLocalData looks for per-user records.
    const string kLocalDataFolder = "Save";
    const string kLocalDataSeparator = "/";
    const string kStagePrefix = "TS";

    public SystemStorageHolder SystemStorage { get; set; }
    public UserStorageHolder UserStorage { get; set; }
    public AccountStorageHolder AccountStorage { get; set; }
    public GlobalTutorial Tutorial { get; set; }

    public bool ContentsSwitch { get; set; }
    // Resource paths under the loader's prefix are rebuilt on the audio middleware's installed-data folder.
    public bool RewriteResourcePaths { get; set; } = true;
    public bool SessionFlagD { get; set; }
    public bool QuestFlowFlagA { get; set; }
    public bool QuestFlowFlagB { get; set; }
    public bool QuestFlowFlagC { get; set; }
    public bool QuestFlowFlagD { get; set; }
    // -1 no account path chosen, 0 edition account, 1 device account.
    public int LoginKind { get; set; }
    public int LoginUserId { get; set; }
    // Set while the battle core asks for it; the request handler reads it.
    public bool BattleFlag { get; set; }
    // Set by the boot scene, cleared by the battle scene.
    public bool BootFlag { get; set; }
    // The character whose data the content utilities reload, and whether that data changed since the last load.
    public int SelectedCharacter { get; set; }
    public bool CharacterDataChanged { get; set; }

    public bool IsEditionLogin { get { return LoginKind == 0; } }
    public bool IsDeviceLogin { get { return LoginKind == 1; } }

    // Content packages are copied by the middleware's installer before they are loaded.
    public bool UseInstallerDownloads { get; set; }

    // Server answers are asked for as MessagePack (an operation may still force the XML form).
    public bool UseMessagePack { get; set; } = true;

    // The installation's identifier, sent by the install notice.
    public string InstallId { get; set; } = "";

    // Downloaded content kept for the run: the character settings, and figure and system files by name.
    public byte[] CharacterSettings { get; set; }
    public Dictionary<string, byte[]> FigureFiles { get; } = new Dictionary<string, byte[]>();
    public Dictionary<string, byte[]> SystemFiles { get; } = new Dictionary<string, byte[]>();

    public string PersistentFolder { get { return persistentFolder; } }
    public string CacheFolder { get { return cacheFolder; } }

    public string GetBaseFolder(bool persistent) { return persistent ? persistentFolder : cacheFolder; }

    // Entries the device already holds for the account; their count is taken off the server's pending count.
    public List<object> HeldEntries;

    // The title asks the service state before its downloads; a build may leave the check out.
    public bool ServiceCheckEnabled { get; set; } = true;
    // The title downloads the resources its master data lists before the device check.
    public bool ResourceDownloadEnabled { get; set; }
    // The options variant of the service-state answer: the short terms, the single menu panel, no news view.
    public bool OptionsVariant { get; set; }

    // A flag of the start-up settings response.
    public byte SettingsFlag;

    // Reads (or makes once) the installation id, creates the record holders and the tutorial table.
    public void Init()
    {
        string id = KeychainAccess.Get(InstallIdKey);
        if (string.IsNullOrEmpty(id))
        {
            id = System.Guid.NewGuid().ToString();
            KeychainAccess.Set(InstallIdKey, id);
        }
        InstallId = id;
        SystemStorage = new SystemStorageHolder();
        UserStorage = new UserStorageHolder();
        AccountStorage = new AccountStorageHolder();
        LoginKind = -1;
        Tutorial = new GlobalTutorial { Storage = UserStorage };
        Tutorial.LoadTable();
    }

    public void LoadSystemStorage()
    {
        if (SystemStorageHolder.Exists())
            SystemStorage.Load();
        else
            SystemStorage.Save();
    }

    // The user record is loaded and bound for the logged-in user.
    public bool UserDataReady { get; set; }

    public void LoadUserStorage()
    {
        if (UserStorage.Exists())
            UserStorage.Load();
        else
            UserStorage.Save();
    }

    // Deletes the account record and every per-user record of the store.
    public void DeleteLocalData()
    {
        AccountStorage.Delete();
        CleanStoredFiles();
    }

    // Deletes every per-user record of the store, logging each name.
    public void CleanStoredFiles()
    {
        string folder = persistentFolder + kLocalDataSeparator + kLocalDataFolder;
        if (!System.IO.Directory.Exists(folder))
            return;
        foreach (string path in System.IO.Directory.GetFiles(folder))
        {
            string name = path.Substring(folder.Length).TrimStart('/');
            if (name.Contains(UserStorageHolder.LocalDataMarker))
                System.IO.File.Delete(folder + kLocalDataSeparator + name);
        }
    }

    public bool HasFigureFile(string name) { return FigureFiles.ContainsKey(name); }
    public byte[] GetFigureFile(string name) { return FigureFiles[name]; }
    public void SetFigureFile(string name, byte[] content) { FigureFiles[name] = content; }
    public bool HasSystemFile(string name) { return SystemFiles.ContainsKey(name); }
    public byte[] GetSystemFile(string name) { return SystemFiles[name]; }
    public void SetSystemFile(string name, byte[] content) { SystemFiles[name] = content; }

    public void ClearDownloadedFiles()
    {
        CharacterSettings = null;
        FigureFiles.Clear();
        SystemFiles.Clear();
    }

    // ---- Tutorial flags and stages ----

    public bool IsTutorialFlagSet(string name) { return Tutorial != null && Tutorial.IsFlagSet(name); }
    public bool IsGuideFlagSet(GlobalTutorial.Guide guide) { return IsTutorialFlagSet(guide.ToString()); }

    // Sets a flag in the table and in the user record; false (nothing written) for an unknown name.
    public bool SetTutorialFlag(string name, bool done, bool save)
    {
        if (Tutorial == null || !Tutorial.SetFlag(name, done))
            return false;
        SetTutorialFlagValue(Tutorial.GetFlagCode(name), done);
        if (save)
            UserStorage.Save();
        return true;
    }

    public void SetGuideFlag(GlobalTutorial.Guide guide, bool done, bool save)
    {
        SetTutorialFlag(guide.ToString(), done, save);
    }

    public bool IsCategory1Guide(GlobalTutorial.Guide guide) { return Tutorial != null && Tutorial.IsCategory1Guide(guide); }

    // Writes a flag's value into the storage-wide layer when its code is there, else into the current user's set.
    public void SetTutorialFlagValue(ushort code, bool done)
    {
        SaveData.UserStorage record = UserStorage.Record;
        if (record.TutorialCodes == null)
            return;
        for (int i = 0; i < record.TutorialCodes.Length; i++)
            if (record.TutorialCodes[i] == code)
            {
                if (record.TutorialDone != null && i < record.TutorialDone.Length)
                    record.TutorialDone[i] = done;
                return;
            }
        ushort[] codes;
        bool[] values;
        if (!UserStorage.GetUserFlagSet(out codes, out values) || codes == null || values == null)
            return;
        for (int i = 0; i < codes.Length && i < values.Length; i++)
            if (codes[i] == code)
            {
                values[i] = done;
                return;
            }
    }

    // Binds the tutorial table to the user record of the logged-in user.
    public void ApplyTutorialStorage()
    {
        if (UserStorage.Record.TutorialCodes != null)
            Tutorial.RestoreUserFlags(LoginUserId);
        else
            Tutorial.SetUpUserFlags(LoginUserId);
    }

    static string StageName(int stage) { return kStagePrefix + stage.ToString(System.Globalization.CultureInfo.InvariantCulture); }

    // 5 to 1 for the highest stage flag set, 0 for none.
    public int GetTutorialStage()
    {
        for (int stage = 5; stage >= 1; stage--)
            if (IsTutorialFlagSet(StageName(stage)))
                return stage;
        return 0;
    }

    public int GetTutorialPhase()
    {
        if (IsTutorialFlagCSet()) return 5;
        if (IsTutorialFlagBSet()) return 4;
        if (IsTutorialFlagASet()) return 3;
        return 2;
    }

    // Clears every stage flag and sets the given stage's one (none for 0); stages outside 0-5 do nothing.
    public void SetTutorialStage(int stage, bool save)
    {
        if (stage < 0 || stage > 5)
            return;
        foreach (TutorialStageFlag flag in System.Enum.GetValues(typeof(TutorialStageFlag)))
            SetTutorialFlag(flag.ToString(), false, false);
        if (stage > 0)
            SetTutorialFlag(StageName(stage), true, false);
        if (save)
            UserStorage.Save();
    }

    public bool IsTutorialStage5Set() { return IsTutorialFlagSet(StageName(5)); }
    public bool IsTutorialFlagASet() { return IsTutorialFlagSet("TPA"); }
    public bool IsTutorialFlagBSet() { return IsTutorialFlagSet("TPB"); }
    public bool IsTutorialFlagCSet() { return IsTutorialFlagSet("TPC"); }
    public bool IsTutorialFlagDSet() { return IsTutorialFlagSet("TFD"); }
    public bool IsTutorialFlagESet() { return IsTutorialFlagSet("TFE"); }
    public bool IsTutorialFlagFSet() { return IsTutorialFlagSet("TFF"); }
    public bool IsTutorialFlagGSet() { return IsTutorialFlagSet("TFG"); }
    public bool IsTutorialFlagHSet() { return IsTutorialFlagSet("TFH"); }
    public bool IsTutorialFlagISet() { return IsTutorialFlagSet("TFI"); }

    public bool IsItemBoxCapacityAtLeast50()
    {
        GlobalPlayer player = GameRoot.Player;
        return player != null && player.Holdings != null && player.Holdings.Box != null &&
               player.Holdings.Box.Capacity >= 50;
    }
}
