using System.Collections;
using System.Collections.Generic;
using VexilEngine;

// Sound sequences by key, advanced every 0.01 s by the ticker coroutine that the table player runs.
public class AudioScheduler
{
    const float kTick = 0.01f;

    public Dictionary<string, AudioScheduleEntry> entries;

    public void Add(string key, AudioScheduleStep[] steps)
    {
        if (entries == null)
            entries = new Dictionary<string, AudioScheduleEntry>();
        entries.Remove(key);
        entries.Add(key, new AudioScheduleEntry(steps));
    }

    public void Remove(string key)
    {
        if (entries != null)
            entries.Remove(key);
    }

    public IEnumerator TickRoutine()
    {
        entries = new Dictionary<string, AudioScheduleEntry>();
        var keys = new string[] { "" };
        while (true)
        {
            if (entries.Count > 0)
            {
                if (keys.Length != entries.Count)
                    keys = new string[entries.Count];
                entries.Keys.CopyTo(keys, 0);
                foreach (string key in keys)
                {
                    AudioScheduleEntry entry;
                    if (!entries.TryGetValue(key, out entry))
                        continue;
                    entry.Advance();
                    if (entry.IsFinished())
                    {
                        entries.Remove(key);
                        if (entries.Count == 0)
                            break;
                    }
                }
            }
            yield return new WaitForSeconds(kTick);
        }
    }
}
