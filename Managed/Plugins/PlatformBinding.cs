using System;
using System.Runtime.InteropServices;
using VexilEngine;

// The game's one facade for the device services the engine does not offer. Every call goes to the platform
// binding, made (and initialised) on the first use of the facade.
public class PlatformBinding
{
    public static readonly PlatformBinding Instance = new PlatformBinding();

    static PlatformBindingBase s_Binding;

    PlatformBinding()
    {
        s_Binding = new PlatformBindingIOS();
        s_Binding.Initialize();
    }

    public void StartTitle()
    {
        if (s_Binding != null)
            s_Binding.StartTitle();
    }

    public void NotifyToCAR(int a, long b)
    {
        if (s_Binding != null)
            s_Binding.NotifyToCAR(a, b);
    }

    public int GetByteCount(string text)
    {
        return s_Binding != null ? s_Binding.GetByteCount(text) : 0;
    }

    public void CopyClipboard(string text)
    {
        if (s_Binding != null)
            s_Binding.CopyClipboard(text);
    }

    public void GetClipboard(Action<string> callback)
    {
        if (s_Binding != null)
            s_Binding.GetClipboard(callback);
    }

    public string GetDeviceID()
    {
        return s_Binding != null ? s_Binding.GetDeviceID() : null;
    }

    public string GetKeyChain(string key)
    {
        return s_Binding != null ? s_Binding.GetKeyChain(key) : null;
    }

    public void SetKeyChain(string key, string value)
    {
        if (s_Binding != null)
            s_Binding.SetKeyChain(key, value);
    }
}

public abstract class PlatformBindingBase
{
    public abstract void Initialize();
    public abstract void StartTitle();
    public abstract void NotifyToCAR(int a, long b);
    public abstract int GetByteCount(string text);
    public abstract void CopyClipboard(string text);
    public abstract void GetClipboard(Action<string> callback);
    public abstract string GetDeviceID();
    public abstract string GetKeyChain(string key);
    public abstract void SetKeyChain(string key, string value);
}

public class PlatformBindingIOS : PlatformBindingBase
{
    public override void Initialize() { BindingiOS.KrelInitialize_(); }

    public override void StartTitle() { BindingiOS.StartTitle_(); }

    public override void NotifyToCAR(int a, long b)
    {
        BindingiOS.NotifyToCAR_(a.ToString(System.Globalization.CultureInfo.InvariantCulture),
                                b.ToString(System.Globalization.CultureInfo.InvariantCulture));
    }

    public override int GetByteCount(string text) { return BindingiOS.GetByteCount_(text); }

    public override void CopyClipboard(string text) { BindingiOS.CopyClipboard_(text); }

    public override void GetClipboard(Action<string> callback)
    {
        PlatformBindingReceiver.Instance.PendingClipboardCallback = callback;
        BindingiOS.GetClipboard_();
    }

    public override string GetDeviceID() { return BindingiOS.TakeText(BindingiOS.GetDeviceID_()); }

    public override string GetKeyChain(string key) { return BindingiOS.TakeText(BindingiOS.GetKeyChain_(key)); }

    public override void SetKeyChain(string key, string value) { BindingiOS.SetKeyChain_(key, value); }
}

// The game plug-in's native entry points. Texts go down as zero-terminated UTF-8; a returned text is a C buffer that
// is copied and freed here.
public static class BindingiOS
{
    [DllImport("__Internal")] public static extern void KrelInitialize_();
    [DllImport("__Internal")] public static extern void StartTitle_();
    [DllImport("__Internal")] public static extern void NotifyToCAR_(string a,
                                                                     string b);
    [DllImport("__Internal")] public static extern int GetByteCount_(string text);
    [DllImport("__Internal")] public static extern void CopyClipboard_(string text);
    [DllImport("__Internal")] public static extern void GetClipboard_();
    [DllImport("__Internal")] public static extern IntPtr GetDeviceID_();
    [DllImport("__Internal")] public static extern IntPtr GetKeyChain_(string key);
    [DllImport("__Internal")] public static extern void SetKeyChain_(string key,
                                                                     string value);
    [DllImport("__Internal")] static extern void free(IntPtr pointer);

    // The UTF-8 text of a native buffer, which is then freed; null for a null buffer.
    public static string TakeText(IntPtr buffer)
    {
        if (buffer == IntPtr.Zero)
            return null;
        try
        {
            int length = 0;
            while (Marshal.ReadByte(buffer, length) != 0)
                ++length;
            byte[] bytes = new byte[length];
            Marshal.Copy(buffer, bytes, 0, length);
            return System.Text.Encoding.UTF8.GetString(bytes);
        }
        finally
        {
            free(buffer);
        }
    }
}

// A component base whose Instance is the first loaded component of its type; a second one destroys itself on waking.
public class SingletonBehaviour<T> : MonoBehaviour where T : MonoBehaviour
{
    static T s_Instance;

    public static T Instance
    {
        get
        {
            if (s_Instance == null)
                s_Instance = (T)VexilEngine.Object.FindObjectOfType(typeof(T));
            return s_Instance;
        }
    }

    protected virtual void Awake()
    {
        CheckInstance();
    }

    protected bool CheckInstance()
    {
        if (this == Instance)
            return true;
        VexilEngine.Object.Destroy(this);
        return false;
    }
}

// Receives the game plug-in's messages; must sit on the game object "World2D".
public class PlatformBindingReceiver : SingletonBehaviour<PlatformBindingReceiver>
{
    Action<string> m_ClipboardCallback;
    Action<bool, int> m_BatteryListener;

    static string s_LastBatteryText = "";
    static bool s_IsCharging;
    static int s_BatteryPercent;

    public static bool IsCharging { get { return s_IsCharging; } }
    public static int BatteryPercent { get { return s_BatteryPercent; } }

    internal Action<string> PendingClipboardCallback
    {
        get { return m_ClipboardCallback; }
        set { m_ClipboardCallback = value; }
    }

    public Action<bool, int> BatteryListener
    {
        get { return m_BatteryListener; }
        set
        {
            m_BatteryListener = value;
            if (!string.IsNullOrEmpty(s_LastBatteryText) && value != null)
                value(s_IsCharging, s_BatteryPercent);
        }
    }

    void GetClipboard(string text)
    {
        Action<string> callback = m_ClipboardCallback;
        if (callback == null)
            return;
        m_ClipboardCallback = null;
        callback(text);
    }

    void Battery(string text)
    {
        s_LastBatteryText = text ?? "";
        if (string.IsNullOrEmpty(text))
            return;
        string[] parts = text.Split(',');
        if (parts.Length != 2)
            return;
        int charging, percent;
        // A text whose parts are not numbers changes nothing.
        if (!int.TryParse(parts[0], System.Globalization.NumberStyles.Integer,
                          System.Globalization.CultureInfo.InvariantCulture, out charging) ||
            !int.TryParse(parts[1], System.Globalization.NumberStyles.Integer,
                          System.Globalization.CultureInfo.InvariantCulture, out percent))
            return;
        s_IsCharging = charging == 1;
        s_BatteryPercent = percent;
        if (m_BatteryListener != null)
            m_BatteryListener(s_IsCharging, s_BatteryPercent);
    }
}
