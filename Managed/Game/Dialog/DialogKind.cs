using System;
using System.Collections.Generic;
using VexilEngine;

// One dialog kind: the parameter class it answers to (exactly, never a subclass), its window prefab, where the
// window sits, whether it darkens the screen, opens at once, goes to the layer or sub channel, carries a content
// element, and how its window is filled.
public sealed class DialogKind
{
    public Type paramType;
    public string prefab;
    public Vector3 position;
    public bool noOverlay;
    public bool synchronous;
    public bool layer;
    public bool sub;
    public bool content;
    public bool extraLine;
    public Action<DialogManager, DialogParam, GameObject> fill;
    public Action<DialogManager, DialogParam, GameObject> afterOpening;

    const string kPrefabFolder = "UI/Dialog/";

    static DialogKind Kind<T>(string prefab) where T : DialogParam
    {
        return new DialogKind { paramType = typeof(T), prefab = kPrefabFolder + prefab, position = Vector3.zero };
    }

    static void TitleAndMessage(DialogManager manager, DialogParam param, GameObject frame)
    {
        DialogManager.SetText(frame, DialogManager.TitleChild, param.title);
        DialogManager.SetText(frame, DialogManager.MessageChild, param.message);
    }

    // The kinds in the order Open tests them.
    public static readonly DialogKind[] All = {
        Kind<MessageDialogParam>("Message").With(content: true, extraLine: true, fill: TitleAndMessage),
        Kind<RowListDialogParam>("RowList").With(content: true, fill: (m, p, f) => {
            TitleAndMessage(m, p, f);
            DialogManager.SetText(f, DialogManager.DetailChild, ((RowListDialogParam)p).rowText);
        }),
        Kind<NoticeDialogParam>("Notice").With(content: true, fill: (m, p, f) => {
            TitleAndMessage(m, p, f);
            NoticeFrameLayout.Fit(f, ((NoticeDialogParam)p).lineCount);
        }),
        Kind<LineListDialogParam>("LineList").With(content: true, fill: TitleOnly,
                                                   after: WriteMessageLater),
        Kind<TwoListDialogParam>("TwoList").With(content: true, fill: TitleOnly, after: WriteMessageLater),
        Kind<LockedLineListDialogParam>("LockedLineList").With(content: true, fill: TitleOnly,
                                                               after: WriteMessageLater),
        Kind<NoticeValueDialogParam>("NoticeValue").With(content: true, fill: TitleAndMessage),
        Kind<ToggleNoticeDialogParam>("ToggleNotice").With(fill: (m, p, f) => {
            var toggle = (ToggleNoticeDialogParam)p;
            DialogManager.SetText(f, DialogManager.MessageChild, toggle.message);
            DialogManager.SetText(f, DialogManager.DetailChild, toggle.detail);
            DialogManager.SetPartActive(f, DialogManager.PartA, !toggle.flag);
            DialogManager.SetPartActive(f, DialogManager.PartB, toggle.flag);
        }),
        Kind<BlankDialogParam>("Blank"),
        Kind<PagedDialogParam>("Paged").With(fill: (m, p, f) => {
            DialogManager.SetPartActive(f, DialogManager.PartA, ((PagedDialogParam)p).flag);
        }),
        Kind<PagedLayerDialogParam>("PagedLayer").With(noOverlay: true, layer: true, fill: (m, p, f) => {
            var paged = (PagedLayerDialogParam)p;
            DialogManager.SetPartActive(f, DialogManager.PartA, paged.pageCount != 0);
            DialogManager.SetPartActive(f, DialogManager.PartB, paged.flag);
            GameRoot.SetOverlayActive(true);
        }).At(new Vector3(0, 0, 650)),
        Kind<IconOptionDialogParam>("IconOption").With(fill: (m, p, f) => {
            var icon = (IconOptionDialogParam)p;
            TitleAndMessage(m, p, f);
            DialogManager.SetText(f, "Text3", icon.text3);
            DialogManager.SetText(f, "Text4", icon.text4);
            DialogManager.SetText(f, "Text5", icon.text5);
        }),
        Kind<PartsDialogParam>("Parts").With(fill: (m, p, f) => {
            TitleAndMessage(m, p, f);
            int mode = ((PartsDialogParam)p).mode;
            if (mode == 0)
            {
                DialogManager.SetPartActive(f, DialogManager.PartA, false);
                DialogManager.SetPartActive(f, DialogManager.PartB, true);
            }
            else if (mode == 1 || mode == 2)
            {
                DialogManager.SetPartActive(f, DialogManager.PartA, true);
                DialogManager.SetPartActive(f, DialogManager.PartB, false);
            }
        }),
        Kind<OverlayContentDialogParam>("OverlayContent").With(noOverlay: true, content: true, fill: (m, p, f) => {
            var pictures = (OverlayContentDialogParam)p;
            if (GameRoot.Audio != null)
            {
                GameRoot.Audio.PlaySeCue7();
                GameRoot.Audio.PlaySeCue5();
            }
            m.overlayPage = 0;
            if (pictures.overlay)
            {
                m.sceneOverlayOn = true;
                GameRoot.SetOverlayActive(true);
            }
        }),
        Kind<OverlayPanelDialogParam>("OverlayPanel"),
        Kind<LightTextDialogParam>("LightText").With(noOverlay: true, fill: (m, p, f) =>
            DialogManager.SetText(f, DialogManager.MessageChild, p.message)),
        Kind<FullScreenDialogParam>("FullScreen").With(noOverlay: true, synchronous: true, fill: TitleAndMessage),
        Kind<FullScreenListDialogParam>("FullScreenList").With(noOverlay: true, synchronous: true,
                                                               fill: TitleAndMessage),
        Kind<PanelDialogParam>("Panel").With(noOverlay: true),
        Kind<SequenceDialogParam>("Sequence").With(fill: (m, p, f) => {
            var sequence = (SequenceDialogParam)p;
            sequence.flagA = 0;
            sequence.flagB = 0;
            DialogManager.SetText(f, DialogManager.TitleChild, p.title);
        }),
        Kind<ItemListDialogParam>("ItemList").With(fill: TitleAndMessage),
        Kind<TutorialAwareDialogParam>("TutorialAware").With(fill: (m, p, f) => {
            var tutorial = (TutorialAwareDialogParam)p;
            DialogManager.SetText(f, "Text1", tutorial.text1);
            DialogManager.SetText(f, "Text2", tutorial.text2);
            DialogManager.SetText(f, "Text3", tutorial.text3);
            DialogManager.SetPartActive(f, DialogManager.PartA, true);
        }),
        Kind<CheckedDialogParam>("Checked").With(fill: (m, p, f) => {
            GameRoot.ReportErrorOnce(DialogManager.Child(f, DialogManager.CheckedChildA) != null, 26,
                                     "dialog part missing: " + DialogManager.CheckedChildA, false);
            GameRoot.ReportErrorOnce(DialogManager.Child(f, DialogManager.CheckedChildB) != null, 26,
                                     "dialog part missing: " + DialogManager.CheckedChildB, false);
        }),
        Kind<QuadTextDialogParam>("QuadText").With(content: true, extraLine: true, fill: (m, p, f) => {
            var quad = (QuadTextDialogParam)p;
            TitleAndMessage(m, p, f);
            DialogManager.SetText(f, "Text3", quad.text3);
            DialogManager.SetText(f, "Text4", quad.text4);
        }),
        Kind<DimmedContentDialogParam>("DimmedContent").With(fill: (m, p, f) => {
            if (GameRoot.Fade != null)
                GameRoot.Fade.StartFadeRgbaAt(3, 0, 0, 0, 0.9f, 0.2, Typedefine.timer.zero, null, null);
        }),
        Kind<SubChoiceDialogParam>("SubChoice").With(sub: true, fill: (m, p, f) => {
            TitleAndMessage(m, p, f);
            DialogManager.SetText(f, "Button1", ContentsDatabase.GetSystemText(DialogManager.ContentKeyA));
            DialogManager.SetText(f, "Button2", ContentsDatabase.GetSystemText(DialogManager.ContentKeyB));
        }),
        Kind<SubMessageDialogParam>("SubMessage").With(sub: true, fill: TitleAndMessage),
    };

    static Dictionary<Type, DialogKind> s_ByType;

    // The kind of exactly this parameter class; null for any other class.
    public static DialogKind For(Type type)
    {
        if (s_ByType == null)
        {
            var map = new Dictionary<Type, DialogKind>();
            foreach (DialogKind kind in All)
                map[kind.paramType] = kind;
            s_ByType = map;
        }
        DialogKind found;
        return type != null && s_ByType.TryGetValue(type, out found) ? found : null;
    }

    static void TitleOnly(DialogManager manager, DialogParam param, GameObject frame)
    {
        DialogManager.SetText(frame, DialogManager.TitleChild, param.title);
        DialogManager.SetText(frame, DialogManager.MessageChild, "");
    }

    // The list kinds write their message 0.1 s after the opening motion.
    static void WriteMessageLater(DialogManager manager, DialogParam param, GameObject frame)
    {
        manager.StartCoroutine(manager.DelayedText(frame, DialogManager.MessageChild, param.message, 0.1f));
    }

    DialogKind With(bool noOverlay = false, bool synchronous = false, bool layer = false, bool sub = false,
                    bool content = false, bool extraLine = false,
                    Action<DialogManager, DialogParam, GameObject> fill = null,
                    Action<DialogManager, DialogParam, GameObject> after = null)
    {
        this.noOverlay = noOverlay;
        this.synchronous = synchronous;
        this.layer = layer;
        this.sub = sub;
        this.content = content;
        this.extraLine = extraLine;
        this.fill = fill;
        afterOpening = after;
        return this;
    }

    DialogKind At(Vector3 where)
    {
        position = where;
        return this;
    }
}
