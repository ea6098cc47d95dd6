using System;
using System.Collections;
using System.Globalization;
using Krel.Common.O.Response;
using VexilEngine;

// The server request handler: the public request operations the scenes call, the connecting indicator shown while
// a request runs, the session values every request sends, and the sorting of every result into delivery, retry,
// notice or error flow.
public partial class CommHandler : CommManager
{
    // ---- fixed texts ----
    // The scene base answers these by going back to the title (overlay shown) or on to the lobby.
    public const string ResetEventName = Scene.CommandToTitleWithOverlay;
    public const string RecoveryEventName = Scene.CommandRecover;
    public const string CodeFormat = "000";
    public const string TitleKeySuffix = "_title";
    public const string MessageKeySuffix = "_message";
    public const string CodeSeparator = "\n\n";
    public const string CodePrefix = "Error code: ";
    public const string MarkedCodePrefix = "Error code: M";
    public const string NetworkTitleKey = "comm_network_title";
    public const string NetworkMessageKey = "comm_network_message";
    public const string StoreNoticeKey = "comm_store_notice";
    public const string GeneralNoticeKey = "comm_general_notice";
    public const string GeneralNoticeText = "Please try again later.";
    public const string FatalNotificationText = "The connection to the server has ended.";
    public const string IndicatorCellA = "connecting_a";
    public const string IndicatorCellB = "connecting_b";
    public const float QuietWait = 0.15f;
    public const int MinimumErrorLines = 5;

    // Store addresses by platform: 8 the iPhone one; 11 and every other platform the Android one.
    public static string StoreAddressIPhone = "https://apps.apple.com/app/vexil";
    public static string StoreAddressAndroid = "https://play.google.com/store/apps/details?id=vexil";

    // Platform services the flows call; replaceable so that hosts without them (and tests) can stand in.
    public static Action<string> OpenAddress = url => Application.OpenURL(url);
    public static Action QuitApplication = () => Application.Quit();
    public static Action<string> PlatformNotification = text => Debug.Log(text);
    public static Func<int> RunningPlatform = () => (int)Application.platform;

    // ---- components set in the scene data ----
    public GameObject ConnectingIndicator;
    public GameObject LabelledIndicator;
    public GameObject PlacedIndicator;
    public GameObject IndicatorMark;
    public string IndicatorCell;

    // ---- state ----
    public Action LastRequest;
    public GameObject CurrentIndicator;
    public string SessionText = "";
    public string ClientText1 = "";
    public string ClientText2 = "";
    public Hashtable LinkedCharacters = new Hashtable();
    public bool ConnectingIndicatorShown;
    public bool LabelledIndicatorShown;
    public bool PlacedIndicatorShown;
    public bool QuietIndicator;
    public uint UserNumber;
    public float TimerMark;
    public Vector3 IndicatorPosition = new Vector3(0, 0, 0);
    public bool FadeMode;
    // Set while the character information is to be fetched again; cleared when it arrived.
    public bool CharaInfoPending;
    // The character list cache's refresh values, given after character information arrived.
    public int CharaListCacheA;
    public int CharaListCacheB;
    public int CharaListCacheC;
    public FadeParams FadeOutParams;
    public FadeParams FadeInParams;

    static Action s_NoAction;

    public CommHandler() { }

    // ---- small services ----

    public uint GetUserNumber() { return UserNumber; }
    public bool IsFadeMode() { return FadeMode; }
    public void SetFadeMode(bool on) { FadeMode = on; }

    public void SetFadeOutParams(int entry, Color color, double duration, double delay)
    {
        FadeOutParams = new FadeParams { entry = entry, color = color, duration = duration, delay = delay };
    }

    public void SetFadeInParams(int entry, Color color, double duration, double delay)
    {
        FadeInParams = new FadeParams { entry = entry, color = color, duration = duration, delay = delay };
    }

    // Unknown characters (none of the last list) are not linked.
    public bool IsLinkedCharacter(uint characterNumber)
    {
        object value = LinkedCharacters[characterNumber.ToString(CultureInfo.InvariantCulture)];
        return value is bool && (bool)value;
    }

    public void RebuildLinkedCharacters(CharaLookParam[] characters)
    {
        LinkedCharacters.Clear();
        if (characters == null)
            return;
        foreach (CharaLookParam chara in characters)
            if (chara != null)
                LinkedCharacters[chara.UInt1.ToString(CultureInfo.InvariantCulture)] = chara.Code3 == 0;
    }

    public void RefreshCharaListCache(int a, int b, int c)
    {
        CharaListCacheA = a;
        CharaListCacheB = b;
        CharaListCacheC = c;
    }

    public string UpdateSessionKey(CommResult result)
    {
        string old = SessionText;
        if (result != null && !string.IsNullOrEmpty(result.SessionValue))
            SessionText = result.SessionValue;
        return old;
    }

    public void StartDelayedCall(float seconds, Action action) { StartCoroutine(DelayedCall(seconds, action)); }

    IEnumerator DelayedCall(float seconds, Action action)
    {
        yield return new WaitForSeconds(seconds);
        if (action != null)
            action();
    }

    // At start-up the handler fits its reference layout to the screen and sets its time mark a day back.
    protected void Start()
    {
        FitToScreen();
        ResetTimerMark();
    }

    public void FitToScreen() { MathExt.FitObjectToScreen(gameObject, 960, 640); }

    public void ResetTimerMark() { TimerMark = -86400f; }
    public void MarkTime() { TimerMark = Time.realtimeSinceStartup; }
    public float SecondsSinceMark() { return Time.realtimeSinceStartup - TimerMark; }

    // ---- running requests ----

    public IEnumerator RunRequest(Action action)
    {
        LastRequest = action;
        yield return null;
        if (action != null)
            action();
        yield return null;
    }

    public void RetryLastRequest() { StartCoroutine(RunRequest(LastRequest)); }

    // One ordinary operation: one frame later the indicator opens, then the caller's record is written and the
    // request goes out with the session values of that moment.
    Coroutine Operate<T>(OperationRecord<T> slot, Action<CommResult, T> callback, bool closeIndicatorFirst, int mode,
                         Action send)
    {
        Action action = null;
        action = () => ShowConnectingIndicator(mode, () => SendWith(slot, callback, closeIndicatorFirst, action, send));
        return StartCoroutine(RunRequest(action));
    }

    // An operation with a second form for linked characters: which form goes out is decided once the indicator is
    // open.
    Coroutine OperateLinked<T>(uint chara, OperationRecord<T> linkedSlot, Action sendLinked, OperationRecord<T> slot,
                               Action send, Action<CommResult, T> callback, bool closeIndicatorFirst)
    {
        Action action = null;
        action = () => ShowConnectingIndicator(0, () => {
            if (IsLinkedCharacter(chara))
                SendWith(linkedSlot, callback, closeIndicatorFirst, action, sendLinked);
            else
                SendWith(slot, callback, closeIndicatorFirst, action, send);
        });
        return StartCoroutine(RunRequest(action));
    }

    // The same without the connecting indicator.
    Coroutine OperateQuietly<T>(OperationRecord<T> slot, Action<CommResult, T> callback, bool closeIndicatorFirst,
                                Action send)
    {
        Action action = null;
        action = () => SendWith(slot, callback, closeIndicatorFirst, action, send);
        return StartCoroutine(RunRequest(action));
    }

    void SendWith<T>(OperationRecord<T> slot, Action<CommResult, T> callback, bool closeIndicatorFirst, Action action,
                     Action send)
    {
        slot.Callback = callback;
        slot.CloseIndicatorFirst = closeIndicatorFirst;
        slot.Request = action;
        NextCallContext = new OperationRecord<T> { Callback = callback, CloseIndicatorFirst = closeIndicatorFirst,
                                                   Request = action };
        try
        {
            send();
        }
        finally
        {
            NextCallContext = null;
        }
    }

    // The record of the call whose answer is being handled (the family's record when the call left none).
    OperationRecord<T> CallOf<T>(OperationRecord<T> slot)
    {
        var own = CurrentCallContext as OperationRecord<T>;
        return own ?? slot;
    }

    // ---- sorting results ----

    public void HandleResult<T>(CommResult result, T response, OperationRecord<T> record, bool storeChoice,
                                bool updateSession, bool honourForcedCode) where T : Response
    {
        if (updateSession)
            UpdateSessionKey(result);
        int code;
        if (GameRoot.System != null && GameRoot.System.BattleFlag)
            code = 0;
        else if (honourForcedCode && response != null && response.header != null && response.header.forceCodeFlag == 1)
            code = 132;
        else
            code = result.StatusCode;
        failedRequest = record.Request ?? LastRequest;
        switch (code)
        {
        case 0:
        case 1:
            Deliver(result, response, record);
            break;
        case 106:
        case 3002:
            OnNetworkError(result);
            break;
        case 125:
        case 202:
            OnPlatformNoticeError(result, storeChoice);
            break;
        case 30: case 31: case 100: case 102: case 110: case 111: case 112: case 113: case 116: case 118: case 119:
        case 120: case 121: case 131: case 134: case 136: case 201: case 800: case 900: case 901: case 902: case 903:
        case 904: case 905: case 910:
            OnFatalError(result);
            break;
        case 101:
            PlatformNotification(FatalNotificationText);
            OnFatalError(result);
            break;
        case 132:
            result.StatusCode = 132;
            OnFatalError(result);
            break;
        case 300: case 302: case 316: case 317: case 400:
            OnRecoverableError(result);
            break;
        case 135:
            ShowErrorThenDeliver(result, response, record);
            break;
        default:
            HideConnectingIndicator(() => Invoke(record, result, response));
            break;
        }
    }

    void Deliver<T>(CommResult result, T value, OperationRecord<T> record)
    {
        if (record.CloseIndicatorFirst)
            HideConnectingIndicator(() => Invoke(record, result, value));
        else
            Invoke(record, result, value);
    }

    // Plain delivery: every code reaches the caller.
    void DeliverPlain<T>(CommResult result, T value, OperationRecord<T> record)
    {
        Deliver(result, value, record);
    }

    static void Invoke<T>(OperationRecord<T> record, CommResult result, T value)
    {
        if (record.Callback != null)
            record.Callback(result, value);
    }
}
