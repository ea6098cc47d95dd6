using System;
using System.Collections;
using System.Collections.Generic;
using VexilEngine;

// The base of most game scenes: panel switching with entering and leaving motions while touches are held to a set
// of layers, the hand-over of the scene's curtain to the persistent cover when the scene is left and its release
// when the next scene has opened, a ready gate that holds scene changes until the opening motion has played, the
// help bar, the master-data version check and the reset of the UI element that sent an event.
public class SceneHelper : Scene
{
    public const string HelpBarName = "HelpBar";
    public const string DataUpdateTitleKey = "DATA_UPDATE_TITLE";
    public const string DataUpdateMessageKey = "DATA_UPDATE_MESSAGE";
    const int kDataUpdateDialogKind = 8;
    const int kCurrentDataStage = 5;

    public GameObject curtain;
    // A display object of the scene data that scenes show and hide as a whole.
    public GameObject sharedObject;
    public Component helpBarHolder;
    public List<GameObject> shownPanels = new List<GameObject>();
    public int normalTouchMask;
    public int switchTouchMask;
    public bool ready = true;

    // The persistent cover: the loading overlay on the game root's second overlay object; none holds nothing.
    public static LoadingOverlay Cover
    {
        get { return GameRoot.OverlayExtra != null ? GameRoot.OverlayExtra.GetComponent<LoadingOverlay>() : null; }
    }

    static bool CoverHolding { get { LoadingOverlay cover = Cover; return cover != null && cover.IsTakenOver(); } }

    static void SetTouchMask(int mask)
    {
        if (TouchDispatcher != null)
            TouchDispatcher.layerMask = mask;
    }

    public void UseNormalTouchMask() { SetTouchMask(normalTouchMask); }
    public void UseSwitchTouchMask() { SetTouchMask(switchTouchMask); }

    static void Play(GameObject panel, int entry)
    {
        var animator = panel.GetComponent<MotionAnimator>();
        animator.PlayOnly(entry);
        animator.ApplyBlend();
    }

    static bool Finished(GameObject panel, int entry) { return panel.GetComponent<MotionAnimator>().IsFinished(entry); }

    // Shows exactly the given panels: those not shown yet play their entering motion, those no longer given their
    // leaving motion; the first motion to finish ends the switch.
    public Coroutine SwitchPanel(GameObject[] panels, Action callback, bool switchMask)
    {
        return StartCoroutine(SwitchRoutine(panels, callback, switchMask));
    }

    IEnumerator SwitchRoutine(GameObject[] panels, Action callback, bool switchMask)
    {
        foreach (GameObject panel in panels)
            panel.SetActive(true);
        if (switchMask)
            UseSwitchTouchMask();
        var given = new List<GameObject>();
        var entering = new bool[panels.Length];
        for (int i = 0; i < panels.Length; i++)
        {
            entering[i] = !shownPanels.Remove(panels[i]);
            given.Add(panels[i]);
        }
        GameObject[] leaving = shownPanels.ToArray();
        shownPanels = given;
        for (int i = 0; i < panels.Length; i++)
            if (entering[i])
                Play(panels[i], 0);
        foreach (GameObject panel in leaving)
            Play(panel, 1);
        while (!AnyFinished(panels, 0) && !AnyFinished(leaving, 1))
            yield return null;
        foreach (GameObject panel in leaving)
            panel.SetActive(false);
        if (switchMask)
            UseNormalTouchMask();
        if (callback != null)
            callback();
    }

    static bool AnyFinished(GameObject[] panels, int entry)
    {
        foreach (GameObject panel in panels)
            if (Finished(panel, entry))
                return true;
        return false;
    }

    public Coroutine PlayHideMotion(Action callback, bool switchMask)
    {
        return StartCoroutine(HideRoutine(callback, switchMask));
    }

    IEnumerator HideRoutine(Action callback, bool switchMask)
    {
        if (shownPanels.Count == 0)
        {
            if (callback != null)
                callback();
            yield break;
        }
        if (switchMask)
            UseSwitchTouchMask();
        GameObject[] panels = shownPanels.ToArray();
        shownPanels.Clear();
        foreach (GameObject panel in panels)
            Play(panel, 1);
        while (!AnyFinished(panels, 1))
            yield return null;
        foreach (GameObject panel in panels)
            panel.SetActive(false);
        if (switchMask)
            UseNormalTouchMask();
        if (callback != null)
            callback();
    }

    // Once the scene is ready, hands its curtain's look to the persistent cover, shows the cover, destroys the
    // curtain and goes on.
    public Coroutine RunWhenReady(Action callback) { return StartCoroutine(HandOverRoutine(callback)); }

    IEnumerator HandOverRoutine(Action callback)
    {
        while (!ready)
            yield return null;
        LoadingOverlay cover = Cover;
        if (cover != null)
        {
            cover.TakeOver(curtain, 1.0f);
            cover.Show();
        }
        if (curtain != null)
            Destroy(curtain);
        callback();
    }

    // Without a cover held (the first scene of a run) the callback runs before this returns; else the curtain's
    // opening motion plays first and the cover is released.
    public void PlayEntryMotion(Action callback)
    {
        ready = false;
        if (!CoverHolding)
        {
            ready = true;
            callback();
            return;
        }
        StartCoroutine(EntryRoutine(callback));
    }

    IEnumerator EntryRoutine(Action callback)
    {
        MotionAnimator animator = curtain != null ? curtain.GetComponent<MotionAnimator>() : null;
        if (animator != null)
        {
            animator.PlayOnly(0);
            animator.ApplyBlend();
            while (!animator.IsFinished(0))
                yield return null;
        }
        ready = true;
        LoadingOverlay cover = Cover;
        if (cover != null)
            cover.Hide();
        UnloadUnusedAssets();
        callback();
    }

    public Coroutine StartLoadScene(string name, bool async, bool remember)
    {
        return StartCoroutine(LoadWhenReady(() => {
            if (async)
                LoadSceneAsync(name, remember);
            else
                LoadScene(name, remember);
        }));
    }

    public Coroutine StartLoadSceneWithParam(string name, string parameter, bool async, bool remember)
    {
        return StartCoroutine(LoadWhenReady(() => {
            if (async)
                LoadSceneAsyncWithParam(name, parameter, remember);
            else
                LoadSceneWithParam(name, parameter, remember);
        }));
    }

    IEnumerator LoadWhenReady(Action load)
    {
        while (!ready)
            yield return null;
        load();
    }

    public ScrollingTextBar FindHelpBar()
    {
        if (helpBarHolder == null)
            return null;
        Transform child = helpBarHolder.transform.Find(HelpBarName);
        return child != null ? child.GetComponent<ScrollingTextBar>() : null;
    }

    public void ShowHelpText(string key)
    {
        ScrollingTextBar bar = FindHelpBar();
        if (bar != null)
            bar.SetTextByKey(key);
    }

    public void ShowHelpTextRaw(string text)
    {
        ScrollingTextBar bar = FindHelpBar();
        if (bar != null)
            bar.SetText(text, true, false);
    }

    public void ClearHelpText()
    {
        ScrollingTextBar bar = FindHelpBar();
        if (bar != null)
            bar.Clear();
    }

    // Returns the UI element that sent an event to its unpressed look. The sender must be a game object: anything
    // else is a cast error.
    public void InvokeComponentHook(object sender)
    {
        var go = (GameObject)sender;
        if (go == null)
            return;
        var element = go.GetComponent<UITouchable>();
        if (element != null)
            element.CancelTouch();
    }

    // Before the tutorial's last stage the data cannot be stale; after it, a data version the server no longer
    // has sends the player back to the title instead of going on.
    public void RunAfterDataVersionCheck(Action callback)
    {
        if (GameRoot.System == null || GameRoot.System.GetTutorialStage() < kCurrentDataStage || GameRoot.Comm == null)
        {
            if (callback != null)
                callback();
            return;
        }
        GameRoot.Comm.GetText((result, text) => OnDataVersion(result, text, callback), true);
    }

    public void OnDataVersion(CommResult result, string text, Action callback)
    {
        if (result != null && result.StatusCode == 0 && text != GameRoot.MasterDataVersion)
        {
            if (GameRoot.Comm != null)
                GameRoot.Comm.HideConnectingIndicator(null);
            OpenDataUpdateDialog();
            return;
        }
        if (callback != null)
            callback();
    }

    void OpenDataUpdateDialog()
    {
        if (Dialog == null)
            return;
        Dialog.Open(new MessageDialogParam {
            title = ContentsDatabase.GetSystemText(DataUpdateTitleKey),
            message = ContentsDatabase.GetSystemText(DataUpdateMessageKey),
            overlayAlpha = 0.5f, contentKind = kDataUpdateDialogKind,
            onButton1 = ReturnToTitle, onButton2 = () => { }, onCancel = () => { },
        });
    }

    void ReturnToTitle()
    {
        StartLoadScene(TitleScene, false, true);
        if (GameRoot.Audio != null)
        {
            GameRoot.Audio.StopMusic();
            GameRoot.Audio.StopTrack1();
            GameRoot.Audio.StopTrack2();
            GameRoot.Audio.StopTrack3();
        }
        if (GameRoot.Players != null)
        {
            GameRoot.Players.SetPlayersActive(false, false, true);
            GameRoot.Players.DeactivateAllPlayers();
        }
    }
}
