using System.Collections.Generic;

// The tips draw table: for every tips set of the master data its tips with their draw modes. A draw gives the
// position of the next tip to show: within a cycle no tip twice, mode-2 tips first in order, then mode-1 tips at
// random; when every drawable tip was drawn a new cycle begins. Created at boot, filled once the master data is in.
public class GlobalTips
{
    const int kDrawnFirst = 2;
    const int kDrawnAtRandom = 1;
    const int kNoPosition = 9999;

    public struct TipsData
    {
        public int Position;
        public int Mode;
        public bool Drawn;
    }

    readonly Dictionary<int, TipsData[]> m_Sets = new Dictionary<int, TipsData[]>();

    // The random pick between two bounds, both included (tests set their own).
    public static System.Func<int, int, int> RandomRange = GameUtil.RandomRangeInt;

    // Adds the master data's sets not held yet; a held set keeps its tips and drawn flags.
    public void Load()
    {
        if (ContentsDatabase.FindTable<Table231>(ContentsDatabase.Category.Table231) == null)
            return;
        foreach (int id in ContentsDatabase.CollectNonZero())
        {
            Table231Record record = ContentsDatabase.FindByValue231(id);
            if (record == null || m_Sets.ContainsKey(id))
                continue;
            int[] modes = record.Value2 ?? new int[0];
            var tips = new TipsData[modes.Length];
            for (int i = 0; i < modes.Length; i++)
                tips[i] = new TipsData { Position = i, Mode = modes[i] };
            m_Sets.Add(id, tips);
        }
    }

    // The position of the next tip of the set, marked as drawn; 0 when nothing can be drawn.
    public int Draw(int setId)
    {
        TipsData[] tips;
        if (!m_Sets.TryGetValue(setId, out tips))
            return 0;
        bool anyLeft = false;
        for (int i = 0; i < tips.Length; i++)
            anyLeft |= tips[i].Mode > 0 && !tips[i].Drawn;
        if (!anyLeft)
            for (int i = 0; i < tips.Length; i++)
                tips[i].Drawn = false;

        int randomCount = 0;
        int first = kNoPosition;
        int firstIndex = -1;
        for (int i = 0; i < tips.Length; i++)
        {
            if (tips[i].Drawn)
                continue;
            if (tips[i].Mode == kDrawnAtRandom)
                randomCount++;
            else if (tips[i].Mode == kDrawnFirst && tips[i].Position < first)
            {
                first = tips[i].Position;
                firstIndex = i;
            }
        }
        if (firstIndex >= 0)
        {
            tips[firstIndex].Drawn = true;
            return tips[firstIndex].Position;
        }
        if (randomCount == 0)
            return 0;
        int pick = RandomRange(0, randomCount - 1);
        for (int i = 0; i < tips.Length; i++)
        {
            if (tips[i].Drawn || tips[i].Mode != kDrawnAtRandom)
                continue;
            if (pick-- == 0)
            {
                tips[i].Drawn = true;
                return tips[i].Position;
            }
        }
        return 0;
    }
}
