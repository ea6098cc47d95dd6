using System.Collections.Generic;

// Collects the failed checks of the code under test and clears the run's recorded error before each test.
public sealed class ReportLog
{
    public readonly List<int> Numbers = new List<int>();

    public ReportLog()
    {
        GameRoot.ErrorRecorded = false;
        GameRoot.ErrorMessage = null;
        GameRoot.FailureObserver = Numbers.Add;
    }

    public override string ToString() { return string.Join(",", Numbers); }
}

// Small in-memory master-data tables for the builders' tests.
public static class TestTables
{
    public static void Reset()
    {
        ContentsDatabase.ClearTables();
        TextFilter.ResetWordLists();
    }

    public static void Names(int category, params string[] names)
    {
        var rows = new NameListRecord[names.Length];
        for (int i = 0; i < names.Length; i++)
            rows[i] = new NameListRecord { Text = names[i] };
        ContentsDatabase.RegisterTable((ContentsDatabase.Category)category, new NameListTable { Rows = rows });
    }

    // Adds a named record under each key (kind, type, variant, id) to the table of its category.
    public static void Item(int category, string name, int kind, int type, int variant, int id)
    {
        var table = ContentsDatabase.FindTable<QuadKeyTable>((ContentsDatabase.Category)category);
        if (table == null)
        {
            table = new QuadKeyTable { Rows = new QuadKeyRecord[0] };
            ContentsDatabase.RegisterTable((ContentsDatabase.Category)category, table);
        }
        var rows = new List<QuadKeyRecord>(table.Rows);
        rows.Add(new QuadKeyRecord { Key = new QuadKey { Values = new[] { kind, type, variant, id } }, Text = name });
        table.Rows = rows.ToArray();
    }

    public static void Keyed(int category, int number, string text)
    {
        var table = ContentsDatabase.FindTable<KeyedRecordTable>((ContentsDatabase.Category)category);
        if (table == null)
        {
            table = new KeyedRecordTable { Rows = new KeyedRecord[0] };
            ContentsDatabase.RegisterTable((ContentsDatabase.Category)category, table);
        }
        var rows = new List<KeyedRecord>(table.Rows);
        rows.Add(new KeyedRecord { Key = new NumberKey { Value = number }, Text = text });
        table.Rows = rows.ToArray();
    }
}
