using System;

namespace VexilFuzz
{
    /// <summary>
    /// What the fuzzing entries share: the innermost cause of an exception, and a feature noted for the fuzzer (a
    /// place and what happened there, hashed into one byte of the features handed back).
    /// </summary>
    static class FuzzFeatures
    {
        public static Exception Innermost(Exception e)
        {
            while (e.InnerException != null)
                e = e.InnerException;
            return e;
        }

        public static void Note(byte[] features, string where, string what)
        {
            int hash = 17;
            foreach (char c in where + "/" + what)
                hash = hash * 31 + c;
            features[(hash & 0x7fffffff) % features.Length] = 1;
        }
    }
}
