using System.Runtime.CompilerServices;

namespace VexilEngine
{
    // Plays an animator controller on its game object; scripts jump to states and read the current one.
    public class Animator : Behaviour
    {
        public AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex)
        {
            AnimatorStateInfo info;
            INTERNAL_CALL_GetCurrentAnimatorStateInfo(this, layerIndex, out info);
            return info;
        }

        public void Play(string stateName)
        {
            Play(stateName, -1, float.NegativeInfinity);
        }

        public void Play(string stateName, int layer, float normalizedTime)
        {
            Play(StringToHash(stateName), layer, normalizedTime);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int StringToHash(string name);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Play(int stateNameHash, int layer, float normalizedTime);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_GetCurrentAnimatorStateInfo(Animator self, int layerIndex,
                                                                     out AnimatorStateInfo value);
    }
}
