using VexilEngine;

// Opens the in-app web view on an address when it starts and closes it when the page sends the close message or
// when the probe goes away.
public class WebViewProbe : MonoBehaviour
{
    public const string ViewObjectName = "WebViewProbeView";
    public const string CloseMessage = "close";

    public string address;
    public WebViewObject webView;

    protected void Start() { Open(); }
    protected void OnDestroy() { Close(); }

    public void Open()
    {
        if (webView != null)
            return;
        var go = new GameObject(ViewObjectName);
        webView = go.AddComponent<WebViewObject>();
        go.transform.parent = transform;
        webView.Init(OnPageMessage);
        webView.LoadURL(address);
        webView.SetMargins(10, 10, 10, 200);
        webView.SetVisibility(true);
    }

    public void OnPageMessage(string text)
    {
        if (text == CloseMessage)
            Close();
    }

    public void Close()
    {
        if (webView != null)
            Destroy(webView.gameObject);
        webView = null;
    }
}
