using System;
using System.Collections;
using System.Collections.Generic;
using VexilEngine;

// Base class of every game scene, on the root object of its level: the life cycle with eight hooks, the scene-wide
// UI services, the queued UI event channel, system commands, level changes with a parameter and a return scene,
// and the back key. Scene classes override the hooks, never the engine messages.
public class Scene : MonoBehaviour
{
    const string kEnqueueMessage = "EnqueueEvent";
    const string kSystemCommandMessage = "HandleSystemCommand";
    const string kSceneMessage = "OnSceneMessage";
    const string kErrorTitleKey = "SYSTEM_ERROR_TITLE";
    const string kErrorDefaultKey = "SYSTEM_ERROR_DEFAULT";
    const string kQuitQuestionKey = "SYSTEM_QUIT_QUESTION";
    const string kBackKeyDisabledScene = "Boot";
    public const string TitleScene = "Title";
    public const string RecoveryScene = "Recovery";
    const int kEscapeKey = 27;

    public GameObject uiRoot;
    readonly List<string> pendingNames = new List<string>();
    readonly List<object> pendingSenders = new List<object>();
    readonly List<bool> pendingFlags = new List<bool>();
    protected bool quitRequested;

    static Dictionary<string, int> s_SystemCommands;

    public static Scene Current { get; set; }
    public static TouchDispatcher TouchDispatcher { get; set; }
    public static DialogManager Dialog { get; set; }
    public static ItemIconManager ItemIcons { get; set; }
    public static PopupPanel Popup { get; set; }
    public static string PreviousSceneName { get; set; }
    public static string ReturnSceneName { get; set; }
    public static string SceneParameter { get; set; }
    public static bool IsChangingScene { get; set; }
    // This frame's time step in whole sixtieths of a second.
    public static float FrameStep { get; set; }
    public static bool IsPaused { get; set; }
    public static bool HasFocus { get; set; }

    static Scene() { HasFocus = true; }

    public static float StepFor(float deltaTime) { return (float)(Mathf.Round((float)(deltaTime * 60.0)) / 60.0); }

    // Hooks.
    protected virtual void OnSceneEvent(string name, object sender) { }
    protected virtual void OnPauseChanged(bool paused) { }
    protected virtual void OnFocusChanged(bool focused) { }
    protected virtual void OnDialogClosedByBack() { }
    protected virtual void OnSystemDialogOpened() { }
    protected virtual void OnSceneUpdate() { }
    protected virtual void OnSceneStart() { }
    protected virtual void OnSceneAwake() { }

    static bool DialogShowing { get { return Dialog != null && Dialog.isShowing; } }

    // Engine messages.
    protected void Awake()
    {
        if (uiRoot != null)
            MathExt.FitObjectToScreen(uiRoot, 960, 640);
        if (!Application.isPlaying)
            return;
        GameRoot.EnsureCreated();
        IsChangingScene = false;
        Current = GetComponent<Scene>();
        TouchDispatcher = Find<TouchDispatcher>();
        Dialog = Find<DialogManager>();
        ItemIcons = Find<ItemIconManager>();
        Popup = Find<PopupPanel>();
        OnSceneAwake();
    }

    T Find<T>() where T : Component
    {
        return uiRoot != null ? uiRoot.GetComponent<T>() : null;
    }

    protected void Start()
    {
        if (Application.isPlaying)
            OnSceneStart();
    }

    protected void Update()
    {
        if (GameRoot.ErrorRecorded)
        {
            if (DialogShowing || quitRequested)
                return;
            string message = GameRoot.ErrorMessage;
            if (string.IsNullOrEmpty(message))
                message = ContentsDatabase.GetSystemText(kErrorDefaultKey);
            var notice = new NoticeDialogParam {
                title = ContentsDatabase.GetSystemText(kErrorTitleKey), message = message, option = 1, fadeTime = 0.5f,
            };
            if (Dialog != null && Dialog.OpenSystemDialog(notice))
                OnSystemDialogOpened();
            return;
        }
        if (!Application.isPlaying)
            return;
        FrameStep = StepFor(Time.deltaTime);
        if (Input.GetKeyDown((KeyCode)kEscapeKey) && !IsChangingScene && Application.loadedLevelName != kBackKeyDisabledScene)
        {
            if (!DialogShowing)
            {
                if (GameRoot.Audio != null)
                    GameRoot.Audio.PlaySeCue5();
                var question = new QuestionDialogParam {
                    title = ContentsDatabase.GetSystemText(kErrorTitleKey),
                    message = ContentsDatabase.GetSystemText(kQuitQuestionKey), fadeTime = 0.5f,
                };
                if (Dialog != null && Dialog.OpenSystemDialog(question))
                    OnSystemDialogOpened();
            }
            else
            {
                if (GameRoot.Audio != null)
                    GameRoot.Audio.PlaySeCue0();
                if (Dialog.CloseSystemDialog())
                    OnDialogClosedByBack();
            }
        }
        if (!DialogShowing)
            OnSceneUpdate();
    }

    protected void OnApplicationPause(bool paused)
    {
        if (GameRoot.WebView != null)
        {
            if (paused)
                GameRoot.WebView.HideView();
            else
                GameRoot.WebView.ShowView();
        }
        OnPauseChanged(paused);
        IsPaused = paused;
    }

    protected void OnApplicationFocus(bool focused)
    {
        OnFocusChanged(focused);
        HasFocus = focused;
    }

    // The UI event channel.
    public static void PostEvent(string name, object sender, bool flag)
    {
        if (Current)
            Current.SendMessage(kEnqueueMessage, new object[] { name, sender, flag }, SendMessageOptions.RequireReceiver);
    }

    public static void PostSecondaryEvent(string name, object sender, bool flag)
    {
        if (Current)
            Current.SendMessage(kSystemCommandMessage, new object[] { name, sender, flag },
                                SendMessageOptions.RequireReceiver);
    }

    public static void SendSceneMessage()
    {
        if (Current)
            Current.SendMessage(kSceneMessage, SendMessageOptions.RequireReceiver);
    }

    public static void CollectGarbage() { GC.Collect(); }
    public static AsyncOperation UnloadUnusedAssets() { return Resources.UnloadUnusedAssets(); }

    protected void EnqueueEvent(object[] args)
    {
        var name = (string)args[0];
        object sender = args[1];
        var flag = (bool)args[2];
        for (int i = 0; i < pendingNames.Count; ++i)
        {
            if (pendingNames[i] == name && ReferenceEquals(pendingSenders[i], sender))
                return;
        }
        pendingNames.Add(name);
        pendingSenders.Add(sender);
        pendingFlags.Add(flag);
    }

    bool Dequeue(out string name, out object sender)
    {
        name = null;
        sender = null;
        if (pendingNames.Count == 0)
            return false;
        name = pendingNames[0];
        sender = pendingSenders[0];
        RemovePendingAt(0);
        return true;
    }

    // Events wait while a dialog of the system or of the dialog manager's sub channel shows.
    public void DispatchPendingEvents()
    {
        if (!Application.isPlaying || DialogShowing || (Dialog != null && Dialog.subShown))
            return;
        string name;
        object sender;
        while (Dequeue(out name, out sender))
        {
            if (Dialog != null && Dialog.HandleEvent(name, sender))
                continue;
            if (Popup != null && Popup.HandleEvent(name, sender))
                continue;
            if (GlobalTutorial.ConsumeEvent(name, sender, Dialog))
                continue;
            OnSceneEvent(name, sender);
        }
    }

    public int GetPendingCount() { return pendingNames.Count; }

    public string GetPendingName(int index)
    {
        return index >= 0 && index < pendingNames.Count ? pendingNames[index] : null;
    }

    public object GetPendingSender(int index)
    {
        return index >= 0 && index < pendingSenders.Count ? pendingSenders[index] : null;
    }

    public void RemovePendingAt(int index)
    {
        if (index < 0 || index >= pendingNames.Count)
            return;
        pendingNames.RemoveAt(index);
        pendingSenders.RemoveAt(index);
        pendingFlags.RemoveAt(index);
    }

    // System commands.
    public const string CommandNone = "SysNone";
    public const string CommandCloseAndQuit = "SysCloseQuit";
    public const string CommandConfirmAndQuit = "SysConfirmQuit";
    public const string CommandCancel = "SysCancel";
    public const string CommandClose = "SysClose";
    public const string CommandToTitle = "SysToTitle";
    public const string CommandToTitleWithOverlay = "SysToTitleOverlay";
    public const string CommandRecover = "SysRecover";
    public const string CommandQuit = "SysQuit";

    static Dictionary<string, int> SystemCommands
    {
        get
        {
            if (s_SystemCommands == null)
            {
                s_SystemCommands = new Dictionary<string, int> {
                    { CommandNone, 0 }, { CommandCloseAndQuit, 1 }, { CommandConfirmAndQuit, 2 }, { CommandCancel, 3 },
                    { CommandClose, 3 }, { CommandToTitle, 4 }, { CommandToTitleWithOverlay, 5 },
                    { CommandRecover, 6 }, { CommandQuit, 7 },
                };
            }
            return s_SystemCommands;
        }
    }

    protected void HandleSystemCommand(object[] args)
    {
        var name = args[0] as string;
        int kind;
        if (name == null || !SystemCommands.TryGetValue(name, out kind))
            return;
        switch (kind)
        {
        case 1:
        case 2:
            CloseDialogByCommand();
            if (kind == 2 && GameRoot.Audio != null)
                GameRoot.Audio.PlaySeCue3();
            quitRequested = true;
            break;
        case 3:
            if (DialogShowing)
            {
                CloseDialogByCommand();
                if (GameRoot.Audio != null)
                    GameRoot.Audio.PlaySeCue0();
            }
            break;
        case 4:
        case 5:
            if (GameRoot.Audio != null)
            {
                GameRoot.Audio.StopMusic();
                GameRoot.Audio.StopTrack1();
                GameRoot.Audio.StopTrack2();
                GameRoot.Audio.StopTrack3();
            }
            if (GameRoot.Players != null)
                GameRoot.Players.DeactivateAllPlayers();
            if (kind == 5)
                GameRoot.SetOverlayActive(true);
            LoadScene(TitleScene, false);
            break;
        case 6:
            GameRoot.SetOverlayActive(true);
            LoadScene(RecoveryScene, false);
            break;
        case 7:
            if (!quitRequested)
                break;
            if (TouchDispatcher != null)
                TouchDispatcher.SetOverrideMask(0, true);
            StartCoroutine(QuitRoutine());
            break;
        }
    }

    void CloseDialogByCommand()
    {
        if (DialogShowing && Dialog.CloseSystemDialog())
            OnDialogClosedByBack();
    }

    IEnumerator QuitRoutine()
    {
        yield return new WaitForSeconds(0.5f);
        Application.Quit();
    }

    public IEnumerator DelayedCall(float seconds, Action callback)
    {
        yield return new WaitForSeconds(seconds);
        callback();
    }

    // Scene changes. A request is dropped while a change runs or after a fatal error; the level loads as soon as no
    // dialog shows. A level that cannot be loaded ends the change, so that another can start.
    static bool BeginChange()
    {
        if (GameRoot.ErrorRecorded || IsChangingScene)
            return false;
        IsChangingScene = true;
        return true;
    }

    static void StartLoad(string name, bool async) { StartOnCurrent(LoadRoutine(name, async)); }

    // Runs a change's routine on the current scene; without one the change ends at once.
    static void StartOnCurrent(IEnumerator routine)
    {
        if (!Current)
        {
            IsChangingScene = false;
            return;
        }
        Current.StartCoroutine(routine);
    }

    static IEnumerator LoadRoutine(string name, bool async)
    {
        while (DialogShowing)
            yield return null;
        bool known = name == null ? Application.CanStreamedLevelBeLoaded(0) : Application.CanStreamedLevelBeLoaded(name);
        if (!known)
        {
            Debug.LogError("Level '" + name + "' cannot be loaded");
            IsChangingScene = false;
            yield break;
        }
        if (name == null)
        {
            if (async)
                Application.LoadLevelAsync(0);
            else
                Application.LoadLevel(0);
        }
        else if (async)
            Application.LoadLevelAsync(name);
        else
            Application.LoadLevel(name);
    }

    static IEnumerator Delayed(float seconds, Action callback)
    {
        yield return new WaitForSeconds(seconds);
        callback();
    }

    static string ReturnTarget { get { return string.IsNullOrEmpty(ReturnSceneName) ? null : ReturnSceneName; } }

    public static void LoadScene(string name, bool record) { LoadSceneWithParam(name, "", record); }
    public static void LoadSceneAsync(string name, bool record) { LoadSceneAsyncWithParam(name, "", record); }
    public static void LoadSceneWithParam(string name, string param, bool record) { Load(name, param, record, false); }
    public static void LoadSceneAsyncWithParam(string name, string param, bool record) { Load(name, param, record, true); }

    static void Load(string name, string param, bool record, bool async)
    {
        if (!BeginChange())
            return;
        PreviousSceneName = Application.loadedLevelName;
        SceneParameter = param;
        if (record)
            ReturnSceneName = name;
        StartLoad(name, async);
    }

    public static void ReturnScene() { ReturnSceneWithParam(""); }
    public static void ReturnSceneAsync() { ReturnSceneAsyncWithParam(""); }
    public static void ReturnSceneWithParam(string param) { Return(param, false); }
    public static void ReturnSceneAsyncWithParam(string param) { Return(param, true); }

    static void Return(string param, bool async)
    {
        if (!BeginChange())
            return;
        PreviousSceneName = Application.loadedLevelName;
        SceneParameter = param;
        StartLoad(ReturnTarget, async);
    }

    public static void LoadSceneDelayed(string name, float seconds, bool record)
    {
        LoadSceneWithParamDelayed(name, "", seconds, record);
    }

    public static void LoadSceneWithParamDelayed(string name, string param, float seconds, bool record)
    {
        if (!BeginChange())
            return;
        SceneParameter = param;
        StartOnCurrent(Delayed(seconds, () => {
            PreviousSceneName = Application.loadedLevelName;
            if (record)
                ReturnSceneName = name;
            StartLoad(name, false);
        }));
    }

    public static void LoadSceneAsyncDelayed(string name, float seconds, bool record)
    {
        LoadSceneAsyncWithParamDelayed(name, "", seconds, record);
    }

    public static void LoadSceneAsyncWithParamDelayed(string name, string param, float seconds, bool record)
    {
        if (!BeginChange())
            return;
        StartOnCurrent(Delayed(seconds, () => {
            PreviousSceneName = Application.loadedLevelName;
            SceneParameter = param;
            if (record)
                ReturnSceneName = name;
            StartLoad(name, true);
        }));
    }

    public static void ReturnSceneDelayed(float seconds) { ReturnSceneWithParamDelayed("", seconds); }
    public static void ReturnSceneAsyncDelayed(float seconds) { ReturnSceneAsyncWithParamDelayed("", seconds); }
    public static void ReturnSceneWithParamDelayed(string param, float seconds) { ReturnDelayed(param, seconds, false); }
    public static void ReturnSceneAsyncWithParamDelayed(string param, float seconds) { ReturnDelayed(param, seconds, true); }

    static void ReturnDelayed(string param, float seconds, bool async)
    {
        if (!BeginChange())
            return;
        StartOnCurrent(Delayed(seconds, () => {
            PreviousSceneName = Application.loadedLevelName;
            SceneParameter = param;
            StartLoad(ReturnTarget, async);
        }));
    }
}
