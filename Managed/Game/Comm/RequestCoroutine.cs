using System;
using System.Collections;
using Krel.Common.O.Response;
using VexilEngine;

// One server request as an engine coroutine: it waits, one busy test per frame step, until the connection is idle,
// then builds the form from the values captured when the request was called, and hands the exchange to
// CommManager.Send. A waiting request allocates nothing; the form exists only once the request goes out.
// Arguments the form builder refuses (ArgumentException) end the request with a local failure and nothing is sent.
public sealed class RequestCoroutine<T> : IEnumerator, IDisposable where T : Response
{
    readonly CommManager owner;
    readonly int baseIndex;
    readonly string path;
    readonly Action<WWWForm> fill;
    readonly Action<CommResult, T> callback;
    readonly bool forceUnpacked;
    WWWForm form;
    object current;
    int state;

    public RequestCoroutine(CommManager owner, int baseIndex, string path, Action<CommResult, T> callback,
                            Action<WWWForm> fill, bool forceUnpacked)
    {
        this.owner = owner;
        this.baseIndex = baseIndex;
        this.path = path;
        this.callback = callback;
        this.fill = fill;
        this.forceUnpacked = forceUnpacked;
    }

    public object Current { get { return current; } }

    public bool MoveNext()
    {
        int step = state;
        state = -1;
        if (step != 0 && step != 1)
            return false;
        if (owner.IsBusy())
        {
            current = null;
            state = 1;
            return true;
        }
        form = new WWWForm();
        try
        {
            fill(form);
        }
        catch (ArgumentException)
        {
            form = null;
            callback(CommManager.MakeRefusedResult(), null);
            return false;
        }
        owner.Send(CommManager.Address(baseIndex, path), form, callback, true, "", forceUnpacked);
        return false;
    }

    public void Reset() { throw new NotSupportedException(); }

    public void Dispose() { state = -1; }
}
