using System;
using System.Globalization;
using VexilEngine;

// The form values of server requests: every number as its plain decimal text (invariant culture, any width),
// flags as the protocol's two texts, date-times in the invariant culture's general form, indexed lists as one field
// per element under prefix + position + the list suffix.
public static class FormFields
{
    public static void Text(this WWWForm form, string key, string value) { form.AddField(key, value ?? ""); }
    public static void Num(this WWWForm form, string key, int value) { form.AddField(key, value.ToString(CultureInfo.InvariantCulture)); }
    public static void Num(this WWWForm form, string key, uint value) { form.AddField(key, value.ToString(CultureInfo.InvariantCulture)); }
    public static void Num(this WWWForm form, string key, long value) { form.AddField(key, value.ToString(CultureInfo.InvariantCulture)); }
    public static void Num(this WWWForm form, string key, ulong value) { form.AddField(key, value.ToString(CultureInfo.InvariantCulture)); }
    public static void Flag(this WWWForm form, string key, bool value)
    {
        form.AddField(key, value ? ProtocolRequest.FlagTrue : ProtocolRequest.FlagFalse);
    }
    public static void Time(this WWWForm form, string key, DateTime value) { form.AddField(key, TimeText(value)); }

    public static string TimeText(DateTime value) { return value.ToString(CultureInfo.InvariantCulture); }

    public static string ListKey(string prefix, int position)
    {
        return prefix + position.ToString(CultureInfo.InvariantCulture) + ProtocolRequest.ListSuffix;
    }

    // Numbered key series (prefix + 1..count).
    public static string SeriesKey(string prefix, int position) { return prefix + position.ToString(CultureInfo.InvariantCulture); }

    // The common fields U, T1, T2 (in this order).
    public static void Common(this WWWForm form, uint user, string text1, string text2)
    {
        form.Num(RequestKeys.User, user);
        form.Text(RequestKeys.ClientText1, text1);
        form.Text(RequestKeys.ClientText2, text2);
    }

    // T1, T2, S, U, C: the order of the operations that put the session early.
    public static void SessionFirst(this WWWForm form, string text1, string text2, string session, uint user, uint chara)
    {
        form.Text(RequestKeys.ClientText1, text1);
        form.Text(RequestKeys.ClientText2, text2);
        form.Text(RequestKeys.Session, session);
        form.Num(RequestKeys.User, user);
        form.Num(RequestKeys.Character, chara);
    }

    public static void List(this WWWForm form, string prefix, int[] values, int first = 1)
    {
        for (int i = 0; i < values.Length; ++i)
            form.Num(ListKey(prefix, i + first), values[i]);
    }
    public static void List(this WWWForm form, string prefix, uint[] values)
    {
        for (int i = 0; i < values.Length; ++i)
            form.Num(ListKey(prefix, i + 1), values[i]);
    }
    public static void List(this WWWForm form, string prefix, long[] values, int first = 1)
    {
        for (int i = 0; i < values.Length; ++i)
            form.Num(ListKey(prefix, i + first), values[i]);
    }
    public static void List(this WWWForm form, string prefix, bool[] values)
    {
        for (int i = 0; i < values.Length; ++i)
            form.Flag(ListKey(prefix, i + 1), values[i]);
    }
    public static void List(this WWWForm form, string prefix, DateTime[] values)
    {
        for (int i = 0; i < values.Length; ++i)
            form.Time(ListKey(prefix, i + 1), values[i]);
    }
    public static void List(this WWWForm form, string prefix, string[] values)
    {
        for (int i = 0; i < values.Length; ++i)
            form.Text(ListKey(prefix, i + 1), values[i]);
    }

    // A required argument: an absent one refuses the request (the caller gets a local failure, nothing is sent).
    public static T Required<T>(T value, string name) where T : class
    {
        if (value == null)
            throw new ArgumentNullException(name);
        return value;
    }
}
