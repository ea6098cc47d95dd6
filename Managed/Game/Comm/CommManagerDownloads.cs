using System;
using System.Collections;
using System.Globalization;
using System.IO;
using System.Text.RegularExpressions;
using Krel.Common.O.Response;
using VexilEngine;
using R = RequestRoutes;

// Content downloads (a text, named bytes, the character settings, figure and system files, a number) and the
// untyped post. They wait for the connection like every request, send no form and no header table, and can read
// local data from under the application's data folder instead of the content server.
public partial class CommManager
{
    const float kBytesTimeout = 150f;
    static readonly Regex s_PlainName = new Regex("^[A-Za-z0-9._-]+$");

    // A file or part name that can only name a file inside its folder: letters, digits, '.', '_', '-', never "..".
    public static bool IsPlainName(string name)
    {
        return name != null && s_PlainName.IsMatch(name) && name.IndexOf("..", StringComparison.Ordinal) < 0;
    }

    // Local data: environment 2, or environment 0 on the Windows editor.
    public static bool UseLocalData()
    {
        int environment = GameRoot.Debug != null ? GameRoot.Debug.ServerEnvironment : 0;
        return environment == 0 ? Application.platform == RuntimePlatform.WindowsEditor : environment == 2;
    }

    static string LocalBase() { return ProtocolRequest.ContentLocalPrefix + Application.dataPath + ProtocolRequest.ContentLocalSuffix; }

    // A file address inside the application's data folder (no "..", nothing after the data path but plain names).
    static bool IsLocalAddress(string url)
    {
        string prefix = ProtocolRequest.ContentLocalPrefix + Application.dataPath + "/";
        if (url == null || !url.StartsWith(prefix, StringComparison.Ordinal))
            return false;
        foreach (string part in url.Substring(prefix.Length).Split('/'))
            if (!IsPlainName(part))
                return false;
        return true;
    }

    static bool IsContentAddress(string url) { return ServerUrls.IsAcceptable(url) || IsLocalAddress(url); }

    public virtual Coroutine GetText() { return StartCoroutine(new DownloadCoroutine(this, DownloadKind.Text, null)); }
    public virtual void OnGetText(CommResult result, string text) { }

    public virtual Coroutine GetBytes(string name) { return StartCoroutine(new DownloadCoroutine(this, DownloadKind.Bytes, name)); }
    public virtual void OnGetBytes(CommResult result, byte[] bytes) { }

    public virtual Coroutine DownloadCharacterSettings()
    {
        return StartCoroutine(new DownloadCoroutine(this, DownloadKind.Settings, null));
    }
    public virtual void OnDownloadCharacterSettings(CommResult result, byte[] bytes) { }

    public virtual Coroutine DownloadFigureData(string name)
    {
        return StartCoroutine(new DownloadCoroutine(this, DownloadKind.Figure, name));
    }
    public virtual void OnDownloadFigureData(CommResult result, byte[] bytes) { }

    public virtual Coroutine DownloadSystemFile(string name)
    {
        return StartCoroutine(new DownloadCoroutine(this, DownloadKind.System, name));
    }
    public virtual void OnDownloadSystemFile(CommResult result, byte[] bytes) { }

    public virtual Coroutine GetNumber() { return StartCoroutine(new DownloadCoroutine(this, DownloadKind.Number, null)); }
    public virtual void OnGetNumber(CommResult result, int number) { }

    // Sends the fixed text and, on success, delivers the argument's status code (the answer is not decoded).
    public virtual Coroutine PostUntyped(CommResult status)
    {
        int code = status != null ? status.StatusCode : 0;
        return StartCoroutine(new DownloadCoroutine(this, DownloadKind.Untyped, null) { untypedStatus = code });
    }
    public virtual void OnPostUntyped(CommResult result, string text) { }

    enum DownloadKind { Text, Bytes, Settings, Figure, System, Number, Untyped }

    sealed class DownloadCoroutine : IEnumerator, IDisposable
    {
        readonly CommManager owner;
        readonly DownloadKind kind;
        readonly string name;
        public int untypedStatus;
        object current;
        int state;

        public DownloadCoroutine(CommManager owner, DownloadKind kind, string name)
        {
            this.owner = owner;
            this.kind = kind;
            this.name = name;
            context = owner.NextCallContext;
            owner.NextCallContext = null;
        }

        // The caller's context, current while this download's callback operation runs.
        readonly object context;

        void Deliver(Action delivery)
        {
            object saved = owner.CurrentCallContext;
            owner.CurrentCallContext = context;
            try
            {
                delivery();
            }
            finally
            {
                owner.CurrentCallContext = saved;
            }
        }

        DownloadCallback Delivering(DownloadCallback callback)
        {
            return (result, bytes) => Deliver(() => callback(result, bytes));
        }

        public object Current { get { return current; } }
        public void Reset() { throw new NotSupportedException(); }
        public void Dispose() { state = -1; }

        public bool MoveNext()
        {
            int step = state;
            state = -1;
            if (step == 2)
            {
                DeliverCached();
                return false;
            }
            if (step != 0 && step != 1)
                return false;
            if (owner.IsBusy())
            {
                current = null;
                state = 1;
                return true;
            }
            bool named = kind == DownloadKind.Bytes || kind == DownloadKind.Figure || kind == DownloadKind.System;
            if (named && !IsPlainName(name))
            {
                Refuse();
                return false;
            }
            string contentBase = UseLocalData() ? LocalBase() : ServerUrls.ContentServer;
            GlobalSystem system = GameRoot.System;
            switch (kind)
            {
            case DownloadKind.Text:
                Fetch(contentBase + ProtocolRequest.ContentText, CompleteText);
                break;
            case DownloadKind.Bytes:
                owner.timeoutOverride = kBytesTimeout;
                Fetch(contentBase + ProtocolRequest.ContentBytes + name, CompleteBytes);
                break;
            case DownloadKind.Number:
                Fetch(UseLocalData()
                          ? ProtocolRequest.ContentLocalPrefix + Application.dataPath + ProtocolRequest.ContentLocalNumberSuffix
                          : ClientInfo.ContentUrlFor(GameRoot.Debug != null ? GameRoot.Debug.ServerEnvironment : 0,
                                                     (int)Application.platform, Application.dataPath) +
                                ProtocolRequest.ContentNumber,
                      CompleteNumber);
                break;
            case DownloadKind.Untyped:
                var form = new WWWForm();
                form.AddField(RequestKeys.ClientText2, ProtocolRequest.FixedText);
                string url = Address(R.PostUntypedBase, R.PostUntypedPath);
                if (!ServerUrls.IsAcceptable(url))
                    Refuse();
                else
                    owner.Request(url, form, null, CompleteUntyped, false, false);
                break;
            case DownloadKind.Settings:
                if (system != null && system.CharacterSettings != null)
                    return WaitOneStep();
                owner.DownloadBytes(contentBase + ProtocolRequest.ContentSettings,
                                    Delivering(owner.OnDownloadCharacterSettings), StoreSettings);
                break;
            case DownloadKind.Figure:
            case DownloadKind.System:
                if (system != null && Cache(system).ContainsKey(name))
                    return WaitOneStep();
                owner.DownloadBytes(contentBase + ProtocolRequest.ContentFiles + name, Delivering(Callback()),
                                    StoreFile);
                break;
            }
            return false;
        }

        bool WaitOneStep()
        {
            current = null;
            state = 2;
            return true;
        }

        System.Collections.Generic.Dictionary<string, byte[]> Cache(GlobalSystem system)
        {
            return kind == DownloadKind.Figure ? system.FigureFiles : system.SystemFiles;
        }

        DownloadCallback Callback()
        {
            return kind == DownloadKind.Figure ? (DownloadCallback)owner.OnDownloadFigureData : owner.OnDownloadSystemFile;
        }

        void DeliverCached()
        {
            GlobalSystem system = GameRoot.System;
            if (kind == DownloadKind.Settings)
                Deliver(() => owner.OnDownloadCharacterSettings(MakeSuccessResult(), system.CharacterSettings));
            else
                Deliver(() => Callback()(MakeSuccessResult(), Cache(system)[name]));
        }

        void StoreSettings(byte[] bytes)
        {
            if (GameRoot.System != null)
                GameRoot.System.CharacterSettings = bytes;
        }

        void StoreFile(byte[] bytes)
        {
            if (GameRoot.System != null)
                Cache(GameRoot.System)[name] = bytes;
        }

        void Fetch(string url, Action completion)
        {
            if (!IsContentAddress(url))
            {
                if (kind == DownloadKind.Bytes)
                    owner.timeoutOverride = 0f;
                Refuse();
                return;
            }
            owner.Request(url, null, null, completion, false, false);
        }

        void Refuse()
        {
            CommResult refused = MakeRefusedResult();
            switch (kind)
            {
            case DownloadKind.Text: Deliver(() => owner.OnGetText(refused, null)); break;
            case DownloadKind.Bytes: Deliver(() => owner.OnGetBytes(refused, null)); break;
            case DownloadKind.Number: Deliver(() => owner.OnGetNumber(refused, 0)); break;
            case DownloadKind.Untyped: Deliver(() => owner.OnPostUntyped(refused, "")); break;
            case DownloadKind.Settings: Deliver(() => owner.OnDownloadCharacterSettings(refused, null)); break;
            default: Deliver(() => Callback()(refused, null)); break;
            }
        }

        void CompleteText()
        {
            CommResult result;
            string text = null;
            if (owner.IsSucceeded())
            {
                result = MakeSuccessResult();
                text = owner.GetFinishedWWW().text;
            }
            else
            {
                result = owner.MakeFailureResult();
            }
            owner.ResetState();
            Deliver(() => owner.OnGetText(result, text));
        }

        void CompleteBytes()
        {
            owner.timeoutOverride = 0f;
            CommResult result;
            byte[] bytes = null;
            if (owner.IsSucceeded())
            {
                result = MakeSuccessResult();
                bytes = owner.GetFinishedWWW().bytes;
            }
            else
            {
                result = owner.MakeFailureResult();
            }
            owner.ResetState();
            Deliver(() => owner.OnGetBytes(result, bytes));
        }

        void CompleteNumber()
        {
            var result = new CommResult();
            int number = 0;
            if (owner.IsSucceeded())
            {
                if (!int.TryParse(owner.GetFinishedWWW().text, NumberStyles.Integer, CultureInfo.InvariantCulture,
                                  out number))
                {
                    number = 0;
                    result.StatusCode = ProtocolRequest.LocalFailureCode;
                }
            }
            else
            {
                result = owner.MakeFailureResult();
            }
            owner.ResetState();
            Deliver(() => owner.OnGetNumber(result, number));
        }

        void CompleteUntyped()
        {
            var result = new CommResult();
            if (owner.IsSucceeded())
                result.StatusCode = untypedStatus;
            else
                result = owner.MakeFailureResult();
            owner.ResetState();
            Deliver(() => owner.OnPostUntyped(result, ""));
        }
    }
}
