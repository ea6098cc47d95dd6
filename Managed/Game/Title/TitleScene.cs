using System;
using VexilEngine;

// The title screen: a machine of seventeen states that takes the player from the first frame through the start
// sequence (service state, texts, master data, device check) and the account menus to the lobby or the character
// creation scene. This file holds the fields, the scene hooks, the routing on arrival and the scene changes; each
// state has a file of its own.
public partial class TitleScene : SceneHelper
{
    public const int Initialize = 0;
    public const int StartSequence = 1;
    public const int ReturnFromLobby = 2;
    public const int TitleMenu = 3;
    public const int TransferMenu = 4;
    public const int PassPhraseEntry = 5;
    public const int PassPhraseTransfer = 6;
    public const int MainMenu = 7;
    public const int LoginMenu = 8;
    public const int Login = 9;
    public const int OneTimePass = 10;
    public const int CharacterList = 11;
    public const int MainCharacter = 12;
    public const int StartMenu = 13;
    public const int NewAccount = 14;
    public const int OptionsMenu = 15;
    public const int PushSettings = 16;
    public const int StateCount = 17;

    public StateMachine stateMachine;
    public GameObject menuRoot;
    public GameObject subMenuRoot;
    public GameObject thirdObject;
    public GameObject fourthObject;
    public TextMesh[] versionLabels;
    public TitleDownloadProgress downloadProgress;
    public TitleStartSteps startSteps = new TitleStartSteps();
    public TitleUI ui = new TitleUI();
    public TitleUI2 ui2 = new TitleUI2();
    public IntroSettings intro = new IntroSettings();
    public int returnState;
    public int startMenuStep;
    // The start sequence keeps the saved screen-sleep time-out here.
    public int savedSleepTimeout;
    public int titleMenuStep;
    public int transferMenuStep;
    public int passPhraseTransferStep;
    public int passPhraseEntryStep;
    public int oneTimePassStep;
    public int newAccountStep;
    public int loginStep;
    public int charaListStep;
    public int mainCharaStep;
    public int optionsStep;
    public int pushSettingsStep;
    public int loginMenuStep;
    public byte refreshPending;
    public int returnStep;
    public int menuStep;

    public TitleScene()
    {
        startMenuStep = 9;
        savedSleepTimeout = -1;
        titleMenuStep = 16;
        transferMenuStep = 7;
        passPhraseTransferStep = 15;
        passPhraseEntryStep = 17;
        oneTimePassStep = 10;
        newAccountStep = 7;
        loginStep = 12;
        mainCharaStep = 12;
        optionsStep = 6;
        pushSettingsStep = 5;
        loginMenuStep = 8;
        menuStep = 8;
        downloadProgress = new TitleDownloadProgress();
        stateMachine = new StateMachine(0, 0);
    }

    static GlobalTitle Title
    {
        get {
            if (GameRoot.Title == null)
                GameRoot.Title = new GlobalTitle();
            return GameRoot.Title;
        }
    }

    static GlobalSystem System { get { return GameRoot.System; } }

    // ---- scene hooks ----

    protected override void OnSceneEvent(string name, object sender) { stateMachine.SendEvent(name, sender); }

    protected override void OnSceneUpdate()
    {
        if (GameRoot.TextDependent != null)
            GameRoot.TextDependent.Dispatch();
        stateMachine.Update();
    }

    protected override void OnSceneStart() { StartRoutine(); }

    protected override void OnSceneAwake()
    {
        RegisterStates();
        GameRoot.EnsureOverlay();
        PrepareWorld();
    }

    // Queued button events reach the states once per frame.
    protected void LateUpdate()
    {
        if (!Application.isPlaying)
            return;
        DispatchPendingEvents();
        RefreshSelectedButton();
    }

    void RegisterStates()
    {
        stateMachine.AddState(EnterInitialize, UpdateInitialize, LeaveInitialize, EventInitialize);
        stateMachine.AddState(EnterStartSequence, UpdateStartSequence, LeaveStartSequence, EventStartSequence);
        stateMachine.AddState(EnterReturnFromLobby, UpdateReturnFromLobby, Nothing, EventReturnFromLobby);
        stateMachine.AddState(EnterTitleMenu, UpdateTitleMenu, LeaveTitleMenu, EventTitleMenu);
        stateMachine.AddState(EnterTransferMenu, UpdateTransferMenu, LeaveTransferMenu, EventTransferMenu);
        stateMachine.AddState(EnterPassPhraseEntry, UpdatePassPhraseEntry, LeavePassPhraseEntry, EventPassPhraseEntry);
        stateMachine.AddState(EnterPassPhraseTransfer, UpdatePassPhraseTransfer, LeavePassPhraseTransfer,
                              EventPassPhraseTransfer);
        stateMachine.AddState(EnterMainMenu, UpdateMainMenu, Nothing, EventMainMenu);
        stateMachine.AddState(EnterLoginMenu, UpdateLoginMenu, Nothing, EventLoginMenu);
        stateMachine.AddState(EnterLogin, UpdateLogin, Nothing, EventLogin);
        stateMachine.AddState(EnterOneTimePass, UpdateOneTimePass, Nothing, EventOneTimePass);
        stateMachine.AddState(EnterCharacterList, UpdateCharacterList, LeaveCharacterList, EventCharacterList);
        stateMachine.AddState(EnterMainCharacter, UpdateMainCharacter, Nothing, EventMainCharacter);
        stateMachine.AddState(EnterStartMenu, UpdateStartMenu, Nothing, EventStartMenu);
        stateMachine.AddState(EnterNewAccount, UpdateNewAccount, LeaveNewAccount, (name, sender) => { });
        stateMachine.AddState(EnterOptionsMenu, UpdateOptionsMenu, Nothing, EventOptionsMenu);
        stateMachine.AddState(EnterPushSettings, UpdatePushSettings, Nothing, EventPushSettings);
    }

    static void Nothing() { }

    void PrepareWorld()
    {
        GameSystem.Instance.Reset();
        if (GameRoot.Players != null)
            GameRoot.Players.SetActive(true);
    }

    // ---- start routine ----

    void StartRoutine()
    {
        GlobalSystem system = System;
        if (system != null)
        {
            if (system.SystemStorage == null)
                system.SystemStorage = new SystemStorageHolder();
            system.LoadSystemStorage();
            if (GameRoot.Audio != null)
            {
                GameRoot.Audio.SetMusicVolume(system.SystemStorage.Record.MusicVolume);
                GameRoot.Audio.SetSeVolume(system.SystemStorage.Record.SeVolume);
            }
        }
        SetActive(subMenuRoot, false);
        SetActive(menuRoot, false);
        SetSharedObjectVisible(false);
        SetActive(FindBackground(), false);
        ShowVersion();
        PlayEntryMotion(() => { });
        string previous = PreviousSceneName;
        if (previous == TitleNames.CharaCreateScene)
        {
            Debug.Log("Title: back from character creation with " + SceneParameter);
            Debug.Log("Title: result code " + Title.ResultCode);
            switch (Title.ResultCode)
            {
            case 0:
                Title.ResultCode = -1;
                RequestState(TitleMenu);
                stateMachine.Update();
                break;
            case 1:
                Title.ResultCode = -1;
                RequestState(NewAccount);
                stateMachine.Update();
                break;
            default:
                Title.Reset();
                FadeIn(0.5, ReturnToTitle);
                break;
            }
        }
        else if (previous == TitleNames.LobbyScene)
        {
            if (Title.loggedIn)
            {
                ui.returning = 1;
                ui.deviceCheckPending = 1;
                RequestState(ReturnFromLobby);
                stateMachine.Update();
            }
            else
                FadeIn(0.5, ResetStep);
        }
        else
        {
            ResetStep();
            FadeIn(0.5, () => { });
        }
    }

    void ResetStep()
    {
        Title.Reset();
        GameRoot.SharedFlag1 = false;
        if (System != null && System.UserStorage != null)
            System.UserStorage.Reset();
    }

    GameObject FindBackground()
    {
        Transform child = transform.Find(TitleNames.Background);
        return child != null ? child.gameObject : null;
    }

    // ---- operations of the states ----

    public void RequestState(int state) { stateMachine.ChangeState(state, 0); }

    public int CurrentState { get { return stateMachine.GetState(); } }

    public virtual void ReturnToTitle()
    {
        if (Title.ResultCode != 0 && GameRoot.Audio != null)
            GameRoot.Audio.StopMusic();
        if (GameRoot.Players != null)
            GameRoot.Players.DeactivateAllPlayers();
        LoadSceneAsync(TitleNames.TitleScene, true);
    }

    public virtual void GoToLobby()
    {
        if (GameRoot.Audio != null)
            GameRoot.Audio.StopMusic();
        LoadSceneAsync(TitleNames.LobbyScene, true);
    }

    public virtual void OpenCharacterCreation(bool newPlayer)
    {
        LoadSceneAsyncWithParam(TitleNames.CharaCreateScene,
                                newPlayer ? TitleNames.CharaCreateNew : TitleNames.CharaCreateAgain, true);
    }

    public void SetSharedObjectVisible(bool visible) { SetActive(sharedObject, visible); }

    // The client version as the requests send it and the labels show it.
    public static string VersionText() { return ClientInfo.GetVersionText(); }

    public void ShowVersion()
    {
        if (versionLabels == null)
            return;
        string text = TitleNames.VersionPrefix + VersionText();
        foreach (TextMesh label in versionLabels)
            if (label != null)
                label.text = text;
    }

    protected static void SetActive(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }

    // ---- services the states use; tests stand in for the dialog manager and the fades ----

    protected virtual void OpenDialog(DialogParam param)
    {
        if (Dialog != null)
            Dialog.Open(param);
    }

    protected virtual void CloseDialog()
    {
        if (Dialog != null)
            Dialog.Close();
    }

    protected virtual bool DialogReady { get { return Dialog == null || Dialog.IsReady(); } }

    // Fades in from black (entry 0); without a fade manager the completion runs at once.
    protected virtual void FadeIn(double seconds, Action done)
    {
        if (GameRoot.Fade == null)
        {
            done();
            return;
        }
        GameRoot.Fade.StartFadeAt(0, Color.black, seconds, new Typedefine.timer(0), done, null);
    }

    // Fades out to opaque black (entry 0).
    protected virtual void FadeOut(double seconds, Action done)
    {
        if (GameRoot.Fade == null)
        {
            done();
            return;
        }
        Color black = Color.black;
        GameRoot.Fade.StartFadeRgbaAt(0, black.r, black.g, black.b, black.a, seconds, new Typedefine.timer(0), done, null);
    }

    protected static void PlaySe(int cue)
    {
        if (GameRoot.Audio != null)
            GameRoot.Audio.PlaySe(cue);
    }

    protected static void StartTitleMusic()
    {
        if (GameRoot.Audio != null && !GameRoot.Audio.IsMusicPlaying())
            GameRoot.Audio.PlayTitleMusic();
    }

    protected static OfferWallHandler OfferWall() { return OfferWallHandler.GetInstance(); }
}
