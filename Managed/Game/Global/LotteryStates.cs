using System;
using System.Collections.Generic;

// One box of the box lottery, from the box category response.
public class BoxCategoryRecord
{
    public string TextA;
    public string TextB;
    public string TextC;
    public string TextD;
    public string TextE;
    public string TextF;
    public int ValueA;
    public long OrderValue;
    public int ExclusionValue;
    public int Divisor;
    public int ValueB;
    public int CountLimit;
    public int DrawCount;
    public int Remainder;
    // Read as unsigned by the draw-count rule.
    public int Dividend;
    public DateTime DateA;
    public DateTime DateB;
}

// The lottery shown, as far as the lottery screens classify it.
public interface ILotteryRecord
{
    int Kind { get; }
    int SubKind { get; }
    int Mode { get; }
}

// The lottery scene's state between requests, and the tests that choose its display mode.
public class LotteryState
{
    public List<object> Entries = new List<object>();
    public ILotteryRecord CurrentCategory { get; set; }
    public int SceneValue;

    public static bool IsKind0(ILotteryRecord r) { return r.Mode != 1 && r.Kind == 0; }
    public static bool IsSubKind0(ILotteryRecord r) { return r.Mode != 0 && r.SubKind == 0; }
    public static bool IsSubKind1(ILotteryRecord r) { return r.Mode != 0 && r.SubKind == 1; }
    public static bool IsKind7(ILotteryRecord r) { return r.Mode != 1 && r.Kind == 7; }
    public static bool IsSubKind3(ILotteryRecord r) { return r.Mode != 1 && r.SubKind == 3; }

    // The character setup's second value is 1 (asked by a record builder).
    public static bool IsSetupValueOne()
    {
        GlobalCharaSetup setup = GameRoot.CharaSetup;
        return setup != null && setup.Value2 == 1;
    }
}

// The box lottery scene's state: the boxes of the category response and the one on screen.
public class BoxLotteryState
{
    public const int MaxDraws = 10;

    public List<object> Entries = new List<object>();
    public List<object> WorkList = new List<object>();
    public string InfoText = "";
    public List<BoxCategoryRecord> Categories { get; set; }
    public int SceneValue;
    public int CurrentIndex;
    public int DrawMode = 1;

    public BoxCategoryRecord GetCurrentCategory() { return Categories[CurrentIndex]; }

    // No other box (with an order value) is newer; a box with an exclusion value is neither newest nor oldest.
    public bool IsNewestCategory(BoxCategoryRecord record) { return IsExtreme(record, 1); }

    public bool IsOldestCategory(BoxCategoryRecord record) { return IsExtreme(record, -1); }

    bool IsExtreme(BoxCategoryRecord record, int direction)
    {
        if (record.ExclusionValue != 0)
            return false;
        if (Categories != null)
            foreach (BoxCategoryRecord other in Categories)
            {
                if (other.OrderValue == record.OrderValue || other.OrderValue == 0)
                    continue;
                if (other.OrderValue.CompareTo(record.OrderValue) == direction)
                    return false;
            }
        return true;
    }

    public static bool HasNoOrderValue(BoxCategoryRecord record) { return record.OrderValue == 0; }

    // Draws offered for the box on screen: the dividend over the divisor (0 for a divisor of 0 or less), at most
    // ten, or the remainder while the draw count is below its limit and the remainder is smaller.
    public int GetDrawCountLimit()
    {
        BoxCategoryRecord box = GetCurrentCategory();
        long n = box.Divisor > 0 ? (long)(uint)box.Dividend / box.Divisor : 0;
        if (n > MaxDraws)
            n = MaxDraws;
        if (box.DrawCount < box.CountLimit && box.Remainder < n)
            return box.Remainder;
        return (int)n;
    }
}
