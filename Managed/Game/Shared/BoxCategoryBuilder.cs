using System.Collections.Generic;

// The box lottery's boxes from the box category response.
public static partial class DataRecordBuilder
{
    // One record per element, in order (an absent list gives an empty one, a null element is skipped).
    public static List<BoxCategoryRecord> BuildBoxCategories(List<BoxGachaCategoryParam> categories)
    {
        var records = new List<BoxCategoryRecord>();
        if (categories == null)
            return records;
        foreach (BoxGachaCategoryParam c in categories)
        {
            if (c == null)
                continue;
            records.Add(new BoxCategoryRecord
            {
                TextA = c.Text5, TextB = c.Text6, TextC = c.Text7, TextD = c.Text8, TextE = c.Text9, TextF = c.Text14,
                ValueA = c.Int1, OrderValue = c.Long2, ExclusionValue = c.Int3, Divisor = c.Int4, ValueB = c.Int10,
                CountLimit = c.Int11, DrawCount = c.Int12, Remainder = c.Int13, Dividend = unchecked((int)c.Long17),
                DateA = c.Time15, DateB = c.Time16,
            });
        }
        return records;
    }
}
