using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using VexilEngine;

// How the windows' scene events reach the callbacks of the dialog shown: a table of event names to cases, each case
// a callback slot, whether the dialog closes after it and what else it starts.
public partial class DialogManager
{
    // Event names of the windows' buttons (the opened and closed events are posted by the manager).
    public static readonly string[] EventNames = {
        OpenedEvent, ClosedEvent, "DialogButton1", "DialogButton2", "DialogCancel", "DialogButton3",
        "DialogChoice1", "DialogChoice2", "DialogChoice3", "DialogChoice4", "DialogChoice5", "DialogChoice6",
        "DialogAction1", "DialogAction2", "DialogPageA", "DialogPageB", "DialogNextPage", "DialogAction3",
        "DialogChoice7", "DialogChoice8", "DialogChoice9", "DialogChoice10", "DialogChoice11", "DialogChoice12",
        "DialogAction4", "DialogAction5", "DialogChoice13", "DialogBack",
        "DialogChoice14", "DialogChoice15", "DialogChoice16", "DialogChoice17", "DialogChoice18", "DialogChoice19",
        "DialogChoice20", "DialogChoice21", "DialogStep", "DialogFullStep", "DialogFullListStep", "DialogPanelAction",
        "DialogChoice22", "DialogChoice23", "DialogAction6", "DialogSequenceNext", "DialogSequenceSkip",
    };

    public const int ItemCase = 45;
    public const int ItemButtonCount = 6;

    static Dictionary<string, int> s_EventCases;

    // 51 names to 46 cases: one case per name above (in order), and the six item buttons share the last case.
    public static Dictionary<string, int> EventCases
    {
        get {
            if (s_EventCases == null)
            {
                var cases = new Dictionary<string, int>(StringComparer.Ordinal);
                for (int i = 0; i < EventNames.Length; ++i)
                    cases[EventNames[i]] = i;
                for (int n = 1; n <= ItemButtonCount; ++n)
                    cases[ItemButtonName(n)] = ItemCase;
                s_EventCases = cases;
            }
            return s_EventCases;
        }
    }

    public static string ItemButtonName(int n)
    {
        return ItemButtonPrefix + ItemButtonInfix + n.ToString(CultureInfo.InvariantCulture);
    }

    // The slot a case selects, and whether the dialog closes after it.
    static Action SlotOf(DialogParam p, int eventCase, out bool closeAfter)
    {
        closeAfter = false;
        switch (eventCase)
        {
        case 0: return p.onOpened;
        case 1: return p.onClosed;
        case 2: closeAfter = true; return p.onButton1;
        case 3: closeAfter = true; return p.onButton2;
        case 4: closeAfter = true; return p.onCancel;
        case 5: closeAfter = true; return p.onButton3;
        case 6: closeAfter = true; return p.onChoice1;
        case 7: closeAfter = true; return p.onChoice2;
        case 8: closeAfter = true; return p.onChoice3;
        case 9: closeAfter = true; return p.onChoice4;
        case 10: closeAfter = true; return p.onChoice5;
        case 11: closeAfter = true; return p.onChoice6;
        case 12: return p.onAction1;
        case 13: return p.onAction2;
        case 15: return p.onPage;
        case 17: return p.onAction3;
        case 18: closeAfter = true; return p.onChoice7;
        case 19: closeAfter = true; return p.onChoice8;
        case 20: closeAfter = true; return p.onChoice9;
        case 21: closeAfter = true; return p.onChoice10;
        case 22: closeAfter = true; return p.onChoice11;
        case 23: closeAfter = true; return p.onChoice12;
        case 24: return p.onAction4;
        case 25: return p.onAction5;
        case 26: closeAfter = true; return p.onChoice13;
        case 27: closeAfter = true; return p.onCancel;
        case 28: closeAfter = true; return p.onChoice14;
        case 29: closeAfter = true; return p.onChoice15;
        case 30: closeAfter = true; return p.onChoice16;
        case 31: closeAfter = true; return p.onChoice17;
        case 32: closeAfter = true; return p.onChoice18;
        case 33: closeAfter = true; return p.onChoice19;
        case 34: closeAfter = true; return p.onChoice20;
        case 35: closeAfter = true; return p.onChoice21;
        case 36: return p.onStep;
        case 37: return p.onStep;
        case 38: return p.onListStep;
        case 39: return p.onAction3;
        case 40: closeAfter = true; return p.onChoice22;
        case 41: closeAfter = true; return p.onChoice23;
        case 42: return p.onAction6;
        case 43: return p.onAction7;
        default: return null;
        }
    }

    // Offers a queued scene event to the dialog shown: true when it belonged to it and was consumed.
    public bool HandleEvent(string eventName, object arg)
    {
        DialogParam param = currentParam;
        if (param == null || eventName == null)
            return false;
        int eventCase;
        if (!EventCases.TryGetValue(eventName, out eventCase))
            return false;
        switch (eventCase)
        {
        case 14:
            StartCoroutine(TurnPage(false));
            return true;
        case 16:
            if (!(param is OverlayContentDialogParam))
                return false;
            NextOverlayPage();
            return true;
        case 44:
        {
            var sequence = param as SequenceDialogParam;
            if (sequence == null)
                return false;
            sequence.flagB = 1;
            return true;
        }
        case ItemCase:
            return HandleItemButton(param as ItemListDialogParam, eventName);
        }
        bool closeAfter;
        Action callback = SlotOf(param, eventCase, out closeAfter);
        if (callback == null)
            return false;
        switch (eventCase)
        {
        case 4:
            if (GameRoot.Audio != null)
                GameRoot.Audio.PlaySeCue0();
            break;
        case 15:
            StartCoroutine(TurnPage(true));
            break;
        case 36:
            StartCoroutine(StepThenClose());
            break;
        case 43:
            var sequence = param as SequenceDialogParam;
            if (sequence != null)
                sequence.flagA = 1;
            break;
        }
        callback();
        if (closeAfter)
            Close();
        return true;
    }

    // Item buttons 1..6: the index of a set entry whose item is of type 1, 5 or 51 goes to the item callback; the
    // dialog stays open. Any other button is not consumed.
    bool HandleItemButton(ItemListDialogParam param, string eventName)
    {
        if (param == null || param.itemCallback == null)
            return false;
        string digits = eventName.Replace(ItemButtonPrefix, "").Replace(ItemButtonInfix, "");
        int n;
        if (!int.TryParse(digits, NumberStyles.Integer, CultureInfo.InvariantCulture, out n))
            return false;
        int index = n - 1;
        if (param.itemKeys == null || index < 0 || index >= param.itemKeys.Length || param.itemKeys[index] == 0)
            return false;
        int type = ItemKeyUtil.Unpack(param.itemKeys[index]).Kind;
        if (type != 1 && type != 5 && type != 51)
            return false;
        param.itemCallback(index);
        return true;
    }

    // The next picture of a picture-page window; after the last one its action event is posted.
    public void NextOverlayPage()
    {
        var pictures = currentParam as OverlayContentDialogParam;
        if (pictures == null)
            return;
        overlayPage += 1;
        int count = pictures.textures != null ? pictures.textures.Length
                                              : pictures.pageIndices != null ? pictures.pageIndices.Length : 0;
        if (overlayPage < count)
        {
            if (GameRoot.Audio != null)
            {
                GameRoot.Audio.PlaySeCue5();
                GameRoot.Audio.PlaySeCue1();
            }
            return;
        }
        if (GameRoot.Audio != null)
        {
            GameRoot.Audio.PlaySeCue1();
            GameRoot.Audio.PlaySeCue6();
        }
        if (sceneOverlayOn)
        {
            sceneOverlayOn = false;
            GameRoot.SetOverlayActive(false);
        }
        Scene.PostEvent(EventNames[17], null, true);
    }

    // The page part leaves (motion 1) and enters again (motion 0).
    IEnumerator TurnPage(bool checkParts)
    {
        GameObject frame = GetDialogRoot(currentWindow);
        GameObject part = Child(frame, PagePart);
        if (checkParts && (frame == null || part == null))
            yield break;
        MotionAnimator motion = part != null && part.activeSelf ? MotionOf(part, null) : null;
        if (motion != null)
        {
            motion.PlayOnly(1);
            motion.ApplyBlend();
            while (!motion.IsFinished(1))
                yield return null;
            motion.PlayOnly(0);
            motion.ApplyBlend();
            while (!motion.IsFinished(0))
                yield return null;
        }
    }

    // The step button: two motions in turn, then the dialog closes.
    IEnumerator StepThenClose()
    {
        GameObject frame = GetDialogRoot(currentWindow);
        foreach (string name in new[] { StepPartA, StepPartB })
        {
            MotionAnimator motion = MotionOf(Child(frame, name), null);
            if (motion == null)
                continue;
            motion.PlayOnly(0);
            motion.ApplyBlend();
            while (!motion.IsFinished(0))
                yield return null;
        }
        Close();
    }

    public IEnumerator DelayedText(GameObject frame, string childName, string text, float seconds)
    {
        yield return new WaitForSeconds(seconds);
        SetText(frame, childName, text);
    }
}
