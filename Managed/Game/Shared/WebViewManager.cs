using System;
using VexilEngine;

// Opens one in-app web page at a time over the game, inside margins given in the 960 x 640 reference layout.
public class WebViewManager : MonoBehaviour
{
    const string kObjectName = "WebView";
    const string kCloseMessage = "close";
    const string kNoticeAddress = "vexil:notice";

    public WebViewObject WebView;

    public bool Open(string url) { return Open(url, null); }
    public bool Open(string url, Action<string> callback) { return Open(url, callback, 30, 52, 30, 70); }

    public bool Open(string url, Action<string> callback, int left, int top, int right, int bottom)
    {
        if (WebView != null)
            return false;
        var holder = new GameObject(kObjectName);
        WebView = holder.AddComponent<WebViewObject>();
        holder.transform.parent = transform;
        WebView.Init(message => {
            if (message == kCloseMessage)
                Close();
        }, address => {
            if (callback != null)
                callback(address);
        });
        int[] m = ComputeMargins(left, top, right, bottom);
        WebView.LoadURL(url);
        WebView.SetMargins(m[0], m[1], m[2], m[3]);
        WebView.SetVisibility(true);
        WebView.SetNoticeURL(kNoticeAddress);
        return true;
    }

    public bool Close()
    {
        if (WebView == null)
            return false;
        Destroy(WebView.gameObject);
        WebView = null;
        return true;
    }

    public bool HideView()
    {
        if (WebView == null)
            return false;
        WebView.SetVisibility(false);
        return true;
    }

    public bool ShowView()
    {
        if (WebView == null)
            return false;
        WebView.SetVisibility(true);
        return true;
    }

    public static int[] ComputeMargins(int left, int top, int right, int bottom)
    {
        return ComputeMargins(left, top, right, bottom, Screen.width, Screen.height);
    }

    public static int[] ComputeMargins(int left, int top, int right, int bottom, float w, float h)
    {
        float r = h / w;
        float q = 640f / 960f;
        int ox = 0, oy = 0;
        if (q >= r)
            ox = (int)((w - h / q) / 2);
        else
            oy = (int)((h - w * q) / 2);
        return new[] {
            (int)(left * (w - 2 * ox) / 960 + ox), (int)(top * (h - 2 * oy) / 640 + oy),
            (int)(right * (w - 2 * ox) / 960 + ox), (int)(bottom * (h - 2 * oy) / 640 + oy),
        };
    }
}
