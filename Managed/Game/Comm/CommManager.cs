using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using Krel.Common.O.Response;
using VexilEngine;

// The game's server operations: one request operation per server operation, which starts the operation's request
// coroutine and returns at once, and one callback operation, empty here, that CommHandler overrides. Between the
// coroutines and the connection sit Send (a typed exchange with the protocol's header table), DownloadBytes (a
// plain GET handing its body over as bytes) and the result builders.
//
// Every accepted exchange ends in exactly one callback, after the connection has been reset. No form value is
// ever logged. Requests go only to https addresses or to http on a loopback host; anything else ends with a local
// failure and no request.
public partial class CommManager : HttpConnection
{
    public const string GeneralFailureText = "The request could not be completed.";
    public const string ConnectionFailureText = "Could not connect to the server. Please check your connection.";
    public const string UnreadableAnswerText = "The server's answer could not be read.";

    public delegate void DownloadCallback(CommResult result, byte[] bytes);

    public CommManager() { }

    // ---- addresses ----

    public static string BaseAddress(int index)
    {
        switch (index)
        {
        case 0: return ServerUrls.ServerA;
        case 1: return ServerUrls.ServerB;
        case 2: return ServerUrls.ContentServer;
        default: return ServerUrls.ServiceStateServer;
        }
    }

    public static string Address(int baseIndex, string path) { return BaseAddress(baseIndex) + path; }

    // ---- result builders ----

    public static CommResult MakeSuccessResult()
    {
        return new CommResult { StatusCode = ProtocolRequest.SuccessCode, SessionValue = "", Message = "" };
    }

    public CommResult MakeFailureResult()
    {
        var result = new CommResult { StatusCode = ProtocolRequest.LocalFailureCode, SessionValue = "",
                                      Message = GeneralFailureText };
        if (IsFailedAndDone())
        {
            result.StatusCode = ProtocolRequest.ConnectionFailureCode;
            result.Message = ConnectionFailureText;
        }
        return result;
    }

    public static CommResult MakeParseFailureResult()
    {
        return new CommResult { StatusCode = ProtocolRequest.LocalFailureCode, SessionValue = "",
                                Message = UnreadableAnswerText };
    }

    // A request refused before anything is sent (an argument or address the protocol cannot carry).
    public static CommResult MakeRefusedResult()
    {
        return new CommResult { StatusCode = ProtocolRequest.LocalFailureCode, SessionValue = "",
                                Message = GeneralFailureText };
    }

    // The status text as a signed 32-bit decimal (white space and a sign allowed); anything else is a local failure.
    public static int ParseResultCode(string text)
    {
        int code;
        return TryParseResultCode(text, out code) ? code : ProtocolRequest.LocalFailureCode;
    }

    public static bool TryParseResultCode(string text, out int code)
    {
        code = 0;
        return text != null && int.TryParse(text, NumberStyles.Integer, CultureInfo.InvariantCulture, out code);
    }

    // ---- transport glue ----

    public void Send<T>(string url, WWWForm form, Action<CommResult, T> callback, bool decode, string fallbackSession,
                        bool forceUnpacked) where T : Response
    {
        if (!ServerUrls.IsAcceptable(url))
        {
            callback(MakeRefusedResult(), null);
            return;
        }
        var state = new SendState<T> { owner = this, callback = callback, decode = decode,
                                       fallbackSession = fallbackSession };
        bool packed = !forceUnpacked && (GameRoot.System == null || GameRoot.System.UseMessagePack);
        var headers = new Dictionary<string, string>(2);
        headers.Add(ProtocolRequest.FixedHeaderKey, ProtocolRequest.FixedHeaderValue);
        headers.Add(ProtocolRequest.BodyFormHeaderKey, packed ? ProtocolRequest.BodyFormPacked : ProtocolRequest.BodyFormXml);
        decodedRoot = null;
        Request(url, form, headers, state.Complete, decode, packed);
    }

    sealed class SendState<T> where T : Response
    {
        public CommManager owner;
        public Action<CommResult, T> callback;
        public bool decode;
        public string fallbackSession;

        public void Complete() { owner.CompleteSend(this); }
    }

    void CompleteSend<T>(SendState<T> state) where T : Response
    {
        CommResult result;
        T value = null;
        if (!IsSucceeded())
        {
            result = MakeFailureResult();
        }
        else
        {
            if (!state.decode)
                decodedRoot = FallbackRoot(state.fallbackSession);
            result = ReadAnswer(decodedRoot, out value);
        }
        ResetState();
        state.callback(result, value);
    }

    // The root of an answer that is not decoded: a plain record whose status is the false-flag text (success).
    static ResponseRoot FallbackRoot(string session)
    {
        return new ResponseRoot {
            hasResponse = true,
            response = new Response { header = new ResponseHeader {
                statusCode = ProtocolRequest.FlagFalse, session = session, message = "" } } };
    }

    // The result and record of a decoded answer (null when its body could not be decoded); never throws.
    public static CommResult ReadAnswer<T>(ResponseRoot root, out T value) where T : Response
    {
        try
        {
            return ReadRoot(root, out value);
        }
        catch (Exception)
        {
            value = null;
            return MakeParseFailureResult();
        }
    }

    // The result of a decoded root: the header's values, or the unreadable-answer failure when the root, its record
    // or header is missing, the record is another operation's, or the status is no decimal in range.
    static CommResult ReadRoot<T>(ResponseRoot root, out T value) where T : Response
    {
        value = null;
        if (root == null || root.response == null || root.response.header == null)
            return MakeParseFailureResult();
        T record = root.response as T;
        if (record == null)
            return MakeParseFailureResult();
        ResponseHeader header = root.response.header;
        int code;
        if (!TryParseResultCode(header.statusCode, out code))
            return MakeParseFailureResult();
        if (root.hasResponse)
            value = record;
        return new CommResult { StatusCode = code, SessionValue = header.session, Message = header.message,
                                HeaderFlag = header.resultFlag != 0 };
    }

    public void DownloadBytes(string url, DownloadCallback callback, Action<byte[]> bytesHandler)
    {
        if (!ServerUrls.IsAcceptable(url) && !IsLocalAddress(url))
        {
            callback(MakeRefusedResult(), null);
            return;
        }
        var state = new DownloadState { owner = this, callback = callback, bytesHandler = bytesHandler };
        Request(url, null, null, state.Complete, false, false);
    }

    sealed class DownloadState
    {
        public CommManager owner;
        public DownloadCallback callback;
        public Action<byte[]> bytesHandler;

        public void Complete()
        {
            CommResult result;
            byte[] bytes = null;
            if (owner.IsSucceeded())
            {
                result = MakeSuccessResult();
                bytes = owner.GetFinishedWWW().bytes;
                if (bytesHandler != null)
                    bytesHandler(bytes);
            }
            else
            {
                result = owner.MakeFailureResult();
            }
            owner.ResetState();
            callback(result, bytes);
        }
    }

    // ---- request coroutines ----

    Coroutine Run<T>(int baseIndex, string path, Action<CommResult, T> callback, Action<WWWForm> fill)
        where T : Response
    {
        object context = NextCallContext;
        NextCallContext = null;
        if (context != null)
        {
            Action<CommResult, T> inner = callback;
            callback = (result, value) => {
                object saved = CurrentCallContext;
                CurrentCallContext = context;
                try
                {
                    inner(result, value);
                }
                finally
                {
                    CurrentCallContext = saved;
                }
            };
        }
        return StartCoroutine(new RequestCoroutine<T>(this, baseIndex, path, callback, fill, false));
    }

    // A caller's own context for the next request started: the request keeps it, and it is CurrentCallContext
    // while that request's callback operation runs (null for requests started without one).
    protected object NextCallContext;
    protected object CurrentCallContext;
}
