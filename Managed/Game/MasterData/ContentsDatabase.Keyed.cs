using System;
using System.Collections.Generic;

// Tables whose records carry a record key, and the random-pick tables. The lookups of QuadKeyTable take only keys of
// exactly the expected kind and keep the last match; those of KeyedRecordTable and NumberKeyTable take every key as
// the expected kind (another kind is a type error) and return the first match.
public static partial class ContentsDatabase
{
    // Seed of the generator of a group draw; the clock by default (two draws within one clock tick agree).
    public static Func<int> PickSeed = () => Environment.TickCount;

    static RecordKey KeyOf(RecordKey key)
    {
        if (key == null)
            throw new NullReferenceException("a keyed record has no key");
        return key;
    }

    static int ValueAt(int[] values, int index)
    {
        if (values == null)
            throw new IndexOutOfRangeException("the key holds no values");
        return values[index];
    }

    public static QuadKeyRecord FindByNumberKeyExact(Category category, int value)
    {
        var table = GetTable<QuadKeyTable>(category);
        if (table == null || table.Rows == null)
            return null;
        QuadKeyRecord found = null;
        foreach (QuadKeyRecord r in table.Rows)
        {
            RecordKey key = KeyOf(r.Key);
            if (key.GetType() == typeof(NumberKey) && ((NumberKey)key).Value == value)
                found = r;
        }
        return found;
    }

    public static QuadKeyRecord FindByQuadKey(Category category, ushort k1, ushort k2, ushort k3, int k4)
    {
        var table = GetTable<QuadKeyTable>(category);
        if (table == null || table.Rows == null)
            return null;
        QuadKeyRecord found = null;
        foreach (QuadKeyRecord r in table.Rows)
        {
            RecordKey key = KeyOf(r.Key);
            if (key.GetType() != typeof(QuadKey))
                continue;
            int[] v = ((QuadKey)key).Values;
            if (ValueAt(v, 0) == k1 && ValueAt(v, 1) == k2 && ValueAt(v, 2) == k3 && ValueAt(v, 3) == k4)
                found = r;
        }
        return found;
    }

    public static QuadKeyRecord FindByNameKeyExact(Category category, string name)
    {
        var table = GetTable<QuadKeyTable>(category);
        if (table == null || table.Rows == null)
            return null;
        QuadKeyRecord found = null;
        foreach (QuadKeyRecord r in table.Rows)
        {
            RecordKey key = KeyOf(r.Key);
            if (key.GetType() == typeof(NameKey) && string.Equals(((NameKey)key).Value, name, StringComparison.Ordinal))
                found = r;
        }
        return found;
    }

    static T TakenAs<T>(RecordKey key) where T : RecordKey
    {
        var taken = KeyOf(key) as T;
        if (taken == null)
            throw new InvalidCastException("a record keyed by " + key.GetType().Name + " where " + typeof(T).Name +
                                           " was expected");
        return taken;
    }

    public static KeyedRecord FindByNumberKey(Category category, int value)
    {
        var table = GetTable<KeyedRecordTable>(category);
        if (table == null || table.Rows == null)
            return null;
        foreach (KeyedRecord r in table.Rows)
        {
            if (TakenAs<NumberKey>(r.Key).Value == value)
                return r;
        }
        return null;
    }

    public static KeyedRecord FindByNameKey(Category category, string name)
    {
        var table = GetTable<KeyedRecordTable>(category);
        if (table == null || table.Rows == null)
            return null;
        foreach (KeyedRecord r in table.Rows)
        {
            if (string.Equals(TakenAs<NameKey>(r.Key).Value, name, StringComparison.Ordinal))
                return r;
        }
        return null;
    }

    public static KeyedRecord FindByPairKey(Category category, int a, int b)
    {
        var table = GetTable<KeyedRecordTable>(category);
        if (table == null || table.Rows == null)
            return null;
        foreach (KeyedRecord r in table.Rows)
        {
            int[] v = TakenAs<PairKey>(r.Key).Values;
            if (ValueAt(v, 0) == a && ValueAt(v, 1) == b)
                return r;
        }
        return null;
    }

    // The NumberKeyTable lookup of a category chosen by the caller.
    public static NumberKeyRecord FindByNumberKeyRecord(Category category, int value)
    {
        var table = GetTable<NumberKeyTable>(category);
        if (table == null || table.Rows == null)
            return null;
        foreach (NumberKeyRecord r in table.Rows)
        {
            if (TakenAs<NumberKey>(r.Key).Value == value)
                return r;
        }
        return null;
    }

    // The text of every record of the name-list table, in order; an empty list when the table is absent.
    public static List<string> CollectNames(Category category)
    {
        var names = new List<string>();
        var table = FindTable<NameListTable>(category);
        if (table == null || table.Rows == null)
            return names;
        foreach (NameListRecord r in table.Rows)
            names.Add(r.Text);
        return names;
    }

    // The records of a pick table whose key is exactly of kind T and passes the test; when they fall in more than
    // one group, one group is drawn (each group equally likely) and only its records are returned.
    static List<PickRecord> Pick<T>(Category category, Func<int[], bool> matches) where T : RecordKey
    {
        var found = new List<PickRecord>();
        var table = FindTable<PickTable>(category);
        if (table == null || table.Rows == null)
            return found;
        var groups = new List<int>();
        foreach (PickRecord r in table.Rows)
        {
            if (r == null || r.Key == null || r.Key.GetType() != typeof(T))
                continue;
            int[] values = r.Key is QuadKey ? ((QuadKey)r.Key).Values : ((QuintKey)r.Key).Values;
            if (!matches(values))
                continue;
            found.Add(r);
            if (!groups.Contains(r.Value2))
                groups.Add(r.Value2);
        }
        if (groups.Count <= 1)
            return found;
        int chosen = groups[new Random(PickSeed()).Next(groups.Count)];
        return found.FindAll(r => r.Value2 == chosen);
    }

    // Records of QuadKey (lo x, hi x, lo y, hi y) whose two inclusive ranges hold x and y.
    public static List<PickRecord> PickByRange(Category category, int x, int y)
    {
        return Pick<QuadKey>(category, v => ValueAt(v, 0) <= x && ValueAt(v, 1) >= x && ValueAt(v, 2) <= y &&
                                            ValueAt(v, 3) >= y);
    }

    // Records of category 5000 whose QuintKey values 1-4 are k1-k4 and whose value 0 is in the class bucket of the
    // argument (below 2, or 2 and above).
    public static List<PickRecord> PickByClassKey(byte classBucket, ushort k1, ushort k2, ushort k3, int k4)
    {
        bool high = classBucket >= 2;
        return Pick<QuintKey>(Category.PickByRange, v => (ValueAt(v, 0) >= 2) == high && ValueAt(v, 1) == k1 &&
                                                         ValueAt(v, 2) == k2 && ValueAt(v, 3) == k3 &&
                                                         ValueAt(v, 4) == k4);
    }

    // Records of category 5003 for an item (its four key parts and its number): mode 0 by the key parts, mode 1 by
    // the number with the other values -1, mode 2 the records whose values are all -1.
    public static List<PickRecord> PickByItemKey(ushort p1, ushort p2, ushort p3, ushort p4, int number, int mode)
    {
        switch (mode)
        {
            case 0:
                return Pick<QuintKey>(Category.PickByItem, v => ValueAt(v, 1) == p1 && ValueAt(v, 2) == p2 &&
                                                                ValueAt(v, 3) == p3 && ValueAt(v, 4) == p4);
            case 1:
                return Pick<QuintKey>(Category.PickByItem, v => ValueAt(v, 0) == number && ValueAt(v, 1) == -1 &&
                                                                ValueAt(v, 2) == -1 && ValueAt(v, 3) == -1 &&
                                                                ValueAt(v, 4) == -1);
            case 2:
                return Pick<QuintKey>(Category.PickByItem, v => ValueAt(v, 0) == -1 && ValueAt(v, 1) == -1 &&
                                                                ValueAt(v, 2) == -1 && ValueAt(v, 3) == -1 &&
                                                                ValueAt(v, 4) == -1);
            default:
                return new List<PickRecord>();
        }
    }
}
