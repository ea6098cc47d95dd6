using System;
using System.Collections;
using System.Globalization;
using System.Threading;
using Krel.Common.O.Response;
using VexilEngine;

// The operations that differ from the common pattern: sign-in (the client texts and the user number), the
// character list (which characters are linked), the service state, the downloads and untyped posts that pass
// every result to their caller, and the two downloads decoded on a worker thread.
public partial class CommHandler
{
    readonly OperationRecord<string> OnGetTextRecord = new OperationRecord<string>();
    readonly OperationRecord<byte[]> OnGetBytesRecord = new OperationRecord<byte[]>();
    readonly OperationRecord<FigureData> OnDownloadCharacterSettingsRecord = new OperationRecord<FigureData>();
    readonly OperationRecord<FigureSettingBook> OnDownloadFigureDataRecord = new OperationRecord<FigureSettingBook>();
    readonly OperationRecord<byte[]> OnDownloadSystemFileRecord = new OperationRecord<byte[]>();
    readonly OperationRecord<int> OnGetNumberRecord = new OperationRecord<int>();
    readonly OperationRecord<string> OnPostUntypedRecord = new OperationRecord<string>();
    readonly OperationRecord<Response> OnPostSimpleARecord = new OperationRecord<Response>();

    // The client texts are stored at once; the second is not sent.
    public void DeviceDiscerment(string text1, string text2, string notifyText, int notifyFlags,
                                 Action<CommResult, DeviceDiscermentResponse> callback, bool closeIndicatorFirst)
    {
        ClientText1 = text1;
        ClientText2 = text2;
        Action action = null;
        action = () => ShowConnectingIndicator(0, () => SendWith(OnDeviceDiscermentRecord, callback,
            closeIndicatorFirst, action, () => DeviceDiscerment(text1, notifyText, notifyFlags)));
        StartCoroutine(RunRequest(action));
    }

    // The pass phrase and linked identifier come first; the identity number is sent before them.
    public void ChangeDevice(string passPhrase, string linkedId, int identityNumber,
                             Action<CommResult, ChangeDeviceResponse> callback, bool closeIndicatorFirst)
    {
        Action action = null;
        action = () => ShowConnectingIndicator(0, () => SendWith(OnChangeDeviceRecord, callback, closeIndicatorFirst,
            action, () => ChangeDevice(UserNumber, identityNumber, ClientText1, ClientText2, passPhrase, linkedId,
                                            SessionText)));
        StartCoroutine(RunRequest(action));
    }

    // Always without a visible indicator; the linked choice is made when the request runs.
    public void GrindItem(uint chara, ulong item, ulong y, ulong z, Action<CommResult, GrindItemResponse> callback,
                          bool closeIndicatorFirst)
    {
        Action action = null;
        action = () => {
            QuietIndicator = true;
            bool linked = IsLinkedCharacter(chara);
            ShowConnectingIndicator(0, () => {
                if (linked)
                    SendWith(OnGrindItemLinkedRecord, callback, closeIndicatorFirst, action,
                             () => GrindItemLinked(UserNumber, ClientText1, ClientText2, chara, item, y, z,
                                                        SessionText));
                else
                    SendWith(OnGrindItemRecord, callback, closeIndicatorFirst, action,
                             () => GrindItem(UserNumber, ClientText1, ClientText2, chara, item, y, z,
                                                  SessionText));
            });
        };
        StartCoroutine(RunRequest(action));
    }

    // ---- untyped operations: every result reaches the caller ----

    public void GetText(Action<CommResult, string> callback, bool closeIndicatorFirst)
    {
        Action action = null;
        action = () => ShowConnectingIndicator(2, () => SendWith(OnGetTextRecord, callback, closeIndicatorFirst,
                                                                 action, () => GetText()));
        StartCoroutine(RunRequest(action));
    }

    public void GetBytes(string name, Action<CommResult, byte[]> callback, bool closeIndicatorFirst)
    {
        OperateQuietly(OnGetBytesRecord, callback, closeIndicatorFirst, () => GetBytes(name));
    }

    // Downloads the character settings and decodes them on a worker thread.
    public void QueueRequest(Action<CommResult, FigureData> callback, bool closeIndicatorFirst)
    {
        OperateQuietly(OnDownloadCharacterSettingsRecord, callback, closeIndicatorFirst,
                       () => DownloadCharacterSettings());
    }

    public void DownloadFigureData(string name, Action<CommResult, FigureSettingBook> callback,
                                   bool closeIndicatorFirst)
    {
        OperateQuietly(OnDownloadFigureDataRecord, callback, closeIndicatorFirst, () => DownloadFigureData(name));
    }

    public void DownloadSystemFile(string name, Action<CommResult, byte[]> callback, bool closeIndicatorFirst)
    {
        OperateQuietly(OnDownloadSystemFileRecord, callback, closeIndicatorFirst, () => DownloadSystemFile(name));
    }

    public void GetNumber(Action<CommResult, int> callback, bool closeIndicatorFirst)
    {
        OperateQuietly(OnGetNumberRecord, callback, closeIndicatorFirst, () => GetNumber());
    }

    public void PostUntyped(CommResult status, Action<CommResult, string> callback, bool closeIndicatorFirst)
    {
        Operate(OnPostUntypedRecord, callback, closeIndicatorFirst, 0, () => PostUntyped(status));
    }

    public void PostSimpleA(Action<CommResult, Response> callback)
    {
        Operate(OnPostSimpleARecord, callback, true, 0, () => PostSimpleA(UserNumber, ClientText1, ClientText2));
    }

    public override void OnGetText(CommResult result, string text) { Deliver(result, text, CallOf(OnGetTextRecord)); }
    public override void OnGetBytes(CommResult result, byte[] bytes) { Deliver(result, bytes, CallOf(OnGetBytesRecord)); }
    public override void OnGetNumber(CommResult result, int number) { Deliver(result, number, CallOf(OnGetNumberRecord)); }

    public override void OnDownloadSystemFile(CommResult result, byte[] bytes)
    {
        Deliver(result, bytes, CallOf(OnDownloadSystemFileRecord));
    }

    public override void OnPostUntyped(CommResult result, string text)
    {
        OperationRecord<string> record = CallOf(OnPostUntypedRecord);
        if (result.StatusCode == 0)
            Deliver(result, text, record);
        else
            HideConnectingIndicator(() => Invoke(record, result, text));
    }

    public override void OnPostSimpleA(CommResult result, Response response)
    {
        OperationRecord<Response> record = CallOf(OnPostSimpleARecord);
        HideConnectingIndicator(() => Invoke(record, result, response));
    }

    public override void OnDownloadCharacterSettings(CommResult result, byte[] bytes)
    {
        StartCoroutine(DecodeThenDeliver(result, bytes, CallOf(OnDownloadCharacterSettingsRecord)));
    }

    public override void OnDownloadFigureData(CommResult result, byte[] bytes)
    {
        StartCoroutine(DecodeThenDeliver(result, bytes, CallOf(OnDownloadFigureDataRecord)));
    }

    // Decodes a successful download on a worker thread, waiting frame by frame; bytes that do not decode deliver
    // the local failure and no record.
    IEnumerator DecodeThenDeliver<T>(CommResult result, byte[] bytes, OperationRecord<T> record) where T : class
    {
        T value = null;
        if (result.StatusCode == 0)
        {
            var job = new DecodeJob { bytes = bytes, type = typeof(T) };
            var worker = new Thread(job.Run);
            worker.IsBackground = true;
            worker.Start();
            while (!job.Done)
                yield return null;
            value = job.value as T;
            if (value == null)
                result = MakeParseFailureResult();
        }
        Deliver(result, value, record);
    }

    sealed class DecodeJob
    {
        public byte[] bytes;
        public Type type;
        public object value;
        int done;

        public bool Done { get { return Volatile.Read(ref done) != 0; } }

        public void Run()
        {
            try
            {
                if (bytes != null)
                    value = ContentsUtil.Deserialize(bytes, type);
            }
            catch (Exception)
            {
                value = null;
            }
            Volatile.Write(ref done, 1);
        }
    }

    // ---- result callbacks beyond the pattern ----

    public override void OnLogin(CommResult result, LoginResponse response)
    {
        if (response != null)
            UserNumber = unchecked((uint)response.value1);
        HandleResult(result, response, CallOf(OnLoginRecord), false, true, true);
    }

    public override void OnLoginAlt(CommResult result, LoginResponse response)
    {
        if (response != null)
            UserNumber = unchecked((uint)response.value1);
        HandleResult(result, response, CallOf(OnLoginRecord), false, true, true);
    }

    public override void OnQoLogin(CommResult result, QoLoginResponse response)
    {
        if (response != null)
            UserNumber = unchecked((uint)response.value1);
        HandleResult(result, response, CallOf(OnQoLoginRecord), false, true, true);
    }

    // Whatever the code, the session values are emptied first.
    public override void OnLogout(CommResult result, LogoutResponse response)
    {
        SessionText = "";
        UserNumber = 0;
        ClientText1 = "";
        ClientText2 = "";
        HandleResult(result, response, CallOf(OnLogoutRecord), false, true, true);
    }

    public override void OnGetCharaList(CommResult result, GetCharaListResponse response)
    {
        LinkedCharacters.Clear();
        HandleResult(result, response, CallOf(OnGetCharaListRecord), false, true, true);
        if (response != null && response.charas != null)
            foreach (CharaLookParam chara in response.charas)
                if (chara != null)
                    LinkedCharacters[chara.UInt1.ToString(CultureInfo.InvariantCulture)] = chara.Code3 == 1;
    }

    // A service that is not open answers as code 202 (the store notice).
    public override void OnGetServiceState(CommResult result, GetServiceStateResponse response)
    {
        if (response != null && !response.flag2)
            result.StatusCode = 202;
        HandleResult(result, response, CallOf(OnGetServiceStateRecord), true, true, true);
    }
}
