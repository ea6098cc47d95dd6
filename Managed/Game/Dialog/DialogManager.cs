using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using VexilEngine;

// The scene's modal dialogs. The exact class of the parameter object picks the kind; its window is instantiated
// under the UI root, the screen behind it darkens, the opening motion plays and the window's button events come
// back through HandleEvent to the callbacks in the parameters. A second channel (sub dialog) shows two small kinds
// on top of everything, web view included. Requests during a transition are dropped, never queued.
public partial class DialogManager : MonoBehaviour
{
    // ---- names of the UI assets ----
    public const string DialogLayer1 = "Dialog";
    public const string DialogLayer2 = "DialogFront";
    public const string DialogLayer3 = "DialogSub";
    public const string FrameName = "Frame";
    public const string FrameNameAlt = "Window";
    public const string TitleChild = "Title";
    public const string MessageChild = "Message";
    public const string DetailChild = "Detail";
    public const string ExtraLineHolder = "ExtraLine";
    public const string ExtraLineText = "Text";
    public const string PartA = "PartA";
    public const string PartB = "PartB";
    public const string ValueChild = "Value";
    public const string CheckedChildA = "CheckA";
    public const string CheckedChildB = "CheckB";
    public const string PagePart = "Page";
    public const string StepPartA = "StepA";
    public const string StepPartB = "StepB";
    // The notice window's parts that follow its line count: the two frame meshes, the two parts below them, eight
    // parts placed from their own height and the edge part.
    public static readonly string[] NoticeFrameParts = { "FrameUpper", "FrameLower" };
    public static readonly string[] NoticeLowerParts = { "LowerA", "LowerB" };
    public static readonly string[] NoticeAnchoredParts = {
        "Anchor1", "Anchor2", "Anchor3", "Anchor4", "Anchor5", "Anchor6", "Anchor7", "Anchor8",
    };
    public const string NoticeEdgePart = "AnchorEdge";

    // Scene events posted by the windows and the manager.
    public const string OpenedEvent = "DialogOpened";
    public const string ClosedEvent = "DialogClosed";
    public const string ItemButtonPrefix = "DialogItem";
    public const string ItemButtonInfix = "Button";

    // ---- state ----
    public GameObject currentWindow;
    public GameObject layerWindow;
    public DialogParam currentParam;
    public GameObject subWindow;
    public readonly Stack<object> stateStack = new Stack<object>();
    public bool ready;
    public int savedTouchMask;
    public int dialogLayerMask;
    public bool subReady;
    public bool subShown;
    public int savedSubTouchMask;
    public int subLayerMask;
    public bool overlayShown;
    public float overlayAlpha;
    public bool sceneOverlayOn;
    public int overlayPage;

    // The scene's system dialog (its error notice and quit question), kept apart from the two channels.
    public bool isShowing;
    public object openParameter;

    // Loads and instantiates a window or content prefab by its resource path; null when there is none.
    public static Func<string, GameObject> WindowLoader = LoadPrefab;
    // Writes a text into a named text child of a window: its text mesh.
    public static Action<GameObject, string> TextWriter = WriteTextMesh;
    // Told once per parameter class the manager has no dialog for (and per prefab path that does not load).
    public static Action<string> Reporter = text => Debug.LogError(text);
    static readonly HashSet<string> s_Reported = new HashSet<string>();

    static Action s_NoCallback;

    public DialogManager()
    {
        dialogLayerMask = LayerBit(DialogLayer1) + LayerBit(DialogLayer2) + LayerBit(DialogLayer3);
        subLayerMask = LayerBit(DialogLayer3);
    }

    static int LayerBit(string name)
    {
        int layer = LayerMask.NameToLayer(name);
        return layer >= 0 && layer < 32 ? 1 << layer : 0;
    }

    static GameObject LoadPrefab(string path)
    {
        var original = Resources.Load(path) as GameObject;
        return original != null ? (GameObject)Instantiate(original) : null;
    }

    // The engine's start-up message: both channels become ready.
    protected void Start() { ResetReady(); }

    public void ResetReady()
    {
        ready = true;
        subReady = true;
    }

    public bool IsReady() { return ready; }
    public DialogParam GetCurrentParam() { return currentParam; }

    static void ReportOnce(string text)
    {
        lock (s_Reported)
        {
            if (!s_Reported.Add(text))
                return;
        }
        if (Reporter != null)
            Reporter(text);
    }

    static Action NoCallback
    {
        get {
            if (s_NoCallback == null)
                s_NoCallback = () => { };
            return s_NoCallback;
        }
    }

    static TouchDispatcher Touch { get { return Scene.TouchDispatcher; } }

    static int PrimaryMask
    {
        get { return Touch != null ? Touch.layerMask : 0; }
        set {
            if (Touch != null)
                Touch.layerMask = value;
        }
    }

    // ---- the main channel ----

    public void Open(DialogParam param)
    {
        if (!ready || param == null)
            return;
        DialogKind kind = DialogKind.For(param.GetType());
        if (kind == null || kind.sub)
        {
            // Nothing to show: say so once and end as if the dialog had closed, so that no caller waits.
            ReportOnce("no dialog for " + param.GetType().Name);
            if (param.onClosed != null)
                param.onClosed();
            return;
        }
        ready = false;
        savedTouchMask = PrimaryMask;
        PrimaryMask = 0;
        if (GameRoot.Audio != null)
            GameRoot.Audio.PlaySeCue5();
        currentParam = param;
        overlayShown = !param.noOverlay && !kind.noOverlay;
        if (kind.synchronous)
            OpenFullScreen(kind, param);
        else
            StartCoroutine(OpenWindow(kind, param));
        if (overlayShown)
        {
            overlayAlpha = param.overlayAlpha;
            FadeManager fade = GameRoot.Fade;
            if (fade != null)
            {
                fade.SetEntryPosition(3, 0, 0, 0);
                fade.FitEntryToScreen(3, true);
                fade.StartFadeRgbaAt(3, 0, 0, 0, overlayAlpha, 0.2, Typedefine.timer.zero, NoCallback, null);
            }
        }
    }

    IEnumerator OpenWindow(DialogKind kind, DialogParam param)
    {
        GameObject window = BuildWindow(kind, param);
        if (window == null)
        {
            EndFailedOpen(param);
            yield break;
        }
        if (kind.layer)
            layerWindow = window;
        else
            currentWindow = window;
        GameObject frame = GetDialogRoot(window);
        // A window's animator makes its motions from its entries when it starts, on the next frame: the opening
        // motion waits for them.
        if (MotionsPending(frame) || MotionsPending(window))
            yield return null;
        MotionAnimator motion = MotionOf(frame, window);
        if (motion != null)
        {
            motion.PlayOnly(0);
            motion.ApplyBlend();
            while (!motion.IsFinished(0))
                yield return null;
        }
        if (kind.afterOpening != null)
            kind.afterOpening(this, param, frame);
        PrimaryMask = dialogLayerMask;
        ready = true;
        Scene.PostEvent(OpenedEvent, null, true);
    }

    // Full-screen kinds: built at once, shown behind a fade, touchable and opened at once.
    void OpenFullScreen(DialogKind kind, DialogParam param)
    {
        GameObject window = BuildWindow(kind, param);
        if (window == null)
        {
            EndFailedOpen(param);
            return;
        }
        currentWindow = window;
        window.SetActive(false);
        FadeManager fade = GameRoot.Fade;
        if (fade != null)
        {
            fade.StartFadeRgbaAt(0, 0, 0, 0, 1, 0.2, Typedefine.timer.zero, () => {
                if (currentWindow != null)
                    currentWindow.SetActive(true);
                fade.StartFadeAt(0, new Color(0, 0, 0, 1), 0.5, Typedefine.timer.zero, null, null);
            }, null);
        }
        else
        {
            window.SetActive(true);
        }
        PrimaryMask = dialogLayerMask;
        ready = true;
        Scene.PostEvent(OpenedEvent, null, true);
    }

    // A window whose prefab does not load: reported once, the channel ready again and the close callback run.
    void EndFailedOpen(DialogParam param)
    {
        PrimaryMask = savedTouchMask;
        ready = true;
        if (overlayShown && GameRoot.Fade != null)
            GameRoot.Fade.StartFadeAt(3, new Color(0, 0, 0, overlayAlpha), 0.2, Typedefine.timer.zero, NoCallback, null);
        overlayShown = false;
        if (param.onClosed != null)
            param.onClosed();
    }

    // Steps 1 to 4 of every opening: the window under the UI root, its texts and parts, its content element.
    GameObject BuildWindow(DialogKind kind, DialogParam param)
    {
        GameObject window = WindowLoader != null ? WindowLoader(kind.prefab) : null;
        if (window == null)
        {
            ReportOnce("dialog window not found: " + kind.prefab);
            return null;
        }
        GameObject parent = UiRoot();
        if (parent != null)
            window.transform.parent = parent.transform;
        window.transform.localPosition = kind.position;
        window.transform.localScale = Vector3.one;
        GameObject frame = GetDialogRoot(window);
        if (kind.fill != null)
            kind.fill(this, param, frame);
        if (kind.content)
        {
            GameObject content = CreateContent(param);
            if (content != null)
            {
                content.transform.parent = frame.transform;
                content.transform.localPosition = Vector3.zero;
                content.transform.localScale = Vector3.one;
                if (kind.extraLine && param.contentKind == 8 && param.contentTexts != null &&
                    param.contentTexts.Length == 1)
                {
                    GameObject holder = Child(content, ExtraLineHolder);
                    GameObject text = holder != null ? Child(Child(holder, ExtraLineText), ExtraLineText) : null;
                    if (text != null)
                        TextWriter(text, param.contentTexts[0]);
                }
            }
        }
        return window;
    }

    GameObject UiRoot()
    {
        Scene scene = Scene.Current;
        if (scene != null && scene.uiRoot != null)
            return scene.uiRoot;
        return gameObject;
    }

    static bool MotionsPending(GameObject holder)
    {
        MotionAnimator animator = holder != null ? holder.GetComponent<MotionAnimator>() : null;
        return animator != null && animator.motions.Count == 0 && animator.entries != null &&
               animator.entries.Length > 0;
    }

    static MotionAnimator MotionOf(GameObject frame, GameObject window)
    {
        MotionAnimator motion = frame != null ? frame.GetComponent<MotionAnimator>() : null;
        if (motion == null && window != null)
            motion = window.GetComponent<MotionAnimator>();
        return motion != null && motion.motions.Count > 0 ? motion : null;
    }

    public void Close() { Close(true); }
    public void CloseQuiet() { Close(false); }

    void Close(bool postEvent)
    {
        if (!ready)
            return;
        ready = false;
        PrimaryMask = 0;
        if (overlayShown && GameRoot.Fade != null)
            GameRoot.Fade.StartFadeAt(3, new Color(0, 0, 0, overlayAlpha), 0.2, Typedefine.timer.zero, NoCallback, null);
        if (GameRoot.Audio != null)
            GameRoot.Audio.PlaySeCue6();
        StartCoroutine(CloseWindow(postEvent));
    }

    IEnumerator CloseWindow(bool postEvent)
    {
        GameObject window = currentWindow;
        GameObject frame = GetDialogRoot(window);
        MotionAnimator motion = MotionOf(frame, window);
        if (motion != null)
        {
            motion.PlayOnly(1);
            motion.ApplyBlend();
            while (!motion.IsFinished(1))
                yield return null;
        }
        PrimaryMask = savedTouchMask;
        ready = true;
        if (postEvent)
        {
            if (currentParam is NoticeValueDialogParam)
                Scene.PostEvent(ClosedEvent, SelectedValue(frame), true);
            else
                Scene.PostEvent(ClosedEvent, null, true);
        }
        if (window != null)
            Destroy(window);
        if (currentWindow == window)
            currentWindow = null;
    }

    // The value chosen in a value notice: the first int of the component on the value child.
    static object SelectedValue(GameObject frame)
    {
        GameObject child = Child(frame, ValueChild);
        var value = child != null ? child.GetComponent<DialogValue>() : null;
        return value != null ? value.value : 0;
    }

    // ---- the layer window of the paged layer kind ----

    public void CloseLayer(bool switchOverlayOff) { StartCoroutine(CloseLayerWindow(switchOverlayOff)); }

    IEnumerator CloseLayerWindow(bool switchOverlayOff)
    {
        GameObject window = layerWindow;
        if (window != null)
        {
            MotionAnimator motion = MotionOf(GetDialogRoot(window), window);
            if (motion != null)
            {
                motion.PlayOnly(1);
                motion.ApplyBlend();
                while (!motion.IsFinished(1))
                    yield return null;
            }
            PrimaryMask = savedTouchMask;
            ready = true;
            Destroy(window);
            layerWindow = null;
        }
        if (switchOverlayOff)
            GameRoot.SetOverlayActive(false);
    }

    // ---- messages to the window's components ----

    public const string PagerChild = "Pager";
    public const string RefreshMessage = "Refresh";
    public const string CheckedHolder = "Checks";
    public const string CheckedMessageA = "ApplyFirst";
    public const string CheckedMessageB = "ApplySecond";

    // Asks the pager of the layer window (or of a paged dialog's window) to build its content again.
    public bool InstantiateContent()
    {
        GameObject pager = Child(GetDialogRoot(layerWindow), PagerChild);
        if (pager == null && currentParam is PagedDialogParam)
            pager = Child(GetDialogRoot(currentWindow), PagerChild);
        if (pager == null)
            return false;
        pager.SendMessage(RefreshMessage, SendMessageOptions.RequireReceiver);
        return true;
    }

    public bool ApplyCheckedFirst() { return SendToChecked(CheckedChildA, CheckedMessageA); }
    public bool ApplyCheckedSecond() { return SendToChecked(CheckedChildB, CheckedMessageB); }

    bool SendToChecked(string childName, string message)
    {
        if (!(currentParam is CheckedDialogParam))
            return false;
        GameObject target = Child(Child(GetDialogRoot(currentWindow), CheckedHolder), childName);
        if (target == null)
            return false;
        target.SendMessage(message, SendMessageOptions.RequireReceiver);
        return true;
    }

    // The panel kind's close: its closing motion, then the touches back, ready, the closed event and the window gone.
    public void StartPanelClose() { StartCoroutine(ClosePanel()); }

    IEnumerator ClosePanel()
    {
        PrimaryMask = 0;
        GameObject window = currentWindow;
        MotionAnimator motion = MotionOf(GetDialogRoot(window), window);
        if (motion != null)
        {
            motion.PlayOnly(1);
            motion.ApplyBlend();
            while (!motion.IsFinished(1))
                yield return null;
        }
        PrimaryMask = savedTouchMask;
        ready = true;
        Scene.PostEvent(ClosedEvent, null, true);
        if (window != null)
            Destroy(window);
        if (currentWindow == window)
            currentWindow = null;
    }

    // ---- nesting ----

    public sealed class DialogState
    {
        public GameObject window;
        public DialogParam param;
    }

    public void PushState() { stateStack.Push(new DialogState { window = currentWindow, param = currentParam }); }

    // Restores the outer dialog; an empty stack (or a foreign entry) changes nothing and is reported.
    public void PopState()
    {
        if (stateStack.Count == 0)
        {
            ReportOnce("dialog state popped from an empty stack");
            return;
        }
        var state = stateStack.Pop() as DialogState;
        if (state == null)
        {
            ReportOnce("dialog state stack held a foreign entry");
            return;
        }
        currentWindow = state.window;
        currentParam = state.param;
    }

    public int GetStateDepth() { return stateStack.Count; }

    // ---- the sub channel ----

    public bool OpenSub(DialogParam param)
    {
        if (!subReady)
            return false;
        subReady = false;
        subShown = true;
        if (GameRoot.WebView != null)
            GameRoot.WebView.HideView();
        FadeManager fade = GameRoot.Fade;
        if (fade != null)
        {
            fade.SetEntryPosition(2, 0, 0, 0);
            fade.FitEntryToScreen(2, true);
            fade.StartFadeRgbaAt(2, 0, 0, 0, overlayAlpha, 0.2, Typedefine.timer.zero, NoCallback, null);
        }
        if (Touch != null)
        {
            savedSubTouchMask = Touch.overrideMask;
            Touch.SetOverrideMask(0, true);
        }
        DialogKind kind = param != null ? DialogKind.For(param.GetType()) : null;
        if (kind != null && kind.sub)
            StartCoroutine(OpenSubWindow(kind, param));
        else
            ReportOnce("no sub dialog for " + (param != null ? param.GetType().Name : "null"));
        return true;
    }

    IEnumerator OpenSubWindow(DialogKind kind, DialogParam param)
    {
        GameObject window = BuildWindow(kind, param);
        subWindow = window;
        if (MotionsPending(GetDialogRoot(window)) || MotionsPending(window))
            yield return null;
        MotionAnimator motion = MotionOf(GetDialogRoot(window), window);
        if (motion != null)
        {
            motion.PlayOnly(0);
            motion.ApplyBlend();
            while (!motion.IsFinished(0))
                yield return null;
        }
        if (Touch != null)
            Touch.overrideMask = subLayerMask;
        subReady = true;
    }

    public bool CloseSub()
    {
        if (!subReady)
            return false;
        subReady = false;
        subShown = false;
        if (GameRoot.Fade != null)
            GameRoot.Fade.StartFadeAt(2, new Color(0, 0, 0, overlayAlpha), 0.2, Typedefine.timer.zero, NoCallback, null);
        if (GameRoot.WebView != null)
            GameRoot.WebView.ShowView();
        if (Touch != null)
            Touch.SetOverrideMask(0, true);
        StartCoroutine(CloseSubWindow());
        return true;
    }

    IEnumerator CloseSubWindow()
    {
        GameObject window = subWindow;
        MotionAnimator motion = MotionOf(GetDialogRoot(window), window);
        if (motion != null)
        {
            motion.PlayOnly(1);
            motion.ApplyBlend();
            while (!motion.IsFinished(1))
                yield return null;
        }
        if (Touch != null)
            Touch.SetOverrideMask(savedSubTouchMask, false);
        subReady = true;
        Scene.PostSecondaryEvent(ClosedEvent, null, false);
        if (window != null)
            Destroy(window);
        if (subWindow == window)
            subWindow = null;
    }

    // ---- the system dialog of the scene base ----

    public bool OpenSystemDialog(object parameter)
    {
        if (isShowing)
            return false;
        openParameter = parameter;
        isShowing = true;
        return true;
    }

    public bool CloseSystemDialog()
    {
        if (!isShowing)
            return false;
        isShowing = false;
        openParameter = null;
        return true;
    }

    // ---- windows and content ----

    // The frame of a window: its child of the first frame name, else of the second, else the window itself.
    public static GameObject GetDialogRoot(GameObject window)
    {
        if (window == null)
            return null;
        GameObject frame = Child(window, FrameName);
        if (frame == null)
            frame = Child(window, FrameNameAlt);
        return frame != null ? frame : window;
    }

    public static GameObject Child(GameObject parent, string name)
    {
        if (parent == null)
            return null;
        Transform child = parent.transform.FindChild(name);
        return child != null ? child.gameObject : null;
    }

    static void WriteTextMesh(GameObject child, string text)
    {
        TextMesh mesh = child != null ? child.GetComponent<TextMesh>() : null;
        if (mesh != null)
            mesh.text = text;
    }

    public static void SetText(GameObject frame, string childName, string text)
    {
        GameObject child = Child(frame, childName);
        if (child != null && TextWriter != null)
            TextWriter(child, text ?? "");
    }

    public static void SetPartActive(GameObject frame, string childName, bool active)
    {
        GameObject child = Child(frame, childName);
        if (child != null)
            child.SetActive(active);
    }

    // The content element of a kind: kinds 0..10 each have a prefab; any other value has none.
    public GameObject CreateContent(DialogParam param)
    {
        int kind = param.contentKind;
        if (kind < 0 || kind >= ContentPrefabs.Length)
            return null;
        GameObject content = WindowLoader != null ? WindowLoader(ContentPrefabs[kind]) : null;
        if (content == null)
            return null;
        if (kind == 0)
        {
            SetText(content, ContentTextA, ContentsDatabase.GetSystemText(ContentKeyA));
            SetText(content, ContentTextB, ContentsDatabase.GetSystemText(ContentKeyB));
        }
        else if (kind == 6)
        {
            ContentText2 parts = content.GetComponent<ContentText2>();
            if (parts != null)
                parts.Setup(param.contentTexts, param.contentTextScales);
        }
        else if (kind == 7)
        {
            ContentText3 parts = content.GetComponent<ContentText3>();
            if (parts != null)
                parts.Setup(param.contentTexts, param.contentTextScales);
        }
        return content;
    }

    public const string ContentTextA = "TextA";
    public const string ContentTextB = "TextB";
    public const string ContentKeyA = "DIALOG_CONTENT_A";
    public const string ContentKeyB = "DIALOG_CONTENT_B";

    public static readonly string[] ContentPrefabs = {
        "UI/Dialog/ContentA", "UI/Dialog/ContentB", "UI/Dialog/ContentC", "UI/Dialog/ContentD", "UI/Dialog/ContentE",
        "UI/Dialog/ContentF", "UI/Dialog/ContentG", "UI/Dialog/ContentH", "UI/Dialog/ContentI", "UI/Dialog/ContentJ",
        "UI/Dialog/ContentK",
    };
}
