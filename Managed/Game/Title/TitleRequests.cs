using System;
using System.Collections.Generic;
using System.Globalization;
using Krel.Common.O.Response;
using VexilEngine;

// The title's account requests. Each wrapper takes its arguments from the title's records, sends through the request
// handler and turns the answer into one of three outcomes: success (the answer stored, then the state's callback), a
// code the state handles (the error dialog of that code, then the state's callback for it), or any other code (the
// error dialog, then the title reloads).
public partial class TitleScene
{
    // A code the caller handles itself, with the callback that runs once the code's error dialog is closed.
    struct CodeCallback
    {
        public int code;
        public Action callback;
        public CodeCallback(int code, Action callback)
        {
            this.code = code;
            this.callback = callback;
        }
    }

    static string ClientVersion { get { return VersionText(); } }

    static string DeviceTokenText()
    {
        PushNotifier notifier = PushNotifier.GetInstance();
        return notifier != null ? notifier.GetDeviceTokenText() : "";
    }

    static string Decimal(long value) { return value.ToString(CultureInfo.InvariantCulture); }

    static int CurrentCharacterId
    {
        get { return System != null ? System.SelectedCharacter : 0; }
        set {
            if (System != null)
                System.SelectedCharacter = value;
        }
    }

    // The common form of a result: success stores and calls on, a listed code shows its dialog and calls its own
    // callback, any other code shows its dialog and reloads the title.
    void Deliver(string operation, CommResult result, Action onSuccess, params CodeCallback[] codes)
    {
        int code = result != null ? result.StatusCode : 3000;
        if (code == 0)
        {
            if (onSuccess != null)
                onSuccess();
            return;
        }
        Debug.Log("Title: " + operation + " answered " + code);
        foreach (CodeCallback listed in codes)
            if (listed.code == code)
            {
                ShowCodeDialog(code, listed.callback);
                return;
            }
        ShowCodeDialog(code, ReturnToTitle);
    }

    protected virtual void ShowCodeDialog(int code, Action closed)
    {
        if (Comm != null)
            Comm.ShowErrorDialog(code, () => {
                if (closed != null)
                    closed();
            });
        else if (closed != null)
            closed();
    }

    static void PlayLoginSound()
    {
        if (GameRoot.Audio != null)
            GameRoot.Audio.PlayLoginSound();
    }

    // A new player identifier for this device.
    public void RequestCreateId(Action success)
    {
        GlobalTitle.IdentifierRecord record = Title.Identifier;
        Comm.ClientText1 = UserIdentifier;
        Comm.ClientText2 = ClientVersion;
        Comm.CreateQoID(record.sessionText, record.number, (result, answer) => Deliver("CreateQoID", result, () => {
            Title.LoginInput.texts[1] = answer != null ? answer.newIdentifier : null;
            Title.Identifier.mode = 0;
            Invoke(success);
        }), true);
    }

    // The account text QoLogin sends: the identifier of this start when there is one, else the device check's.
    public static string IdLoginAccount()
    {
        string text = Title.LoginInput.texts[1];
        return text ?? Title.Identifier.accountText;
    }

    // Log-in with the player identifier.
    public void RequestIdLogin(Action success)
    {
        GlobalTitle.IdentifierRecord record = Title.Identifier;
        Comm.QoLogin(IdLoginAccount(), record.sessionText, record.number, UserIdentifier, ClientVersion, "",
                     (result, answer) => Deliver("QoLogin", result, () => {
                         if (RefuseUserZero(answer != null ? answer.value1 : 0))
                             return;
                         PlayLoginSound();
                         if (System != null)
                             System.LoginKind = 0;
                         if (answer != null)
                         {
                             CurrentCharacterId = answer.value2;
                             Title.UserNumber = answer.value1;
                         }
                         Title.LoginValueB = "";
                         Title.Redirected = false;
                         Title.LoginNumber = 1;
                         Invoke(success);
                     }), true, false);
    }

    // The account's first character, as character creation left it.
    public void RequestAddCharacter(Action success)
    {
        MobileCharaParam creation = Title.CreationRecord ?? new MobileCharaParam();
        Comm.AddQoChara(creation, (result, answer) => Deliver("AddQoChara", result, () => {
            if (answer != null)
                CurrentCharacterId = answer.Int1;
            Title.LoginInput.texts[2] = Decimal(CurrentCharacterId);
            Invoke(success);
        }), true, false);
    }

    // The characters and the current one's information on the identifier route.
    public void RequestIdCharacterInfo(Action success)
    {
        Comm.GetQoCharaInfo(unchecked((uint)CurrentCharacterId), (result, answer) => Deliver("GetQoCharaInfo", result, () => {
            Comm.CharaInfoPending = false;
            Title.SelectedIndex = 0;
            Title.CharaList.Clear();
            if (answer != null && answer.chara != null)
                Title.CharaList.Add(answer.chara);
            Title.SelectedChara = answer != null ? answer.chara : null;
            Title.CharaInfo = answer != null ? answer.charaInfo : null;
            Comm.RebuildLinkedCharacters(Title.CharaList.ToArray());
            Comm.RefreshCharaListCache(0, 0, -10);
            Invoke(success);
        }), true, false);
    }

    // Log-in with the typed identifier and password. Code 6 stores the answer first; with the transfer flag its
    // callback runs at once, without the error dialog.
    public void RequestLogin(Action success, Action code200or203, Action code1, Action code6, bool transfer)
    {
        GlobalTitle.IdentifierRecord record = Title.Identifier;
        GlobalTitle.LoginInputRecord input = Title.LoginInput;
        Comm.Login(input.texts[3], input.texts[4], record.sessionText, record.number, UserIdentifier, ClientVersion,
                   Title.EntryNumber, (result, answer) => {
                       int code = result != null ? result.StatusCode : 3000;
                       if (code == 0 || code == 6)
                           StoreLoginAnswer(answer);
                       if (code == 6 && transfer)
                       {
                           Invoke(code6);
                           return;
                       }
                       Deliver("Login", result, () => {
                           if (RefuseUserZero(Title.UserNumber))
                               return;
                           PlayLoginSound();
                           Invoke(success);
                       }, new CodeCallback(1, code1), new CodeCallback(6, code6), new CodeCallback(200, code200or203),
                          new CodeCallback(203, code200or203));
                   }, true, false);
    }

    // A log-in that names no user could never be continued: the error dialog, then the title again.
    bool RefuseUserZero(int user)
    {
        if (user != 0)
            return false;
        Debug.LogError("Title: the log-in answer names no user");
        ShowCodeDialog(3000, ReturnToTitle);
        return true;
    }

    void StoreLoginAnswer(LoginResponse answer)
    {
        if (answer == null)
            return;
        Title.UserNumber = answer.value1;
        Title.LoginValueB = answer.text2;
        Title.Redirected = answer.value3 != 0;
        Title.LoginNumber = answer.value4;
        Title.Identifier.mode = 1;
        Debug.Log("Title: logged in as user " + answer.value1);
    }

    // The one-time pass of a redirected log-in.
    public void RequestOneTimePass(string pass, Action success, Action code103)
    {
        GlobalTitle.LoginInputRecord input = Title.LoginInput;
        Comm.AuthenticateOneTimePass(input.texts[3], input.texts[4], pass,
                                     (result, answer) => Deliver("AuthenticateOneTimePass", result, success,
                                                                 new CodeCallback(103, code103)), true);
    }

    // The account's characters: the first callback when it has some, the second when it has none.
    public void RequestCharacterList(Action withCharacters, Action withoutCharacters)
    {
        Comm.GetCharaList((byte)Title.EntryNumber, (result, answer) => Deliver("GetCharaList", result, () => {
            Title.CharaList.Clear();
            if (answer != null && answer.charas != null)
                foreach (CharaLookParam chara in answer.charas)
                    if (chara != null)
                        Title.CharaList.Add(chara);
            Invoke(Title.CharaList.Count > 0 ? withCharacters : withoutCharacters);
        }), true, false);
    }

    // The class chosen for a character's first set-up.
    public void RequestMainCharacterSet(Action success)
    {
        Comm.MainCharaInitSet(unchecked((uint)CurrentCharacterId), Title.ChosenClass,
                              (result, answer) => Deliver("MainCharaInitSet", result, success), true);
    }

    // The current character's full information on the password route.
    public void RequestCharacterInfo(Action success, Action code130)
    {
        Title.LoginInput.texts[6] = Decimal(CurrentCharacterId);
        Comm.GetCharaInfo(unchecked((uint)CurrentCharacterId), (result, answer) => Deliver("GetCharaInfo", result, () => {
            Comm.CharaInfoPending = false;
            Title.CharaInfo = answer != null ? answer.charaInfo : null;
            Debug.Log("Title: character class " + (Title.CharaInfo != null ? Title.CharaInfo.Byte5 : 0));
            Comm.RefreshCharaListCache(0, 0, -10);
            Invoke(success);
        }, new CodeCallback(130, code130)), true, false);
    }

    // The pass phrase as its four fields hold it: the password route's panel on route 1, the identifier route's
    // otherwise.
    public string PassPhraseText()
    {
        UITextField[] fields = System != null && System.LoginKind == 1 ? ui.passPhraseFieldsB : ui.passPhraseFieldsA;
        var text = new global::System.Text.StringBuilder();
        if (fields != null)
            foreach (UITextField field in fields)
                if (field != null && field.text != null)
                    text.Append(field.text);
        return text.ToString();
    }

    // The device change with a pass phrase.
    public void RequestDeviceChange(Action success, Action code145or123, Action code124)
    {
        bool passwordRoute = System != null && System.LoginKind == 1;
        string identifier = passwordRoute || ui.transferIdField == null ? "" : ui.transferIdField.text ?? "";
        Comm.ChangeDevice(PassPhraseText(), identifier, Title.Identifier.number,
                          (result, answer) => Deliver("ChangeDevice", result, success, new CodeCallback(145, code145or123),
                                                      new CodeCallback(123, code145or123), new CodeCallback(124, code124)),
                          true);
    }

    // The push-notification settings as the system storage holds them.
    public void RequestPushSettings(Action success)
    {
        int flags = Storage != null ? Storage.PushBits : 0;
        Comm.SetPushNotificationEnables(DeviceTokenText(), flags,
                                        (result, answer) => Deliver("SetPushNotificationEnables", result, success), true);
    }

    // The pass-phrase route of a log-in answer.
    public void RequestPassPhrase(Action success, Action code270, Action code271, Action code272, Action code273)
    {
        GlobalTitle.LoginInputRecord input = Title.LoginInput;
        Comm.SendPassPhrase(Title.Identifier.number, input.texts[3], input.texts[4], Title.EntryNumber,
                            (result, answer) => Deliver("SendPassPhrase", result, success,
                                                        new CodeCallback(270, code270), new CodeCallback(271, code271),
                                                        new CodeCallback(272, code272), new CodeCallback(273, code273)),
                            true);
    }

    // The device check, from the start sequence (success == null: its step tracker goes on) or from the new-account
    // chain. Bits 0 and 1 of the start flags are set and saved before the first check.
    public void RequestDeviceCheck(Action success)
    {
        OfferWallHandler offerWall = OfferWall();
        if (offerWall != null)
            offerWall.SetGuid(UserIdentifier);
        SaveData.SystemStorage storage = Storage;
        int flags = 0;
        if (storage != null)
        {
            if ((storage.StartFlags & 1) == 0)
            {
                storage.StartFlags |= 3;
                SaveSystemStorage();
            }
            flags = storage.StartFlags;
        }
        Debug.Log("Title: device check for " + UserIdentifier);
        bool inStartSequence = success == null;
        Comm.DeviceDiscerment(UserIdentifier, ClientVersion, DeviceTokenText(), flags,
                              (result, answer) => OnDeviceChecked(result, answer, success, inStartSequence), true);
    }

    void OnDeviceChecked(CommResult result, DeviceDiscermentResponse answer, Action success, bool inStartSequence)
    {
        int code = result != null ? result.StatusCode : 3000;
        if (code == 0 && answer != null && !string.IsNullOrEmpty(answer.text8) && !ServerUrls.IsAcceptable(answer.text8))
        {
            Debug.LogError("Title: the notice address is not allowed");
            code = 3000;
        }
        if (code == 0 && answer != null)
        {
            StoreDeviceAnswer(result, answer);
            Debug.Log("Title: device known, mode " + Title.Identifier.mode);
            if (inStartSequence)
                RequestStep(22);
            else
                Invoke(success);
            return;
        }
        if (code == 7 && inStartSequence)
        {
            OpenOneButtonDialog("", ContentsDatabase.GetText(TitleNames.ForwardNoticeKey), () => RequestStep(25));
            return;
        }
        if (code == 3002 && inStartSequence)
        {
            RequestStep(24);
            Comm.ShowErrorDialogWithChoices(3002, () => RequestStep(20), BackToOpening);
            return;
        }
        // Outside the start sequence no step would carry out the forward or the retry: back to the opening.
        if (inStartSequence)
            RequestStep(23);
        Comm.ShowErrorDialog(code, BackToOpening);
    }

    void StoreDeviceAnswer(CommResult result, DeviceDiscermentResponse answer)
    {
        GlobalTitle.IdentifierRecord record = Title.Identifier;
        record.firstLaunch = answer.flag1;
        record.returnPanel = answer.flag2;
        record.hasIdentifier = answer.flag3;
        record.number = answer.value4;
        record.sessionText = result.SessionValue;
        record.firstText = answer.text6;
        record.accountText = answer.text7;
        Title.LoginInput.texts[1] = answer.text7;
        switch (answer.value5)
        {
        case 0: record.mode = 0; break;
        case 1: record.mode = 1; break;
        case 2: record.mode = -1; break;
        default:
            Debug.Log("Title: unknown device mode " + answer.value5);
            record.mode = -1;
            break;
        }
        startSteps.noticeAddress = answer.text8;
        if (answer.flag1 && GameRoot.AdMeasure != null)
            GameRoot.AdMeasure.ReportFirstLaunch();
    }

    static void Invoke(Action action)
    {
        if (action != null)
            action();
    }
}
