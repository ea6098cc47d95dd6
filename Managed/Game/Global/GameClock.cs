using System;

// The one source of local time for the game's own records (visit marks, display times); tests set Source.
public static class GameClock
{
    public static Func<DateTime> Source;

    public static DateTime Now { get { Func<DateTime> source = Source; return source != null ? source() : DateTime.Now; } }
}
