using System;

// The game's pseudo-random generator: xorshift-128 on 32-bit words, seeded by the Mersenne Twister's
// initialisation recurrence over four words. Callers draw from the one shared instance.
public class XorShiftRandom
{
    public static readonly XorShiftRandom Shared = new XorShiftRandom(unchecked((uint)DateTime.Now.Ticks));

    public readonly uint[] state = new uint[4];

    public XorShiftRandom(uint seed)
    {
        uint s = seed;
        for (uint i = 0; i < 4; ++i)
        {
            s = unchecked((s ^ (s >> 30)) * 1812433253u + i);
            state[i] = s;
        }
    }

    public uint Next()
    {
        uint x = state[0];
        uint t = x ^ (x << 11);
        state[0] = state[1];
        state[1] = state[2];
        state[2] = state[3];
        uint w = state[3];
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        state[3] = w;
        return w;
    }

    public uint NextBelow(uint max)
    {
        return max == 0 ? 0 : Next() % max;
    }

    public uint Range(uint min, uint max)
    {
        return max > min ? min + Next() % (max - min) : 0;
    }
}
