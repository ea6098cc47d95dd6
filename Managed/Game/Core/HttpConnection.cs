using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Threading;
using Krel.Common.O.Response;
using VexilEngine;

// The game's one-request-at-a-time HTTP connection, the base of the server request handler. It owns the transfer,
// bounds it by a time-out that grows with consecutive failures and, when asked, decodes the body (MessagePack or
// XML) on a worker thread while frames go on. The completion callback runs once at the end of every request; the
// caller reads the outcome there and then calls ResetState.
//
// The connection counts as busy until its completion has started, so that no new request replaces what the
// completion reads. A body that cannot be decoded leaves decodedRoot null; a MessagePack body that is not a map
// records fatal error 592 from the main thread.
public class HttpConnection : MonoBehaviour
{
    public const string ClassifiedErrorText = "couldn't connect to host";
    const int kNotAMapError = 592;
    static readonly float[] kBuiltInTimeouts = { 20f, 30f, 40f, 50f, 60f };

    public float[] timeoutTable;
    public ResponseRoot decodedRoot;
    public WWW request;
    public string url;
    public WWWForm form;
    public Dictionary<string, string> headers;
    public Action onComplete;
    public bool isBusy;
    public bool isDone;
    public bool isSucceeded;
    public float timeoutOverride;
    public int failureCount;
    public int errorKind;
    public bool isFailed;
    public bool decodeResponse;
    public bool binaryBody;
    public bool isTimedOut;
    bool completionPending;

    public HttpConnection() { timeoutTable = Timeouts(); }

    // The time-out table: the setting VEXIL_HTTP_TIMEOUTS (five seconds values, comma-separated) or the built-in one.
    static float[] Timeouts()
    {
        string text = GameSettings.Get("VEXIL_HTTP_TIMEOUTS", null);
        if (text != null)
        {
            string[] parts = text.Split(',');
            var table = new float[kBuiltInTimeouts.Length];
            bool ok = parts.Length == table.Length;
            for (int i = 0; ok && i < table.Length; ++i)
                ok = float.TryParse(parts[i], NumberStyles.Float, CultureInfo.InvariantCulture, out table[i]) && table[i] > 0;
            if (ok)
                return table;
        }
        return (float[])kBuiltInTimeouts.Clone();
    }

    public void Request(string url, WWWForm form, Dictionary<string, string> headers, Action onComplete,
                        bool decodeResponse, bool binaryBody)
    {
        if (IsBusy())
            return;
        isBusy = true;
        completionPending = true;
        isDone = false;
        isSucceeded = false;
        isFailed = false;
        this.url = url;
        this.form = form;
        this.headers = headers ?? new Dictionary<string, string>();
        this.onComplete = onComplete;
        if (request != null)
            request.Dispose();
        request = null;
        errorKind = 0;
        this.decodeResponse = decodeResponse;
        this.binaryBody = binaryBody;
        StartCoroutine(ConnectRoutine());
    }

    public bool IsBusy() { return isBusy || completionPending; }
    public bool IsDoneAndIdle() { return isDone && !isBusy; }
    public bool IsSucceeded() { return isSucceeded && IsDoneAndIdle(); }
    public bool IsFailedAndDone() { return isFailed && IsDoneAndIdle(); }
    public WWW GetFinishedWWW() { return IsDoneAndIdle() ? request : null; }
    public int GetErrorKind() { return IsDoneAndIdle() ? errorKind : 0; }

    // Clears the outcome of the last request (the failure count stays).
    public void ResetState()
    {
        isBusy = false;
        isDone = false;
        isSucceeded = false;
        isFailed = false;
        errorKind = 0;
        if (request != null)
            request.Dispose();
        request = null;
    }

    public float GetTimeout()
    {
        if (timeoutOverride > 0)
            return timeoutOverride;
        if (failureCount >= 0 && failureCount < 5)
            return timeoutTable[failureCount];
        return timeoutTable[4];
    }

    public static int ErrorKindOf(string error) { return error == ClassifiedErrorText ? 2 : 0; }

    IEnumerator ConnectRoutine()
    {
        isDone = false;
        isSucceeded = false;
        request = null;
        errorKind = 0;
        StartCoroutine("SendRoutine");
        while (!isDone)
            yield return null;
        failureCount += 1;
        if (isSucceeded)
            failureCount = 0;
        else
            isFailed = true;
        isBusy = false;
        if (decodeResponse && isSucceeded)
        {
            var job = new DecodeJob { text = request.text, bytes = request.bytes, url = url, binaryBody = binaryBody };
            decodedRoot = null;
            var worker = new Thread(job.Run);
            worker.IsBackground = true;
            worker.Start();
            while (!job.Finished)
                yield return null;
            decodedRoot = job.root;
            if (job.notAMap)
                GameRoot.ReportErrorOnce(false, kNotAMapError, url, false);
        }
        completionPending = false;
        if (onComplete != null)
            onComplete();
    }

    IEnumerator SendRoutine()
    {
        request = form == null ? new WWW(url) : new WWW(url, form.data, headers);
        isTimedOut = false;
        StartCoroutine("TimeoutRoutine");
        while (!request.isDone && !isTimedOut)
            yield return null;
        StopCoroutine("TimeoutRoutine");
        if (isTimedOut)
        {
            request.Dispose();
            request = null;
            errorKind = 1;
            isSucceeded = false;
        }
        else if (string.IsNullOrEmpty(request.error) && request.bytes.Length > 0)
        {
            yield return request.progress;
            yield return request.uploadProgress;
            isSucceeded = true;
        }
        else
        {
            isSucceeded = false;
            errorKind = ErrorKindOf(request.error);
            request.Dispose();
            request = null;
        }
        isDone = true;
    }

    IEnumerator TimeoutRoutine()
    {
        yield return new WaitForSeconds(GetTimeout());
        isTimedOut = true;
    }

    // The decoding of one response on its own thread; Finished is published last, whatever happened.
    sealed class DecodeJob
    {
        public string text;
        public byte[] bytes;
        public string url;
        public bool binaryBody;
        public ResponseRoot root;
        public bool notAMap;
        int finished;

        public bool Finished { get { return Volatile.Read(ref finished) != 0; } }

        public void Run()
        {
            try
            {
                root = Decode();
                if (root != null && root.response != null && root.response.header != null && GameRoot.System != null)
                {
                    ResponseHeader header = root.response.header;
                    GameRoot.System.HeaderSwitchA = header.globalFlag5 == 1;
                    GameRoot.System.HeaderSwitchB = header.globalFlag7 == 1;
                    GameRoot.System.HeaderSwitchC = header.globalFlag8 == 1;
                }
            }
            catch (Exception)
            {
                root = null;
            }
            finally
            {
                Volatile.Write(ref finished, 1);
            }
        }

        ResponseRoot Decode() { return DecodeBody(text, bytes, url, binaryBody, out notAMap); }
    }

    // The response root of a body: MessagePack (a map, built into the record of the address's last segment) or
    // XML. A MessagePack value other than a map gives null and notAMap; malformed bodies throw.
    internal static ResponseRoot DecodeBody(string text, byte[] bytes, string url, bool binaryBody, out bool notAMap)
    {
        notAMap = false;
        if (!binaryBody)
            return ResponseParser.DeserializeXml(text, typeof(ResponseRoot)) as ResponseRoot;
        var map = new MsgPack.BoxingPacker().Unpack(bytes) as Dictionary<string, object>;
        if (map == null)
        {
            notAMap = true;
            return null;
        }
        string operation = url.Substring(url.LastIndexOf('/') + 1);
        return new ResponseRoot { hasResponse = true, response = ResponseParser.BuildResponse(operation, map) };
    }
}
