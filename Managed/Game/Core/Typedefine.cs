using VexilEngine;

// Elapsed-time values that a script keeps in a field and moves forward once per frame (timer++), each by a step of
// its own kind: the frame time, the smoothed frame time, or the frame time in whole sixtieths of a second.
namespace Typedefine
{
    public struct timer
    {
        public double value;

        public timer(double seconds) { value = seconds; }
        public static timer zero { get { return new timer(0); } }
        public static implicit operator timer(double seconds) { return new timer(seconds); }
        public static timer Advance(timer t) { return new timer(t.value + (double)Time.deltaTime); }
        public static timer Rewind(timer t) { return new timer(t.value - (double)Time.deltaTime); }
        public static timer operator ++(timer t) { return Advance(t); }
        public static timer operator --(timer t) { return Rewind(t); }
    }

    public struct timerSmooth
    {
        public double value;

        public timerSmooth(double seconds) { value = seconds; }
        public static timerSmooth zero { get { return new timerSmooth(0); } }
        public static implicit operator timerSmooth(double seconds) { return new timerSmooth(seconds); }
        public static timerSmooth Advance(timerSmooth t) { return new timerSmooth(t.value + (double)Time.smoothDeltaTime); }
        public static timerSmooth Rewind(timerSmooth t) { return new timerSmooth(t.value - (double)Time.smoothDeltaTime); }
        public static timerSmooth operator ++(timerSmooth t) { return Advance(t); }
        public static timerSmooth operator --(timerSmooth t) { return Rewind(t); }
    }

    public struct timerFix
    {
        public double value;

        public timerFix(double seconds) { value = seconds; }
        public static timerFix zero { get { return new timerFix(0); } }
        public static implicit operator timerFix(double seconds) { return new timerFix(seconds); }
        public static timerFix Advance(timerFix t) { return new timerFix(t.value + (double)Scene.FrameStep); }
        public static timerFix Rewind(timerFix t) { return new timerFix(t.value - (double)Scene.FrameStep); }
        public static timerFix operator ++(timerFix t) { return Advance(t); }
        public static timerFix operator --(timerFix t) { return Rewind(t); }
    }
}
