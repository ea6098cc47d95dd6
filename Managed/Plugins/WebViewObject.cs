using System;
using System.Runtime.InteropServices;
using VexilEngine;

// A web view laid over the engine's view. Pages of the game's allowed hosts report through the messages
// "CallFromJS" (an address of the scheme "vexil:") and "NoticeURL" (an address starting with the notice prefix).
public class WebViewObject : MonoBehaviour
{
    Action<string> m_Callback;
    Action<string> m_NoticeCallback;
    IntPtr m_WebView;

    [DllImport("__Internal")] static extern IntPtr _WebViewPlugin_Init(string gameObjectName);
    [DllImport("__Internal")] static extern void _WebViewPlugin_Destroy(IntPtr instance);
    [DllImport("__Internal")] static extern void _WebViewPlugin_SetFrame(IntPtr instance, int x, int y, int width, int height);
    [DllImport("__Internal")] static extern void _WebViewPlugin_SetMargins(IntPtr instance, int left, int top, int right, int bottom);
    [DllImport("__Internal")] static extern void _WebViewPlugin_SetVisibility(IntPtr instance, [MarshalAs(UnmanagedType.I1)] bool visibility);
    [DllImport("__Internal")] static extern void _WebViewPlugin_SetNoticeURL(IntPtr instance, string url);
    [DllImport("__Internal")] static extern void _WebViewPlugin_LoadURL(IntPtr instance, string url);
    [DllImport("__Internal")] static extern void _WebViewPlugin_EvaluateJS(IntPtr instance, string script);

    public void Init() { Init(null, null); }

    public void Init(Action<string> callback) { Init(callback, null); }

    public void Init(Action<string> callback, Action<string> noticeCallback)
    {
        m_Callback = callback;
        m_NoticeCallback = noticeCallback;
        m_WebView = _WebViewPlugin_Init(name);
    }

    void OnDestroy()
    {
        if (m_WebView == IntPtr.Zero)
            return;
        _WebViewPlugin_Destroy(m_WebView);
        m_WebView = IntPtr.Zero;
    }

    public void SetFrame(float x, float y, float width, float height)
    {
        if (m_WebView != IntPtr.Zero)
            _WebViewPlugin_SetFrame(m_WebView, (int)x, (int)y, (int)width, (int)height);
    }

    public void SetMargins(int left, int top, int right, int bottom)
    {
        if (m_WebView != IntPtr.Zero)
            _WebViewPlugin_SetMargins(m_WebView, left, top, right, bottom);
    }

    public void SetVisibility(bool visibility)
    {
        if (m_WebView != IntPtr.Zero)
            _WebViewPlugin_SetVisibility(m_WebView, visibility);
    }

    public void SetNoticeURL(string url)
    {
        if (m_WebView != IntPtr.Zero)
            _WebViewPlugin_SetNoticeURL(m_WebView, url);
    }

    public void LoadURL(string url)
    {
        if (m_WebView != IntPtr.Zero)
            _WebViewPlugin_LoadURL(m_WebView, url);
    }

    public void EvaluateJS(string script)
    {
        if (m_WebView != IntPtr.Zero)
            _WebViewPlugin_EvaluateJS(m_WebView, script);
    }

    public void CallFromJS(string message)
    {
        if (m_Callback != null)
            m_Callback(message);
    }

    public void NoticeURL(string url)
    {
        if (m_NoticeCallback != null)
            m_NoticeCallback(url);
    }
}
