using System;
using System.Globalization;
using System.Text;
using System.Threading;
using Krel.Common.O.Response;
using VexilEngine;

// State 1, the start sequence: the service state and the server addresses, the text and data versions, the master
// data downloaded when the device copy is missing, unusable or older than the server's, the resource downloads, the
// service state again when the last answer is old, and the device check. Workers report by requesting a step, which
// the main thread applies at the end of its frame.
public partial class TitleScene
{
    // The clock the service re-check compares with; tests move it.
    public static Func<DateTime> Now = () => DateTime.Now;
    // When the last data-version answer arrived.
    public static DateTime LastNumberTime;

    static readonly string[] s_StepNames = {
        "service state", "wait service state", "wait service state", "read local data", "text version",
        "data version", "download question", "download notice", "data part", "download failed", "close dialog",
        "decode failed", "resources?", "resources", "fade", "after downloads", "stopped", "service re-check",
        "wait service re-check", "service closed", "device check", "wait device check", "device known",
        "error dialog", "retry dialog", "forward", "wait forward", "done",
    };

    internal volatile bool partCommitted;

    static CommHandler Comm { get { return GameRoot.Comm; } }

    static string UserIdentifier { get { return System != null ? System.InstallId : ""; } }

    static SaveData.SystemStorage Storage
    {
        get { return System != null && System.SystemStorage != null ? System.SystemStorage.Record : null; }
    }

    static void SaveSystemStorage()
    {
        if (System != null && System.SystemStorage != null)
            System.SystemStorage.Save();
    }

    public void RequestStep(int step) { startSteps.RequestStep(step); }

    public void UpdateSteps()
    {
        int applied = startSteps.UpdateSteps(Time.smoothDeltaTime);
        if (applied >= 0)
            Debug.Log("Title start: step " + applied + " (" +
                      (applied < s_StepNames.Length ? s_StepNames[applied] : "?") + ")");
    }

    void EnterStartSequence()
    {
        if (GameRoot.Audio != null)
        {
            GameRoot.Audio.StopMusic();
            GameRoot.Audio.LoadStartSound();
        }
        RequestStep(0);
        UpdateSteps();
        savedSleepTimeout = Screen.sleepTimeout;
        Screen.sleepTimeout = -1;
        if (System != null)
        {
            System.HeldEntries = null;
            System.ClearDownloadedFiles();
        }
    }

    void LeaveStartSequence()
    {
        if (savedSleepTimeout != -1)
            Screen.sleepTimeout = savedSleepTimeout;
    }

    void EventStartSequence(string name, object sender)
    {
        int step = startSteps.current;
        if (name == TitleNames.BackKey && (step == 4 || step == 8 || step == 23))
            ReturnToTitle();
    }

    void UpdateStartSequence()
    {
        RunStep(startSteps.current, startSteps.entered != 0);
        UpdateSteps();
    }

    void RunStep(int step, bool entered)
    {
        // Steps 9, 11 and 15 wait for the dialog manager; every other step acts once, on the frame it is entered.
        if (!entered && step != 9 && step != 11 && step != 15)
            return;
        CommHandler comm = Comm;
        switch (step)
        {
        case 0:
            RequestStep(System == null || System.ServiceCheckEnabled ? 1 : 3);
            break;
        case 1:
            AskServiceState(OnFirstServiceState);
            RequestStep(2);
            break;
        case 3:
            StartWorker(() => {
                ContentsDatabase.InitializeCache();
                RequestStep(4);
            }, 4);
            break;
        case 4:
            comm.GetText(OnTextVersion, false);
            break;
        case 5:
            comm.GetNumber(OnDataVersion, false);
            break;
        case 6:
            PlaySe(5);
            OpenOneButtonDialog(ContentsDatabase.GetSystemText(TitleNames.DownloadTitleKey),
                                ContentsDatabase.GetSystemText(TitleNames.DownloadMessageKey), () => RequestStep(7));
            break;
        case 7:
            FadeOut(0.8, OpenDownloadNotice);
            break;
        case 8:
            comm.GetBytes(PartName(downloadProgress.partIndex), OnDataPart, false);
            break;
        case 9:
            if (DialogReady)
            {
                RequestStep(16);
                ShowDownloadError();
            }
            break;
        case 10:
            CloseDialog();
            RequestStep(9);
            break;
        case 11:
            if (DialogReady)
            {
                RequestStep(16);
                OpenOneButtonDialog(ContentsDatabase.GetSystemText(TitleNames.DecodeErrorTitleKey),
                                    ContentsDatabase.GetSystemText(TitleNames.DecodeErrorMessageKey),
                                    () => FadeOut(0.5, ReturnToTitle));
            }
            break;
        case 12:
            if (System == null || !System.ResourceDownloadEnabled)
            {
                StoreCommittedVersion();
                RequestStep(14);
            }
            else
                RequestStep(13);
            break;
        case 13:
            StartCoroutine(BuildDownloadListRoutine());
            break;
        case 14:
            FadeOut(0.8, () => {
                CloseDialog();
                FadeIn(0.8, () => RequestStep(15));
            });
            break;
        case 15:
            if (DialogReady)
            {
                if (downloadProgress.failed != 0)
                {
                    RequestStep(16);
                    ShowDownloadError();
                }
                else
                    RequestStep(17);
            }
            break;
        case 17:
            if (System != null && !System.ServiceCheckEnabled)
                RequestStep(20);
            else if (startSteps.ServiceCheckDue(Now()))
            {
                AskServiceState(OnSecondServiceState);
                RequestStep(18);
            }
            else
                RequestStep(startSteps.serviceOpen != 0 ? 20 : 19);
            break;
        case 19:
            OpenOneButtonDialog(ContentsDatabase.GetSystemText(TitleNames.ClosedTitleKey),
                                ContentsDatabase.GetSystemText(TitleNames.ClosedMessageKey), BackToOpening);
            break;
        case 20:
            RequestStep(21);
            RequestDeviceCheck(null);
            break;
        case 22:
            RequestStep(27);
            break;
        case 25:
            RequestStep(26);
            comm.ForwardQoDataAlt(OnForward, true);
            break;
        case 27:
            RequestState(ReturnFromLobby);
            break;
        }
    }

    // Runs work on a worker thread; an exception there is logged and the sequence goes to the fallback step.
    void StartWorker(Action work, int fallbackStep)
    {
        var worker = new Thread(() => {
            try
            {
                work();
            }
            catch (Exception e)
            {
                Debug.LogError("Title start: " + e.Message);
                RequestStep(fallbackStep);
            }
        });
        worker.IsBackground = true;
        worker.Start();
    }

    void AskServiceState(Action<CommResult, GetServiceStateResponse> handler)
    {
        CommHandler comm = Comm;
        comm.ClientText1 = UserIdentifier;
        comm.ClientText2 = VersionText();
        comm.GetServiceState(handler, false);
    }

    // Back to the opening: the menu hidden, this state's step reset.
    void BackToOpening()
    {
        SetActive(menuRoot, false);
        startSteps.current = 0;
        RequestState(Initialize);
    }

    // A service answer whose addresses are neither https nor http to a loopback host counts as failed.
    static bool AcceptServiceAnswer(GetServiceStateResponse answer)
    {
        return answer != null && ServerUrls.ApplyServiceHosts(answer.gameServerBase, answer.contentServerBase);
    }

    void OnFirstServiceState(CommResult result, GetServiceStateResponse answer)
    {
        if (result.StatusCode != 0 || !AcceptServiceAnswer(answer))
        {
            if (result.StatusCode == 0)
                Debug.LogError("Title start: the service state names an address that is not allowed");
            Comm.ShowErrorDialog(3000, BackToOpening);
            return;
        }
        startSteps.lastServiceCheck = Now();
        startSteps.serviceOpen = (byte)(answer.flag1 ? 1 : 0);
        if (System != null)
            System.OptionsVariant = answer.flag3;
        RequestStep(3);
    }

    void OnSecondServiceState(CommResult result, GetServiceStateResponse answer)
    {
        bool open = result.StatusCode == 0 && answer != null && answer.flag1;
        startSteps.serviceOpen = (byte)(open ? 1 : 0);
        if (open)
            startSteps.lastServiceCheck = Now();
        if (!open)
            Comm.HideConnectingIndicator(null);
        RequestStep(open ? 20 : 19);
    }

    void OnTextVersion(CommResult result, string text)
    {
        if (result.StatusCode != 0)
        {
            Comm.HideConnectingIndicator(ShowDownloadError);
            return;
        }
        bool usable = ContentsDatabase.CheckVersion(text);
        startSteps.localDataUsable = (byte)(usable ? 1 : 0);
        int version;
        startSteps.serverTextVersion = int.TryParse((text ?? "").Trim(), NumberStyles.Integer,
                                                    CultureInfo.InvariantCulture, out version) ? version : 0;
        if (!usable)
        {
            RequestStep(5);
            return;
        }
        StartWorker(() => {
            try
            {
                ContentsDatabase.LoadFromCache();
            }
            catch (Exception)
            {
                // A device copy that does not load is not usable: the data is downloaded again.
                startSteps.localDataUsable = 0;
                throw;
            }
            if (GameRoot.TextDependent != null)
                GameRoot.TextDependent.Refresh();
            RequestStep(5);
        }, 5);
    }

    void OnDataVersion(CommResult result, int number)
    {
        LastNumberTime = Now();
        if (result.StatusCode != 0)
        {
            Debug.Log("Title start: data version failed with " + result.StatusCode);
            Comm.HideConnectingIndicator(() => RequestStep(6));
            return;
        }
        SaveData.SystemStorage storage = Storage;
        int stored = storage != null ? storage.DataVersion : 0;
        Debug.Log("Title start: data version stored " + stored + ", server " + number);
        startSteps.serverDataVersion = number;
        bool current = stored != 0 && startSteps.localDataUsable != 0 && stored >= number;
        Comm.HideConnectingIndicator(() => RequestStep(current ? 17 : 6));
    }

    void OpenDownloadNotice()
    {
        OpenDialog(new NoticeDialogParam {
            title = "", message = DownloadNoticeText(System != null && System.OptionsVariant), overlayAlpha = 0.5f,
            lineCount = 15, option = 1,
            onClosed = () => FadeIn(0.8, () => {
                SaveData.SystemStorage storage = Storage;
                int stored = storage != null ? storage.DataVersion : 0;
                // Stale data is downloaded too: the copy must be usable and not older than the server's.
                if (startSteps.localDataUsable != 0 && stored > 0 && stored >= startSteps.serverDataVersion)
                    RequestStep(12);
                else
                {
                    downloadProgress.ResetForParts();
                    RequestStep(8);
                }
            }),
        });
    }

    // The text entries under the notice prefix, each followed by the separator.
    public static string DownloadNoticeText(bool variant)
    {
        string prefix = variant ? TitleNames.NoticePrefixVariant : TitleNames.NoticePrefix;
        var text = new StringBuilder();
        foreach (string key in ContentsDatabase.TextKeys())
        {
            if (!key.StartsWith(prefix, StringComparison.Ordinal))
                continue;
            if (!variant && key.StartsWith(TitleNames.NoticePrefixVariant, StringComparison.Ordinal))
                continue;
            text.Append(ContentsDatabase.GetText(key)).Append(TitleNames.NoticeSeparator);
        }
        return text.ToString();
    }

    public static string PartName(int index)
    {
        return TitleNames.PartPrefix + index.ToString(CultureInfo.InvariantCulture) + TitleNames.PartSeparator + "1" +
               TitleNames.PartExtension;
    }

    void OnDataPart(CommResult result, byte[] bytes)
    {
        if (result.StatusCode != 0)
        {
            Debug.Log("Title start: data part failed with " + result.StatusCode);
            CloseDialog();
            RequestStep(10);
            return;
        }
        ShowProgressText(downloadProgress.text);
        partCommitted = false;
        StartWorker(() => {
            if (!ContentsDatabase.InstallPackage(bytes, true))
            {
                RequestStep(10);
                return;
            }
            partCommitted = true;
            if (GameRoot.TextDependent != null)
                GameRoot.TextDependent.Refresh();
            Interlocked.Increment(ref downloadProgress.partIndex);
            Interlocked.Increment(ref downloadProgress.partsRead);
            RequestStep(12);
        }, 10);
    }

    // Without the resource download, the server's data version is stored once the package is in.
    void StoreCommittedVersion()
    {
        if (!partCommitted)
            return;
        partCommitted = false;
        SaveData.SystemStorage storage = Storage;
        if (storage == null || startSteps.serverDataVersion <= 0)
            return;
        storage.DataVersion = startSteps.serverDataVersion;
        SaveSystemStorage();
    }

    void OnForward(CommResult result, ForwardQoDataResponse answer)
    {
        Debug.Log("Title start: forward answered " + result.StatusCode);
        if (result.StatusCode != 0)
        {
            Comm.ShowErrorDialog(result.StatusCode, () => RequestState(Initialize));
            return;
        }
        OpenOneButtonDialog(ContentsDatabase.GetText(TitleNames.ForwardDoneTitleKey),
                            ContentsDatabase.GetText(TitleNames.ForwardDoneMessageKey), () => RequestState(Initialize));
    }

    // The fatal download error: its close fades out and reloads the title.
    void ShowDownloadError()
    {
        OpenOneButtonDialog(ContentsDatabase.GetSystemText(TitleNames.DownloadErrorTitleKey),
                            ContentsDatabase.GetSystemText(TitleNames.DownloadErrorMessageKey),
                            () => FadeOut(0.5, ReturnToTitle));
    }

    // A dialog with one button; pressing it closes the dialog, whose close callback goes on.
    protected void OpenOneButtonDialog(string title, string message, Action onClosed)
    {
        OpenDialog(new MessageDialogParam {
            title = title, message = message, overlayAlpha = 0.5f, onClosed = onClosed,
        });
    }

    void ShowProgressText(string text)
    {
        if (Dialog == null || Dialog.currentWindow == null)
            return;
        UIPager pager = Dialog.currentWindow.GetComponentInChildren<UIPager>();
        if (pager != null)
            pager.SetText(text);
    }
}
