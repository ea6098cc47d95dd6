using System;
using System.Collections.Generic;

namespace Parameter.Account
{
    public class AccountEntry
    {
        public string Text;
        public int Number;
        public bool Flag;
    }

    public class TextPair
    {
        public string First;
        public string Second;
    }

    public class AccountGroup
    {
        public string Title;
        public List<TextPair> Pairs;
        public int Number;
        public bool Flag;
    }

    // The client's copy of the player's account-wide state: counters shown with caps, two recovery timers counted
    // from the moment of the last sync, and values other parts read by field.
    public class AccountInfo
    {
        public const uint LargeCap = 999999999;
        public const uint SmallCap = 999;
        public const int RecoveryStepA = 300;
        public const int RecoveryStepB = 1200;
        const string kNumberFormat = "{0}";
        const string kTimeFormat = "{0}:{1:00}";

        // The local clock; tests set their own.
        internal static Func<DateTime> Now = () => GameClock.Now;

        public string Text;
        public List<AccountEntry> EntryList;
        public List<AccountGroup> GroupList;
        public object ThirdList;
        public int ValueX1;
        public int ValueX2;
        public int ValueX3;
        public uint ValueA;
        public uint ValueB;
        public uint ValueC;
        public uint ValueD;
        public uint ValueE;
        public uint ValueF;
        public uint ValueG;
        public uint ValueH;
        public bool FlagA;
        public int ValueI;
        public int PendingCount;
        public int ValueJ;
        public int RecoverySecondsA;
        public int RecoverySecondsB;
        public DateTime SyncTime;
        public DateTime SecondTime;
        public int ValueK;
        public int ValueL;
        public int ValueM;
        public int ValueN;
        public int ValueO;
        public int ValueP;
        public bool FlagB;
        public bool FlagC;
        public bool FlagD;
        public bool FlagE;
        public int ValueQ;
        public bool FlagF;
        public int ValueR;

        public uint GetCappedValueA() { return Math.Min(ValueA, LargeCap); }
        public uint GetCappedValueB() { return Math.Min(ValueB, LargeCap); }
        public uint GetCappedValueC() { return Math.Min(ValueC, SmallCap); }
        public uint GetCappedValueD() { return Math.Min(ValueD, SmallCap); }
        public uint GetCappedValueE() { return Math.Min(ValueE, SmallCap); }
        public uint GetCappedValueF() { return Math.Min(ValueF, SmallCap); }
        public uint GetCappedValueG() { return Math.Min(ValueG, SmallCap); }
        public uint GetCappedValueH() { return Math.Min(ValueH, SmallCap); }

        static string Format(uint value) { return string.Format(kNumberFormat, value); }

        public string FormatCappedValueA() { return Format(GetCappedValueA()); }
        public string FormatCappedValueB() { return Format(GetCappedValueB()); }
        public string FormatCappedValueC() { return Format(GetCappedValueC()); }
        public string FormatCappedValueD() { return Format(GetCappedValueD()); }
        public string FormatCappedValueE() { return Format(GetCappedValueE()); }
        public string FormatCappedValueF() { return Format(GetCappedValueF()); }
        public string FormatCappedValueG() { return Format(GetCappedValueG()); }
        public string FormatCappedValueH() { return Format(GetCappedValueH()); }

        public DateTime StampSyncTime()
        {
            SyncTime = Now();
            return SyncTime;
        }

        public void StampSecondTime() { SecondTime = Now(); }

        // Whole seconds since the time; 0 when the clock has been set back before it.
        static uint SecondsSince(DateTime time)
        {
            double seconds = (Now() - time).TotalSeconds;
            return seconds <= 0 ? 0 : seconds >= uint.MaxValue ? uint.MaxValue : (uint)seconds;
        }

        public uint GetSecondsSinceSync() { return SecondsSince(SyncTime); }

        public uint GetSecondsSinceSecondTime() { return SecondsSince(SecondTime); }

        static int Remaining(int seconds, uint elapsed)
        {
            long left = (long)seconds - elapsed;
            return left > 0 ? (int)left : 0;
        }

        public int GetRecoveryRemainA() { return Remaining(RecoverySecondsA, GetSecondsSinceSync()); }

        public int GetRecoveryRemainB() { return Remaining(RecoverySecondsB, GetSecondsSinceSync()); }

        static string FormatStep(int remaining, int step)
        {
            int r = remaining % step;
            if (r == 0 && remaining > 0)
                r = step;
            return string.Format(kTimeFormat, r / 60, r % 60);
        }

        public string FormatRecoveryRemainA() { return FormatStep(GetRecoveryRemainA(), RecoveryStepA); }

        public string FormatRecoveryRemainB() { return FormatStep(GetRecoveryRemainB(), RecoveryStepB); }
    }
}
