using System;
using VexilEngine;

// The caller's side of one operation family: whose callback a result goes to and whether the connecting indicator
// closes before it. Each call also keeps a record of its own (with the action that started it, for a retry), so
// two calls of one family each get their own answer; the family's record holds the latest call.
public sealed class OperationRecord<T>
{
    public Action<CommResult, T> Callback;
    public bool CloseIndicatorFirst;
    public Action Request;
}

// A fade the error flows start in fade mode.
public struct FadeParams
{
    public int entry;
    public Color color;
    public double duration;
    public double delay;
}
