using System;
using Krel.Common.O.Response;
using VexilEngine;

// The error flows of the request handler and their dialogs: retry or back for network failures, the store or
// general notice, error dialogs ending in the session reset or the recovery event, and the dialog that still
// delivers its result.
public partial class CommHandler
{
    Action failedRequest;

    // Fades the entry out from the colour (fadingIn: in to it) on the game root's fade manager, then done; without a
    // fade manager done runs at once.
    protected virtual void RunFade(FadeParams fade, bool fadingIn, Action done)
    {
        FadeManager manager = GameRoot.Fade;
        if (manager == null)
        {
            done();
            return;
        }
        if (fadingIn)
            manager.StartFadeRgbaAt(fade.entry, fade.color.r, fade.color.g, fade.color.b, fade.color.a,
                                    fade.duration, new Typedefine.timer(fade.delay), done, null);
        else
            manager.StartFadeAt(fade.entry, fade.color, fade.duration, new Typedefine.timer(fade.delay), done, null);
    }

    void OpenThen(FadeParams fade, Action then)
    {
        if (FadeMode)
            RunFade(fade, false, () => HideConnectingIndicator(then));
        else
            HideConnectingIndicator(then);
    }

    static readonly FadeParams s_BlackFade = new FadeParams { entry = 0, color = new Color(0, 0, 0, 1), duration = 0.5 };

    public void OnNetworkError(CommResult result)
    {
        Action request = failedRequest ?? LastRequest;
        int code = result.StatusCode;
        OpenThen(FadeOutParams, () => {
            CommHandler handler = GameRoot.Comm != null ? GameRoot.Comm : this;
            handler.ShowErrorDialogWithChoices(code, () => handler.Retry(request), handler.ResetSessionAndReturn);
        });
    }

    // Runs the failed request's own action again (in fade mode after the fade in).
    void Retry(Action request)
    {
        if (FadeMode)
            RunFade(FadeInParams, true, () => StartCoroutine(RunRequest(request)));
        else
            StartCoroutine(RunRequest(request));
    }

    public void OnPlatformNoticeError(CommResult result, bool storeChoice)
    {
        bool faded = FadeMode;
        OpenThen(FadeOutParams, () => {
            NoticeDialogParam param;
            if (storeChoice)
            {
                string message = GetPlatformNoticeText();
                param = new NoticeDialogParam {
                    title = "", message = message, contentKind = 8, lineCount = LineCount(message), overlayAlpha = 0.5f,
                    onCancel = ResetSessionAndReturn,
                };
                // After a fade the address action resets the session instead of quitting.
                param.onButton3 = () => {
                    OpenAddress(GetPlatformStoreAddress());
                    if (faded)
                        ResetSessionAndReturn();
                    else
                        QuitApplication();
                };
            }
            else
            {
                string message = faded ? ContentsDatabase.GetSystemText(GeneralNoticeKey) : GeneralNoticeText;
                param = new NoticeDialogParam {
                    title = "", message = message, contentKind = 1, lineCount = LineCount(message), overlayAlpha = 0.5f,
                    onCancel = ResetSessionAndReturn,
                };
            }
            OpenDialog(param);
        });
    }

    public void OnFatalError(CommResult result)
    {
        int code = result.StatusCode;
        OpenThen(s_BlackFade, () => ShowErrorDialog(code, ResetSessionAndReturn));
    }

    public void OnRecoverableError(CommResult result)
    {
        int code = result.StatusCode;
        OpenThen(s_BlackFade, () => ShowErrorDialog(code, PostRecoveryEvent));
    }

    public void ShowErrorThenDeliver<T>(CommResult result, T response, OperationRecord<T> record)
    {
        OpenThen(s_BlackFade, () => ShowErrorDialog(result.StatusCode, () => Invoke(record, result, response)));
    }

    public void ShowErrorThenContinue<T>(CommResult result, T response, OperationRecord<T> record)
    {
        result.StatusCode = 0;
        ShowErrorThenDeliver(result, response, record);
    }

    public void ResetSessionAndReturn()
    {
        SessionText = "";
        UserNumber = 0;
        ClientText1 = "";
        ClientText2 = "";
        FadeMode = false;
        PostSessionEvent(ResetEventName);
    }

    public void PostRecoveryEvent()
    {
        FadeMode = false;
        PostSessionEvent(RecoveryEventName);
    }

    // The reset and recovery events go to the scene base.
    protected virtual void PostSessionEvent(string name) { Scene.PostSecondaryEvent(name, null, false); }

    // ---- dialogs ----

    public static string CodeText(int code)
    {
        return code < 1000 && code >= 0 ? code.ToString(CodeFormat, System.Globalization.CultureInfo.InvariantCulture)
                                        : code.ToString(System.Globalization.CultureInfo.InvariantCulture);
    }

    public static int LineCount(string text) { return string.IsNullOrEmpty(text) ? 1 : text.Split('\n').Length; }

    public static bool IsMarkedCode(int code) { return code == 132; }

    public void ShowErrorDialog(int code, Action onClosed)
    {
        string codeText = CodeText(code);
        ShowKeyedErrorDialog(code, codeText + TitleKeySuffix, codeText + MessageKeySuffix, onClosed);
    }

    public void ShowKeyedErrorDialog(int code, string titleKey, string messageKey, Action onClosed)
    {
        string label = (IsMarkedCode(code) ? MarkedCodePrefix : CodePrefix) + CodeText(code);
        string message = ContentsDatabase.GetSystemTextEscaped(messageKey) + CodeSeparator + label;
        if (s_NoAction == null)
            s_NoAction = () => { };
        OpenDialog(new NoticeDialogParam {
            title = ContentsDatabase.GetSystemTextEscaped(titleKey), message = message,
            lineCount = Math.Max(MinimumErrorLines, LineCount(message)), contentKind = 1, overlayAlpha = 0.5f,
            onClosed = onClosed, onCancel = s_NoAction,
        });
    }

    public void ShowErrorDialogWithChoices(int code, Action onFirst, Action onSecond)
    {
        if (code == 3002)
        {
            OpenDialog(new NoticeDialogParam {
                title = ContentsDatabase.GetSystemText(NetworkTitleKey),
                message = ContentsDatabase.GetSystemText(NetworkMessageKey), overlayAlpha = 0.5f,
                onButton1 = onFirst, onButton2 = onSecond, onCancel = onSecond,
            });
            return;
        }
        string codeText = CodeText(code);
        ShowKeyedChoiceDialog(code, codeText + TitleKeySuffix, codeText + MessageKeySuffix, onFirst, onSecond);
    }

    public void ShowKeyedChoiceDialog(int code, string titleKey, string messageKey, Action onFirst, Action onSecond)
    {
        OpenDialog(new NoticeDialogParam {
            title = ContentsDatabase.GetSystemTextEscaped(titleKey),
            message = ContentsDatabase.GetSystemTextEscaped(messageKey), overlayAlpha = 0.5f,
            onButton1 = onFirst, onButton2 = onSecond, onCancel = onSecond,
        });
    }

    public string GetPlatformNoticeText() { return ContentsDatabase.GetSystemText(StoreNoticeKey); }

    public string GetPlatformStoreAddress()
    {
        switch (RunningPlatform())
        {
        case 8: return StoreAddressIPhone;
        default: return StoreAddressAndroid;
        }
    }

    // ---- fixed notices ----

    public const string SystemNoticeKey = "comm_system_notice";
    public const string FixedNoticeKeyA = "COMM_NOTICE_A";
    public const string FixedNoticeKeyB = "COMM_NOTICE_B";
    public const string FixedNoticeKeyC = "COMM_NOTICE_C";
    public const float NoticeThenDelay = 0.5f;

    public void ShowTextDialog(string titleKey, string messageKey, Action onCancel)
    {
        OpenDialog(new NoticeDialogParam {
            title = ContentsDatabase.GetSystemTextEscaped(titleKey), message = ContentsDatabase.GetSystemTextEscaped(messageKey),
            contentKind = 1, overlayAlpha = 0.5f, onCancel = onCancel,
        });
    }

    public void ShowPlatformNoticeDialog(Action onButton3)
    {
        string message = GetPlatformNoticeText();
        OpenDialog(new NoticeDialogParam {
            title = "", message = message, contentKind = 8, lineCount = LineCount(message), overlayAlpha = 0.5f,
            onButton3 = onButton3,
        });
    }

    public void ShowSystemNoticeDialog(Action onCancel)
    {
        OpenNotice(ContentsDatabase.GetSystemText(SystemNoticeKey), true, onCancel);
    }

    public void ShowFixedNoticeA(Action onCancel) { OpenNotice(ContentsDatabase.GetText(FixedNoticeKeyA), true, onCancel); }
    public void ShowFixedNoticeB(Action onCancel) { OpenNotice(ContentsDatabase.GetText(FixedNoticeKeyB), false, onCancel); }
    public void ShowFixedNoticeC(Action onCancel) { OpenNotice(ContentsDatabase.GetText(FixedNoticeKeyC), false, onCancel); }

    void OpenNotice(string message, bool sized, Action onCancel)
    {
        OpenDialog(new NoticeDialogParam {
            title = "", message = message, contentKind = 1, lineCount = sized ? LineCount(message) : 0,
            overlayAlpha = 0.5f, onCancel = onCancel,
        });
    }

    // Close the indicator (after the standard fade in fade mode), show a fixed notice, then reset the session.
    public void CloseThenNoticeA() { OpenThen(s_BlackFade, () => ShowFixedNoticeA(ResetSessionAndReturn)); }
    public void CloseThenNoticeB() { OpenThen(s_BlackFade, () => ShowFixedNoticeB(ResetSessionAndReturn)); }

    // Close the indicator, show fixed notice B, and run the action half a second after the notice closed.
    public void CloseThenNoticeThen(int value, Action action)
    {
        HideConnectingIndicator(() => ShowFixedNoticeB(() => StartDelayedCall(NoticeThenDelay, action)));
    }

    // The dialogs go to the scene's dialog manager.
    protected virtual void OpenDialog(DialogParam param)
    {
        if (Scene.Dialog != null)
            Scene.Dialog.Open(param);
    }
}
