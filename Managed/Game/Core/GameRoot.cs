using System.Collections.Generic;
using VexilEngine;

// The script on the game's one persistent root object: it creates the global singletons and the persistent
// services (kept across level loads, never torn down), holds the fatal-error record of the run, tracks the device
// orientation and owns the loading overlay.
public class GameRoot : MonoBehaviour
{
    const string kErrorTextKey = "SYSTEM_ERROR";
    const string kErrorCodeOpen = " (";
    const string kErrorCodeClose = ")";
    const string kRootFolder = "Game/Root";
    const string kRootName = "GameRoot";
    const string kServiceFolder = "Game/Services";
    const string kSeparator = "/";

    public BuildInfo buildInfo;
    bool sceneServicesCreated;
    bool overlayCreated;

    static bool Initialized;
    static GameRoot Instance;

    public static BuildInfo BuildInfo { get; set; }
    public static ClientSettings Settings { get; set; }
    public static string ContentsText { get; set; }
    // The master-data version of the last version check.
    public static string MasterDataVersion { get; set; }
    public static bool ErrorRecorded { get; set; }
    public static string ErrorMessage { get; set; }
    public static bool OverlayVisible { get; set; }
    public static GlobalSystem System { get; set; }
    public static GlobalPlayer Player { get; set; }
    public static GlobalMag Mag { get; set; }
    public static PlayerBattleStatus PlayerStatus { get; set; }
    public static GlobalFriend Friend { get; set; }
    public static PartnerBattleStatus PartnerStatus { get; set; }
    public static GlobalQuest Quest { get; set; }
    public static GlobalItem Item { get; set; }
    public static GlobalChip Chip { get; set; }
    public static bool SharedFlag1 { get; set; }
    // One byte of the character information, kept from the last log-in.
    public static byte CharaInfoFlag { get; set; }
    // Set once a log-in of this run has succeeded.
    public static bool LoginDone { get; set; }
    public static GlobalDebug Debug { get; set; }
    public static PreloadedAssets Preloaded { get; set; }
    public static GlobalAccount Account { get; set; }
    public static GlobalCharaSetup CharaSetup { get; set; }
    public static bool SharedFlag2 { get; set; }
    public static bool SharedFlag3 { get; set; }
    public static GlobalListHolder ListHolder { get; set; }
    public static GlobalEntryList RecordList { get; set; }
    public static long SharedValue1 { get; set; }
    public static long SharedValue2 { get; set; }
    public static long SharedValue3 { get; set; }
    public static long SharedValue4 { get; set; }
    public static long SharedValue5 { get; set; }
    public static GlobalTips Tips { get; set; }
    public static bool SharedFlag4 { get; set; }
    public static GlobalAdMeasure AdMeasure { get; set; }
    public static bool SharedFlag5 { get; set; }
    public static GlobalLists Lists { get; set; }
    public static GlobalRewardResult RewardResult { get; set; }
    public static GlobalLotteryState LotteryState { get; set; }
    public static bool SharedFlag6 { get; set; }
    public static FadeManager Fade { get; set; }
    public static GameObject Overlay { get; set; }
    public static GameObject OverlayExtra { get; set; }
    public static CommHandler Comm { get; set; }
    public static AssetBundleLoader BundleLoader { get; set; }
    public static AssetCache Cache { get; set; }
    // The one resource downloader, which is also the asset cache.
    public static ResourceDownloader Downloader { get { return Cache as ResourceDownloader; } }
    public static MainAudio Audio { get; set; }
    public static PlayerManager Players { get; set; }
    public static EnemyManager Enemies { get; set; }
    public static ParticleEffectManager Effects { get; set; }
    public static GameObject SceneService { get; set; }
    public static WebViewManager WebView { get; set; }
    public static GlobalTitle Title { get; set; }
    public static TextDependentManager TextDependent { get; set; }
    public static bool OrientationChanged { get; set; }
    public static int Orientation { get; set; }
    public static long lastAccountUpdateTicks;

    // Told every failed check, recorded or not (tests follow the checks of a whole operation through it).
    internal static System.Action<int> FailureObserver;

    public static GameVersion Version { get { return BuildInfo != null ? BuildInfo.version : null; } }

    // The fatal-error check: true when the caller must stop. Only the first failure of a run is recorded.
    public static bool ReportErrorOnce(bool ok, int errorNumber, string detail, bool suppress)
    {
        if (ok || suppress)
            return false;
        if (FailureObserver != null)
            FailureObserver(errorNumber);
        if (ErrorRecorded)
            return true;
        ErrorMessage = ContentsDatabase.GetSystemText(kErrorTextKey) + kErrorCodeOpen + (errorNumber + 10000) +
                       kErrorCodeClose;
        ErrorRecorded = true;
        return true;
    }

    public static bool IsInitialized { get { return Initialized; } }

    void Awake()
    {
        if (Initialized)
        {
            Destroy(gameObject);
            return;
        }
        Instance = GetComponent<GameRoot>();
        DontDestroyOnLoad(gameObject);
        Initialize();
        Initialized = true;
    }

    void Initialize()
    {
        BuildInfo = buildInfo;
        Application.runInBackground = true;
        Application.targetFrameRate = 60;
        OverlayVisible = true;
        CreateGlobals();
        CreateCoreServices();
    }

    static void CreateGlobals()
    {
        ContentsDatabase.LoadSystemTextTable();
        ContentsDatabase.LoadSystemTextTableEscaped();
        ContentsDatabase.LoadSystemTextTable2();
        System = new GlobalSystem();
        Player = new GlobalPlayer();
        Mag = new GlobalMag();
        PlayerStatus = new PlayerBattleStatus();
        Friend = new GlobalFriend();
        PartnerStatus = new PartnerBattleStatus();
        Quest = new GlobalQuest();
        Item = new GlobalItem();
        Chip = new GlobalChip();
        SharedFlag1 = false;
        Debug = new GlobalDebug();
        Preloaded = new PreloadedAssets();
        Account = new GlobalAccount();
        CharaSetup = new GlobalCharaSetup();
        SharedFlag2 = false;
        ListHolder = new GlobalListHolder { list = new List<object>() };
        RecordList = new GlobalEntryList();
        Tips = new GlobalTips();
        AdMeasure = new GlobalAdMeasure();
        Lists = new GlobalLists();
        RewardResult = new GlobalRewardResult();
        LotteryState = new GlobalLotteryState();
        Title = new GlobalTitle();
        TextDependent = new TextDependentManager();

        System.Init();
        Player.Initialize();
        Mag.Initialize();
        PlayerStatus.Initialize();
        Friend.Initialize();
        PartnerStatus.Initialize();
        Quest.Initialize();
        Account.Initialize();
        CharaSetup.Initialize();
        RecordList.Initialize();
        AdMeasure.Init();
    }

    static void CreateCoreServices()
    {
        Effects = ComponentOf<ParticleEffectManager>(InstantiatePersistent(kServiceFolder, "ParticleEffectManager"));
        GameSystem unused = GameSystem.Instance;
        FrameTime unusedTime = FrameTime.Instance;
    }

    static T ComponentOf<T>(GameObject holder) where T : Component
    {
        return holder != null ? holder.GetComponent<T>() : null;
    }

    void CreateSceneServices()
    {
        if (sceneServicesCreated)
            return;
        Audio = ComponentOf<MainAudio>(InstantiatePersistent(kServiceFolder, "MainAudio"));
        Fade = ComponentOf<FadeManager>(InstantiatePersistent(kServiceFolder, "FadeManager"));
        Comm = ComponentOf<CommHandler>(InstantiatePersistent(kServiceFolder, "CommHandler"));
        BundleLoader = ComponentOf<AssetBundleLoader>(InstantiatePersistent(kRootFolder, "AssetBundleLoader"));
        Cache = ComponentOf<ResourceDownloader>(InstantiatePersistent(kServiceFolder, "ResourceDownloader"));
        Players = ComponentOf<PlayerManager>(InstantiatePersistent(kServiceFolder, "PlayerManager"));
        Enemies = ComponentOf<EnemyManager>(InstantiatePersistent(kServiceFolder, "EnemyManager"));
        SceneService = InstantiatePersistent(kServiceFolder, "SceneService");
        WebView = ComponentOf<WebViewManager>(InstantiatePersistent(kServiceFolder, "WebViewManager"));
        sceneServicesCreated = true;
    }

    void CreateOverlay()
    {
        if (overlayCreated)
            return;
        Overlay = InstantiatePersistent(kServiceFolder, "LoadingOverlay");
        if (Overlay != null)
            Overlay.SetActive(OverlayVisible);
        OverlayExtra = InstantiatePersistent(kServiceFolder, "LoadingOverlayExtra");
        overlayCreated = true;
    }

    public static void EnsureCreated()
    {
        if (!Initialized)
            InstantiatePersistent(kRootFolder, kRootName);
    }

    public static void EnsureSceneServices()
    {
        if (Instance != null)
            Instance.CreateSceneServices();
    }

    public static void EnsureOverlay()
    {
        if (Instance != null)
            Instance.CreateOverlay();
    }

    public static void SetOverlayActive(bool active)
    {
        if (Overlay == null)
            return;
        OverlayVisible = active;
        Overlay.SetActive(active);
    }

    public static void SetOverlayFlag(bool active) { OverlayVisible = active; }

    // A copy of the resource folder/name, kept across level loads; a missing resource is logged and gives null.
    public static GameObject InstantiatePersistent(string folder, string name)
    {
        var original = Resources.Load(folder + kSeparator + name) as GameObject;
        if (original == null)
        {
            VexilEngine.Debug.LogError("Game resource '" + folder + kSeparator + name + "' is missing");
            return null;
        }
        var copy = (GameObject)Instantiate(original, Vector3.zero, Quaternion.Euler(0, 0, 0));
        copy.name = name;
        DontDestroyOnLoad(copy);
        return copy;
    }

    void Update()
    {
        OrientationChanged = false;
        int o = (int)Input.deviceOrientation;
        if (o != Orientation && o >= 1 && o <= 4 && AutorotationAllowed(o))
        {
            OrientationChanged = true;
            Orientation = o;
        }
        FrameTime.Instance.Update();
    }

    void LateUpdate()
    {
        GameSystem.Instance.FrameUpdate();
    }

    static bool AutorotationAllowed(int orientation) { return true; }
}
