using System;
using Krel.Common.O.Response;
using VexilEngine;
using K = RequestKeys;
using R = RequestRoutes;

// The request and callback operations of the server operations, each request's form fields in their wire order.
// Arguments are captured when the request is called; the form is built when the connection is idle.
public partial class CommManager
{
    // ---- sign-in and characters ----

    public virtual Coroutine Login(string account1, string account2, string identityText, int identityNumber,
                                   string text1, string text2, int accountMode, string extraText)
    {
        return Run<LoginResponse>(R.LoginBase, R.LoginPath, OnLogin, f => {
            SignInFields(f, account1, account2, accountMode, text1, text2, identityText, identityNumber);
            f.Text(K.ExtraText, extraText);
        });
    }
    public virtual void OnLogin(CommResult result, LoginResponse response) { }

    public virtual Coroutine LoginAlt(string account1, string account2, string identityText, int identityNumber,
                                      string text1, string text2, int accountMode)
    {
        return Run<LoginResponse>(R.LoginAltBase, R.LoginAltPath, OnLoginAlt, f =>
            SignInFields(f, account1, account2, accountMode, text1, text2, identityText, identityNumber));
    }
    public virtual void OnLoginAlt(CommResult result, LoginResponse response) { }

    static void SignInFields(WWWForm f, string account1, string account2, int accountMode, string text1, string text2,
                             string identityText, int identityNumber)
    {
        f.Text(K.AccountText1, account1);
        f.Text(K.AccountText2, account2);
        f.Num(K.AccountMode, accountMode);
        f.Text(K.ClientText1, text1);
        f.Text(K.ClientText2, text2);
        f.Text(K.IdentityText, identityText);
        f.Num(K.IdentityNumber, identityNumber);
    }

    public virtual Coroutine RegistPlayerIDName(uint user, string text1, string text2, string playerName,
                                                string session, bool callbackA)
    {
        Action<CommResult, RegistPlayerIDNameResponse> callback = callbackA
            ? (Action<CommResult, RegistPlayerIDNameResponse>)OnRegistPlayerIDNameA : OnRegistPlayerIDNameB;
        return Run(R.RegistPlayerIDNameBase, R.RegistPlayerIDNamePath, callback, f => {
            f.Common(user, text1, text2);
            f.Text(K.PlayerName, playerName);
            f.Text(K.Session, session);
        });
    }
    public virtual void OnRegistPlayerIDNameB(CommResult result, RegistPlayerIDNameResponse response) { }
    public virtual void OnRegistPlayerIDNameA(CommResult result, RegistPlayerIDNameResponse response) { }

    public virtual Coroutine GetCharaList(uint user, string text1, string text2, string session, int accountMode)
    {
        return Run<GetCharaListResponse>(R.GetCharaListBase, R.GetCharaListPath, OnGetCharaList, f => {
            f.Common(user, text1, text2);
            f.Text(K.Session, session);
            f.Num(K.AccountMode, accountMode);
        });
    }
    public virtual void OnGetCharaList(CommResult result, GetCharaListResponse response) { }

    public virtual Coroutine MainCharaInitSet(uint user, string text1, string text2, uint chara, byte classNumber,
                                              string session)
    {
        return Run<MainCharaInitSetResponse>(R.MainCharaInitSetBase, R.MainCharaInitSetPath, OnMainCharaInitSet, f => {
            f.Common(user, text1, text2);
            f.Num(K.Character, chara);
            f.Num(K.ClassNumber, (uint)classNumber);
            f.Text(K.Session, session);
        });
    }
    public virtual void OnMainCharaInitSet(CommResult result, MainCharaInitSetResponse response) { }

    public virtual Coroutine GetCharaInfo(uint user, string text1, string text2, uint chara, string session)
    {
        return Run<GetCharaInfoResponse>(R.GetCharaInfoBase, R.GetCharaInfoPath, OnGetCharaInfo,
                                         CharaFields(user, text1, text2, chara, session));
    }
    public virtual void OnGetCharaInfo(CommResult result, GetCharaInfoResponse response) { }

    public virtual Coroutine GetMobileCharaInfo(uint user, string text1, string text2, uint chara, string session)
    {
        return Run<GetMobileCharaInfoResponse>(R.GetMobileCharaInfoBase, R.GetMobileCharaInfoPath, OnGetMobileCharaInfo,
                                               CharaFields(user, text1, text2, chara, session));
    }
    public virtual void OnGetMobileCharaInfo(CommResult result, GetMobileCharaInfoResponse response) { }

    public virtual Coroutine AddMobileChara(uint user, string text1, string text2, MobileCharaParam chara, string session)
    {
        return Run<AddMobileCharaResponse>(R.AddMobileCharaBase, R.AddMobileCharaPath, OnAddMobileChara,
                                           CreationFields(user, text1, text2, chara, session));
    }
    public virtual void OnAddMobileChara(CommResult result, AddMobileCharaResponse response) { }

    public virtual Coroutine ForwardCharaInfo(uint user, string text1, string text2, uint chara, string session)
    {
        return Run<ForwardCharaInfoResponse>(R.ForwardCharaInfoBase, R.ForwardCharaInfoPath, OnForwardCharaInfo,
                                             CharaFields(user, text1, text2, chara, session));
    }
    public virtual void OnForwardCharaInfo(CommResult result, ForwardCharaInfoResponse response) { }

    public virtual Coroutine GetShipList()
    {
        return Run<GetShipListResponse>(R.GetShipListBase, R.GetShipListPath, OnGetShipList, f => { });
    }
    public virtual void OnGetShipList(CommResult result, GetShipListResponse response) { }

    // The only operation answered in the XML form, whatever the packed-answer setting says.
    public virtual Coroutine GetServiceState(string text1, string text2)
    {
        return StartCoroutine(new RequestCoroutine<GetServiceStateResponse>(
            this, R.GetServiceStateBase, R.GetServiceStatePath, OnGetServiceState, f => {
                f.Text(K.ClientText1, text1);
                f.Text(K.ClientText2, text2);
            }, true));
    }
    public virtual void OnGetServiceState(CommResult result, GetServiceStateResponse response) { }

    public virtual Coroutine DeviceDiscerment(string text1, string notifyText, int notifyFlags)
    {
        return Run<DeviceDiscermentResponse>(R.DeviceDiscermentBase, R.DeviceDiscermentPath, OnDeviceDiscerment, f => {
            f.Text(K.ClientText1, text1);
            f.Text(K.NotifyText, notifyText);
            f.Num(K.NotifyFlags, notifyFlags);
        });
    }
    public virtual void OnDeviceDiscerment(CommResult result, DeviceDiscermentResponse response) { }

    public virtual Coroutine QoLogin(string linkedId, string identityText, int identityNumber, string text1,
                                     string text2, string extraText)
    {
        return Run<QoLoginResponse>(R.QoLoginBase, R.QoLoginPath, OnQoLogin, f => {
            f.Text(K.LinkedId, linkedId);
            f.Text(K.ClientText1, text1);
            f.Text(K.ClientText2, text2);
            f.Text(K.IdentityText, identityText);
            f.Num(K.IdentityNumber, identityNumber);
            f.Text(K.ExtraText, extraText);
        });
    }
    public virtual void OnQoLogin(CommResult result, QoLoginResponse response) { }

    public virtual Coroutine GetQoCharaInfo(uint user, string text1, string text2, uint chara, string session)
    {
        return Run<GetQoCharaInfoResponse>(R.GetQoCharaInfoBase, R.GetQoCharaInfoPath, OnGetQoCharaInfo,
                                           CharaFields(user, text1, text2, chara, session));
    }
    public virtual void OnGetQoCharaInfo(CommResult result, GetQoCharaInfoResponse response) { }

    public virtual Coroutine CreateQoID(string identityText, int identityNumber, string text1, string text2)
    {
        return Run<CreateQoIDResponse>(R.CreateQoIDBase, R.CreateQoIDPath, OnCreateQoID, f => {
            f.Text(K.ClientText1, text1);
            f.Text(K.ClientText2, text2);
            f.Text(K.IdentityText, identityText);
            f.Num(K.IdentityNumber, identityNumber);
        });
    }
    public virtual void OnCreateQoID(CommResult result, CreateQoIDResponse response) { }

    public virtual Coroutine AddQoChara(uint user, string text1, string text2, MobileCharaParam chara, string session)
    {
        return Run<AddQoCharaResponse>(R.AddQoCharaBase, R.AddQoCharaPath, OnAddQoChara,
                                       CreationFields(user, text1, text2, chara, session));
    }
    public virtual void OnAddQoChara(CommResult result, AddQoCharaResponse response) { }

    // The 92 fields of a character registration. The record is copied when the request is called.
    static Action<WWWForm> CreationFields(uint user, string text1, string text2, MobileCharaParam chara, string session)
    {
        if (chara == null || chara.Colors == null || chara.Colors.Length < 7 || chara.Shapes == null ||
            chara.Shapes.Length < 11 || chara.Settings == null || chara.Settings.Length < 16)
            return Refuse("chara");
        string name = chara.Name;
        byte type = chara.Type, gender = chara.Gender, job = chara.Job, extraByte = chara.ExtraByte;
        ushort extraShort = chara.ExtraShort;
        var colors = new uint[21];
        var settings = new uint[16];
        var shapes = new int[33];
        for (int i = 0; i < 7; ++i)
        {
            ColorIndexParam c = chara.Colors[i];
            if (c == null)
                return Refuse("chara.Colors");
            colors[i * 3] = c.x;
            colors[i * 3 + 1] = c.y;
            colors[i * 3 + 2] = c.z;
        }
        for (int i = 0; i < 16; ++i)
            settings[i] = chara.Settings[i];
        for (int i = 0; i < 11; ++i)
        {
            ShapeValueParam s = chara.Shapes[i];
            if (s == null)
                return Refuse("chara.Shapes");
            shapes[i * 3] = s.x;
            shapes[i * 3 + 1] = s.y;
            shapes[i * 3 + 2] = s.z;
        }
        return f => {
            f.Common(user, text1, text2);
            f.Text(K.Session, session);
            f.Num(K.CreationValueA, (uint)type);
            f.Num(K.CreationValueB, (uint)gender);
            f.Num(K.ClassNumber, (uint)job);
            f.Text(K.CreationName, name);
            f.Num(K.CreationValueD, (uint)extraByte);
            f.Num(K.CreationValueC, (uint)extraShort);
            for (int i = 0; i < colors.Length; ++i)
                f.Num(FormFields.SeriesKey(K.CreationTripleAPrefix, i + 1), colors[i]);
            for (int i = 0; i < settings.Length; ++i)
                f.Num(FormFields.SeriesKey(K.CreationValueListPrefix, i + 1), settings[i]);
            for (int i = 0; i < shapes.Length; ++i)
                f.Num(FormFields.SeriesKey(K.CreationTripleBPrefix, i + 1), shapes[i]);
            for (int i = 0; i < K.CreationZeroCount; ++i)
                f.Num(FormFields.SeriesKey(K.CreationZeroPrefix, i + 1), 0);
        };
    }

    public virtual Coroutine ForwardQoData(uint user, string text1, string text2, string session, uint chara)
    {
        return Run<ForwardQoDataResponse>(R.ForwardQoDataBase, R.ForwardQoDataPath, OnForwardQoDataAlt, f => {
            f.Common(user, text1, text2);
            f.Text(K.Session, session);
            f.Num(K.Character, chara);
        });
    }

    public virtual Coroutine ForwardQoDataAlt(string text1, string text2)
    {
        return Run<ForwardQoDataResponse>(R.ForwardQoDataAltBase, R.ForwardQoDataAltPath, OnForwardQoDataAlt, f => {
            f.Text(K.ClientText1, text1);
            f.Text(K.ClientText2, text2);
        });
    }
    public virtual void OnForwardQoDataAlt(CommResult result, ForwardQoDataResponse response) { }

    public virtual Coroutine SetPassPhrase(uint user, string text1, string text2, string passPhrase, string session)
    {
        return Run<SetPassPhraseResponse>(R.SetPassPhraseBase, R.SetPassPhrasePath, OnSetPassPhrase, f => {
            f.Common(user, text1, text2);
            f.Text(K.PassPhrase, passPhrase);
            f.Text(K.Session, session);
        });
    }
    public virtual void OnSetPassPhrase(CommResult result, SetPassPhraseResponse response) { }

    public virtual Coroutine GetPassPhrase(uint user, string text1, string text2, string session)
    {
        return Run<GetPassPhraseResponse>(R.GetPassPhraseBase, R.GetPassPhrasePath, OnGetPassPhrase, f => {
            f.Common(user, text1, text2);
            f.Text(K.Session, session);
        });
    }
    public virtual void OnGetPassPhrase(CommResult result, GetPassPhraseResponse response) { }

    public virtual Coroutine AuthenticateOneTimePass(uint user, string text1, string text2, string account1,
                                                     string account2, string oneTimePass, string session,
                                                     bool callbackA)
    {
        Action<CommResult, AuthenticateOneTimePassResponse> callback = callbackA
            ? (Action<CommResult, AuthenticateOneTimePassResponse>)OnAuthenticateOneTimePassA
            : OnAuthenticateOneTimePassB;
        return Run(R.AuthenticateOneTimePassBase, R.AuthenticateOneTimePassPath, callback, f => {
            f.Common(user, text1, text2);
            f.Text(K.Session, session);
            f.Text(K.AccountText1, account1);
            f.Text(K.AccountText2, account2);
            f.Text(K.OneTimePass, oneTimePass);
        });
    }
    public virtual void OnAuthenticateOneTimePassB(CommResult result, AuthenticateOneTimePassResponse response) { }
    public virtual void OnAuthenticateOneTimePassA(CommResult result, AuthenticateOneTimePassResponse response) { }

    // Two field lists: with a linked identifier (not empty) it is sent in place of the user number.
    public virtual Coroutine ChangeDevice(uint user, int identityNumber, string text1, string text2, string passPhrase,
                                          string linkedId, string session)
    {
        return Run<ChangeDeviceResponse>(R.ChangeDeviceBase, R.ChangeDevicePath, OnChangeDevice, f => {
            bool linked = linkedId != null && linkedId != "";
            if (!linked)
                f.Num(K.User, user);
            f.Text(K.ClientText1, text1);
            f.Num(K.IdentityNumber, identityNumber);
            f.Text(K.ClientText2, text2);
            f.Text(K.PassPhrase, passPhrase);
            if (linked)
                f.Text(K.LinkedId, linkedId);
            f.Text(K.Session, session);
        });
    }
    public virtual void OnChangeDevice(CommResult result, ChangeDeviceResponse response) { }

    public virtual Coroutine SetPushNotificationEnables(string text1, string text2, string notifyText, int notifyFlags,
                                                        string session)
    {
        return Run<SetPushNotificationEnablesResponse>(R.SetPushNotificationEnablesBase, R.SetPushNotificationEnablesPath,
                                                       OnSetPushNotificationEnables, f => {
            f.Text(K.ClientText1, text1);
            f.Text(K.ClientText2, text2);
            f.Text(K.NotifyText, notifyText);
            f.Num(K.NotifyFlags, notifyFlags);
            f.Text(K.Session, session);
        });
    }
    public virtual void OnSetPushNotificationEnables(CommResult result, SetPushNotificationEnablesResponse response) { }

    // A form builder that refuses the request: the caller's callback gets a local failure and nothing is sent.
    static Action<WWWForm> Refuse(string argument)
    {
        return f => { throw new ArgumentException("refused argument", argument); };
    }

    // U, T1, T2, C, S: the form of every plain character-bound request.
    static Action<WWWForm> CharaFields(uint user, string text1, string text2, uint chara, string session)
    {
        return f => {
            f.Common(user, text1, text2);
            f.Num(K.Character, chara);
            f.Text(K.Session, session);
        };
    }
}
