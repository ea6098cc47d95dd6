using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using VexilEngine;

// The game's one offer-wall component, on the object "OfferWall" that the native bridge addresses and that lives
// across scene loads: connects the service, reports the tracking identifier, shows and hides the banner and the
// new-reward label, opens the offer wall and answers the bridge's messages.
public class OfferWallHandler : MonoBehaviour
{
    public const int BannerKind = 12;
    public const int OfferOrientation = 4;
    public const float RestoreDelay = 0.1f;

    public string guid;
    public bool isConnected;
    public bool isBannerRequested;
    public bool isResumePending;

    public static string AppId = GameSettings.Get("VEXIL_OFFERWALL_APP_ID", "vexil-offerwall-app0");
    public static string AppKey = GameSettings.Get("VEXIL_OFFERWALL_APP_KEY", "vexil-offerwall-key0");
    public static string ActionId = GameSettings.Get("VEXIL_OFFERWALL_ACTION", "vexil-offerwall-act00");
    public static bool DebugMode;

    // The handler on the object named "OfferWall"; null when there is no such object (the title then skips its
    // offer-wall calls).
    public static OfferWallHandler GetInstance()
    {
        var handler = (OfferWallHandler)FindObjectOfType(typeof(OfferWallHandler));
        return handler != null && handler.gameObject.name == TitleNames.OfferWall ? handler : null;
    }

    // The service's result code of a received number: 0 to 8 as they are, anything else 5 (also without a service).
    public static int ToResult(int code)
    {
        if (OfferWallApi.Impl == null)
            return 5;
        return code >= 0 && code <= 8 ? code : 5;
    }

    protected void Awake() { DontDestroyOnLoad(transform.gameObject); }

    protected void Start()
    {
        OfferWallApi.SetDebugMode(DebugMode);
        Connect();
    }

    static void Connect() { OfferWallApi.Connect2(AppId, AppKey, ActionId); }

    protected void Update()
    {
        if (!isResumePending)
            return;
        ResendGuid();
        isResumePending = false;
    }

    protected void OnApplicationPause(bool paused)
    {
        if (paused)
        {
            OfferWallApi.CloseBanner();
            OfferWallApi.Background();
            return;
        }
        OfferWallApi.Resume();
        Connect();
        isResumePending = true;
    }

    protected void OnApplicationQuit() { OfferWallApi.Background(); }

    public bool IsOfferAvailable() { return isConnected && OfferWallApi.GetOfferFlag(); }

    public void ShowBanner()
    {
        isBannerRequested = true;
        ShowBannerIfReady();
        if (OfferWallApi.GetNewRewardNum() > 0)
        {
            Vector2 label = OfferWallApi.GetBannerSize();
            OfferWallApi.ShowNewRewardLabel(0, Screen.height - label.y);
        }
    }

    public void HideBanner()
    {
        isBannerRequested = false;
        OfferWallApi.CloseBanner();
    }

    public void SetGuid(string value)
    {
        guid = value;
        OfferWallApi.SetGUID(value);
    }

    public void ShowOffer(string value) { OfferWallApi.Offer(value, OfferOrientation); }

    void ResendGuid()
    {
        if (!string.IsNullOrEmpty(guid))
            SetGuid(guid);
    }

    void ShowBannerIfReady()
    {
        if (!isBannerRequested || !isConnected)
            return;
        Vector2 size = OfferWallApi.GetBannerSizeForType(BannerKind);
        OfferWallApi.ShowBanner(BannerKind, (Screen.width - size.x) / 2, Screen.height - size.y);
    }

    void OnConnected()
    {
        isConnected = true;
        OfferWallApi.SetBannerEffect(0);
        OfferWallApi.SetNewRewardLabelEffect(0);
        ShowBannerIfReady();
        OfferWallApi.Commit(ActionId);
    }

    // The result code of a bridge message, or -1 when the text is not a JSON object; a missing or non-numeric
    // "result" is a parse failure that the receiver stops on.
    static int ResultOf(string text)
    {
        var members = OfferWallJson.Deserialize(text) as Dictionary<string, object>;
        if (members == null)
            return -1;
        object value;
        if (!members.TryGetValue("result", out value) || value == null)
            throw new FormatException("the offer-wall message has no result");
        return ToResult(int.Parse(Convert.ToString(value, CultureInfo.InvariantCulture), NumberStyles.Integer,
                                  CultureInfo.InvariantCulture));
    }

    static int SafeResultOf(string text)
    {
        try
        {
            return ResultOf(text);
        }
        catch (Exception e)
        {
            Debug.Log("OfferWall: " + e.Message);
            return -1;
        }
    }

    // Bridge messages.
    public void OnConnect(string text)
    {
        if (SafeResultOf(text) == 4)
            OnConnected();
    }

    public void OnBannerView(string text)
    {
        int code = SafeResultOf(text);
        if ((code == 1 || code == 3 || code == 5) && !isBannerRequested)
            OfferWallApi.CloseBanner();
    }

    public void OnCommit(string text) { SafeResultOf(text); }
    public void OnGetPoint(string text) { SafeResultOf(text); }
    public void OnUsedPoint(string text) { SafeResultOf(text); }
    public void OnReview(string text) { SafeResultOf(text); }
    public void OnOffer(string text) { SafeResultOf(text); }
    public void OnShop(string text) { SafeResultOf(text); }
    public void OnGUID(string text) { SafeResultOf(text); }
    public void OnDelete(string text) { SafeResultOf(text); }
    public void OnRewardView(string text) { SafeResultOf(text); }
    public void OnGoodsList(string text) { SafeResultOf(text); }

    public void OfferWallBannerWallViewControllerDidFnish(string text) { StartRestore(text); }
    public void OfferWallOfferViewControllerDidDisappear(string text) { StartRestore(text); }

    void StartRestore(string text)
    {
        int orientation;
        if (!int.TryParse(text, NumberStyles.Integer, CultureInfo.InvariantCulture, out orientation))
        {
            Debug.Log("OfferWall: the orientation " + text + " is not a number");
            return;
        }
        StartCoroutine("RestoreOrientation", orientation);
    }

    // The engine orientation of a status-bar orientation, 0 for one that leaves it unchanged.
    public static int EngineOrientation(int statusBar)
    {
        switch (statusBar)
        {
        case 0: return 1;
        case 1: return 2;
        case 2: return 3;
        case 3: return 4;
        default: return 0;
        }
    }

    IEnumerator RestoreOrientation(int statusBar)
    {
        int orientation = EngineOrientation(statusBar);
        if (orientation != 0)
            Screen.orientation = (ScreenOrientation)orientation;
        yield return new WaitForSeconds(RestoreDelay);
        Screen.orientation = (ScreenOrientation)5;
    }
}
