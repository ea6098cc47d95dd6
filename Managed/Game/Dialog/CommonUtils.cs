using System;
using System.Globalization;
using VexilEngine;

// Small shared flows of the scenes: the item-box overflow notice, the recovery gauge and the filtered text input.
public static class CommonUtils
{
    public const int OverflowItemType = 51;
    public const string HeldPlaceholder = "{held}";
    public const string StoredPlaceholder = "{stored}";
    // Heading and body keys of the three overflow cases: both, only the held items, only the stored items.
    public static readonly string[,] OverflowKeys = {
        { "ITEM_OVER_BOTH_TITLE", "ITEM_OVER_BOTH_BODY" },
        { "ITEM_OVER_HELD_TITLE", "ITEM_OVER_HELD_BODY" },
        { "ITEM_OVER_STORED_TITLE", "ITEM_OVER_STORED_BODY" },
    };
    // The two line-break sequences a single-line input loses.
    public static readonly string[] LineBreaks = { "\r\n", "\n" };

    // Opens the platform's text input with the given filter as its result callback.
    public static Action<Action<string>> TextInputOpener = filter => Debug.Log("no text input on this platform");

    // Opens the overflow notice when the item box holds more than its limits allow; true when it opened.
    public static bool CheckItemCapacity(Action onChoice4, Action onChoice5, Action onChoice6, Action onCancel)
    {
        int typeCount = GlobalItem.GetItemsOfType(OverflowItemType).Count;
        int limit = GlobalItem.GetItemCapacity();
        int excessHeld = typeCount - GlobalItem.GetHeldItemCount();
        int excessStored = limit - typeCount - GlobalItem.GetStoredItemCount();
        ToggleNoticeDialogParam param = BuildCapacityNotice(excessHeld, excessStored);
        if (param == null)
            return false;
        param.onChoice4 = onChoice4;
        param.onChoice5 = onChoice5;
        param.onChoice6 = onChoice6;
        param.onCancel = onCancel;
        if (Scene.Dialog != null)
            Scene.Dialog.Open(param);
        return true;
    }

    // The notice for the two excesses, or null when neither is positive.
    public static ToggleNoticeDialogParam BuildCapacityNotice(int excessHeld, int excessStored)
    {
        if (excessHeld <= 0 && excessStored <= 0)
            return null;
        int pair = excessHeld > 0 && excessStored > 0 ? 0 : excessHeld > 0 ? 1 : 2;
        string body = ContentsDatabase.GetText(OverflowKeys[pair, 1])
                          .Replace(HeldPlaceholder, excessHeld.ToString(CultureInfo.InvariantCulture))
                          .Replace(StoredPlaceholder, excessStored.ToString(CultureInfo.InvariantCulture));
        return new ToggleNoticeDialogParam {
            overlayAlpha = 0.5f, message = ContentsDatabase.GetText(OverflowKeys[pair, 0]), detail = body,
            flag = excessHeld > 0,
        };
    }

    // Lays out the missing share of the recovery gauge for the player's regenerating resource.
    public static void LayoutRecoveryGauge(GameObject owner, GameObject gauge, float x, float y, float z, float width,
                                           float height, float depth)
    {
        GameObject part = gauge != null ? gauge : owner;
        GlobalPlayer player = GameRoot.Player;
        if (part == null || player == null)
            return;
        Vector3 position, scale;
        GaugeLayout(player.GetRecoveredCountA(), player.ClassRecordEx.CapacityA, x, y, z, width, height, depth,
                    out position, out scale);
        part.transform.localPosition = position;
        part.transform.localScale = scale;
    }

    // Count 0: the whole bar is missing; between: the missing share sits at the right end; at max: nothing.
    public static void GaugeLayout(int count, int max, float x, float y, float z, float width, float height,
                                   float depth, out Vector3 position, out Vector3 scale)
    {
        position = new Vector3(x, y, z);
        if (count <= 0)
        {
            scale = new Vector3(width, height, depth);
            return;
        }
        if (count >= max)
        {
            scale = Vector3.zero;
            return;
        }
        float missing = width * (max - count) / max;
        scale = new Vector3(missing, height, depth);
        position = new Vector3(x + (width - missing) / 2, y, z);
    }

    // Opens the platform's text input; what the user enters reaches the callback filtered.
    public static void OpenTextInput(Action<string> callback, bool multiLine, int maxLength)
    {
        if (TextInputOpener != null)
            TextInputOpener(text => {
                if (callback != null)
                    callback(FilterText(text, multiLine, maxLength));
            });
    }

    // Line breaks removed unless multi-line; cut to the maximum length when it is above 0.
    public static string FilterText(string text, bool multiLine, int maxLength)
    {
        if (text == null)
            text = "";
        if (!multiLine)
        {
            foreach (string lineBreak in LineBreaks)
                text = text.Replace(lineBreak, "");
        }
        if (maxLength > 0)
        {
            if (text.Length < maxLength)
                maxLength = text.Length;
            text = text.Substring(0, maxLength);
        }
        return text;
    }

    // The desktop handler of the platform dispatch: on the desktop platforms (Windows player and editor) the two
    // platform calls go to a class of this name, made on first use; without one they do nothing.
    public const string DesktopHandlerType = "DesktopPlatformHandler";
    public interface IPlatformHandler
    {
        object CallA(object argument);
        void CallB(object argument);
    }

    static IPlatformHandler s_DesktopHandler;
    static bool s_DesktopHandlerMade;

    // The running platform's code (tests set their own) and the two operations of the platform binding that the
    // phone platforms forward to: the byte count of a text (answering a value) and the clipboard copy.
    internal static Func<int> PlatformCode = () => (int)Application.platform;
    internal static Func<object, object> BindingCallA = argument => PlatformBinding.Instance.GetByteCount(argument as string);
    internal static Action<object> BindingCallB = argument => PlatformBinding.Instance.CopyClipboard(argument as string);
    internal static string DesktopHandlerName = DesktopHandlerType;

    static IPlatformHandler DesktopHandler()
    {
        if (!s_DesktopHandlerMade)
        {
            s_DesktopHandlerMade = true;
            Type type = Type.GetType(DesktopHandlerName, false);
            if (type != null && typeof(IPlatformHandler).IsAssignableFrom(type) && !type.IsAbstract)
                s_DesktopHandler = (IPlatformHandler)Activator.CreateInstance(type);
        }
        return s_DesktopHandler;
    }

    // Forgets the desktop handler, so that the next call makes it again (tests).
    internal static void ResetDesktopHandler()
    {
        s_DesktopHandler = null;
        s_DesktopHandlerMade = false;
    }

    static bool IsDesktop(int platform)
    {
        return platform == (int)RuntimePlatform.WindowsPlayer || platform == (int)RuntimePlatform.WindowsEditor;
    }

    static bool IsPhone(int platform)
    {
        return platform == (int)RuntimePlatform.IPhonePlayer || platform == (int)RuntimePlatform.Android;
    }

    // The first platform call: its answer, or null on a platform that has none.
    public static object CallPlatformA(object argument)
    {
        int platform = PlatformCode();
        if (IsDesktop(platform))
        {
            IPlatformHandler handler = DesktopHandler();
            return handler != null ? handler.CallA(argument) : null;
        }
        return IsPhone(platform) ? BindingCallA(argument) : null;
    }

    // The second platform call; nothing on a platform that has none.
    public static void CallPlatformB(object argument)
    {
        int platform = PlatformCode();
        if (IsDesktop(platform))
        {
            IPlatformHandler handler = DesktopHandler();
            if (handler != null)
                handler.CallB(argument);
        }
        else if (IsPhone(platform))
        {
            BindingCallB(argument);
        }
    }

    // The first platform call with its answer handed to the completion.
    public static void CallPlatformAsync(object argument, Action<object> completion)
    {
        object answer = CallPlatformA(argument);
        if (completion != null)
            completion(answer);
    }
}

