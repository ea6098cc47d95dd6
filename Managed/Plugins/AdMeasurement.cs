using System.Runtime.InteropServices;
using VexilEngine;

// The ad-measurement SDK's managed layer: each call carries both application identifiers and reaches the native
// plug-in only on iOS (with the iOS identifier) or on Android (with the Android identifier); elsewhere it does
// nothing.
public static class AdMeasurement
{
    [DllImport("__Internal")]
    static extern void _setConfig(string mode, int flag);

    [DllImport("__Internal")]
    static extern void _track(string applicationId, string link);

    [DllImport("__Internal")]
    static extern void _event(string applicationId, string eventName);

    [DllImport("__Internal")]
    static extern void _eventWithMemberId(string applicationId, string eventName, string memberId);

    // The application identifier for the running platform, or null where the SDK does not run.
    static string IdFor(string iosId, string androidId)
    {
        RuntimePlatform platform = Application.platform;
        if (platform == RuntimePlatform.IPhonePlayer)
            return iosId;
        if (platform == RuntimePlatform.Android)
            return androidId;
        return null;
    }

    static bool OnDevice()
    {
        RuntimePlatform platform = Application.platform;
        return platform == RuntimePlatform.IPhonePlayer || platform == RuntimePlatform.Android;
    }

    public static void SetConfig(string mode, bool flag)
    {
        if (OnDevice())
            _setConfig(mode, flag ? 1 : 0);
    }

    public static void Track(string iosId, string androidId, string link)
    {
        string id = IdFor(iosId, androidId);
        if (id != null)
            _track(id, link);
    }

    public static void Event(string iosId, string androidId, string eventName)
    {
        string id = IdFor(iosId, androidId);
        if (id != null)
            _event(id, eventName);
    }

    public static void EventWithMemberId(string iosId, string androidId, string eventName, string memberId)
    {
        string id = IdFor(iosId, androidId);
        if (id != null)
            _eventWithMemberId(id, eventName, memberId);
    }
}
