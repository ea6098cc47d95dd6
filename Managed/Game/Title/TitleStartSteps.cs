using System;
using System.Threading;

// The step tracker of the title's start sequence. Worker threads request a step by writing one integer atomically;
// the main thread applies the request at the end of its frame.
[Serializable]
public class TitleStartSteps
{
    public int current;
    public int requested = -1;
    public Typedefine.timerSmooth time;
    public byte entered;
    public byte localDataUsable;
    public int serverTextVersion;
    public DateTime lastServiceCheck;
    public byte serviceOpen;
    public int serverDataVersion;
    public string noticeAddress;

    public void RequestStep(int step) { Interlocked.Exchange(ref requested, step); }

    public int Requested { get { return Volatile.Read(ref requested); } }

    // Applies a requested step (time restarts, entered set) or advances the time of the current one. The step
    // applied is returned for the log, -1 when none was requested.
    public int UpdateSteps(double smoothDelta)
    {
        int step = Interlocked.Exchange(ref requested, -1);
        if (step >= 0)
        {
            current = step;
            time = new Typedefine.timerSmooth(0);
            entered = 1;
            return step;
        }
        time = new Typedefine.timerSmooth(time.value + smoothDelta);
        entered = 0;
        return -1;
    }

    // More than 300 seconds since the last answer (exactly 300 is not more).
    public bool ServiceCheckDue(DateTime now)
    {
        return now.Ticks - lastServiceCheck.Ticks > 300L * 10000000L;
    }
}
