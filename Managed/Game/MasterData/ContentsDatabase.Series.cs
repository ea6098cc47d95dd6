using System;

// The series tables 3000-3034 of the character-edit components. The lookups of 3004-3017 are guarded: a table whose
// records array is missing is reported once (its error code) and the device copy is deleted, so that the next start
// downloads the package again.
public static partial class ContentsDatabase
{
    const int kUnknownCode = 310;
    const string kSeriesMissing = "series table";

    // The code of the first category-3000 record whose text key is the text; 310 when none.
    public static int GetCodeByText(string text)
    {
        var table = GetTable<Table3000>(Category.Series3000);
        if (table == null || table.Rows == null)
            return kUnknownCode;
        foreach (Table3000Record r in table.Rows)
        {
            if (string.Equals(r.Name, text, StringComparison.Ordinal))
                return r.Value2;
        }
        return kUnknownCode;
    }

    // Categories 3001 and 3002: the first record with the id (never a negative one).
    public static Table3001Record FindById3001(Category category, int id)
    {
        var table = GetTable<Table3001>(category);
        if (id < 0 || table == null || table.Rows == null)
            return null;
        foreach (Table3001Record r in table.Rows)
        {
            if (r.Id == id)
                return r;
        }
        return null;
    }

    public static Table3003Record FindByValue3003(int value)
    {
        var table = GetTable<Table3003>(Category.Series3003);
        if (table == null || table.Rows == null)
            return null;
        foreach (Table3003Record r in table.Rows)
        {
            if (r.Id == value)
                return r;
        }
        return null;
    }

    // Categories 3018-3034 (MapSeriesIndex): the first record whose field 4 is the value.
    public static Table3018Record FindByValue3018(Category category, int value)
    {
        var table = GetTable<Table3018>(category);
        if (table == null || table.Rows == null)
            return null;
        foreach (Table3018Record r in table.Rows)
        {
            if (r.Id == value)
                return r;
        }
        return null;
    }

    static int FindError(Category category)
    {
        return 97 + 2 * ((int)category - 3004);
    }

    // The guard: true when the records array is missing (reported once; the device copy is deleted).
    static bool SeriesMissing(object rows, int error)
    {
        if (!GameRoot.ReportErrorOnce(rows != null, error, kSeriesMissing, false))
            return false;
        ContentStampHolder.Delete();
        return true;
    }

    static void CheckSeries(Category category)
    {
        if (category < Category.Series3004 || category > Category.Series3016)
            throw new ArgumentOutOfRangeException("category", "not a series table of categories 3004 to 3016");
    }

    // Categories 3004-3016: the first record with the id (negative ids too).
    public static Table3004Record FindSeriesRecord(Category category, int id)
    {
        CheckSeries(category);
        var table = GetTable<Table3004>(category);
        if (table == null || SeriesMissing(table.Rows, FindError(category)))
            return null;
        foreach (Table3004Record r in table.Rows)
        {
            if (r.Id == id)
                return r;
        }
        return null;
    }

    // Category 3017.
    public static Table3017Record FindSeriesRecord3017(int id)
    {
        var table = GetTable<Table3017>(Category.Series3017);
        if (table == null || SeriesMissing(table.Rows, 123))
            return null;
        foreach (Table3017Record r in table.Rows)
        {
            if (r.Id == id)
                return r;
        }
        return null;
    }

    // Categories 3011 and 3012: the first record with the id whose list 1 holds exactly two values, the second -1
    // or the variant.
    public static Table3004Record FindSeriesRecordVariant(Category category, int id, int variant)
    {
        if (category != Category.Series3011 && category != Category.Series3012)
            throw new ArgumentOutOfRangeException("category", "not series table 3011 or 3012");
        var table = GetTable<Table3004>(category);
        if (table == null || SeriesMissing(table.Rows, FindError(category)))
            return null;
        foreach (Table3004Record r in table.Rows)
        {
            int[] list = r.Value2;
            if (r.Id == id && list != null && list.Length == 2 && (list[1] == -1 || list[1] == variant))
                return r;
        }
        return null;
    }

    // Categories 3004-3010 and 3013-3015: list 1 value 0 and list 2 value 0 of the record with the id.
    public static bool GetSeriesHeads(Category category, int id, out int a, out int b)
    {
        Table3004Record r = FindSeriesRecord(category, id);
        a = b = 0;
        if (r == null)
            return false;
        a = ValueAt(r.Value2, 0);
        b = ValueAt(r.Value3, 0);
        return true;
    }

    // Category 3011: list 1 values 0 and 1 and list 2 values 0 and 1.
    public static bool GetSeriesHeads3011(int id, int variant, out int a, out int b, out int c, out int d)
    {
        Table3004Record r = FindSeriesRecordVariant(Category.Series3011, id, variant);
        a = b = c = d = 0;
        if (r == null)
            return false;
        a = ValueAt(r.Value2, 0);
        b = ValueAt(r.Value2, 1);
        c = ValueAt(r.Value3, 0);
        d = ValueAt(r.Value3, 1);
        return true;
    }

    // Category 3012: list 2 values 0 and 1.
    public static bool GetSeriesHeads3012(int id, int variant, out int a, out int b)
    {
        Table3004Record r = FindSeriesRecordVariant(Category.Series3012, id, variant);
        a = b = 0;
        if (r == null)
            return false;
        a = ValueAt(r.Value3, 0);
        b = ValueAt(r.Value3, 1);
        return true;
    }

    public static bool ExistsSeriesRecord(int id)
    {
        return FindSeriesRecord(Category.Series3016, id) != null;
    }

    public static int CountSeriesRecords(Category category)
    {
        CheckSeries(category);
        var table = GetTable<Table3004>(category);
        return table == null || table.Rows == null ? 0 : table.Rows.Length;
    }

    // The record at the index; null for a null table or an index outside the records.
    public static Table3004Record GetSeriesRecordAt(Category category, int index)
    {
        CheckSeries(category);
        var table = GetTable<Table3004>(category);
        if (table == null || SeriesMissing(table.Rows, FindError(category) + 1))
            return null;
        return index >= 0 && index < table.Rows.Length ? table.Rows[index] : null;
    }

    public static float GetSeriesFloat(int id)
    {
        Table3017Record r = FindSeriesRecord3017(id);
        return r != null ? r.Value2 : 0f;
    }
}
