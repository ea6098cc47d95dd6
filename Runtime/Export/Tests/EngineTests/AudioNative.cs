using System.Runtime.CompilerServices;

namespace VexilExportTests
{
    // Internal calls of the test host: a started audio manager on the silent output and its mixed blocks.
    public static class AudioNative
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void StartAudio();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void UpdateAudio();

        // Mixes count blocks of 1024 frames, keeping only these.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void MixBlocks(int count);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float MixedSample(int frame, int channel);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void CaptureLog(bool on);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int LoggedCount(string part);
    }
}
