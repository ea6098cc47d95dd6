using System;
using System.Runtime.CompilerServices;

namespace VexilMonoTests
{
    // Calls into internal calls that the native binding tests register.
    public class BindingCalls
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int GameObjectLayer(object self);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern object TransformOf(object any);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int NeedsType(object type);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int HandleValue(object handle);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void InvokeDelayed(object behaviour, string name, float delay, float repeatRate);

        public static string InvokeDelayedCall(object behaviour, string name, float delay, float repeatRate)
        {
            return Outcome(() => { InvokeDelayed(behaviour, name, delay, repeatRate); return "scheduled"; });
        }

        static string Outcome(Func<string> call)
        {
            try
            {
                return call();
            }
            catch (Exception e)
            {
                return e.GetType().FullName + ":" + e.Message;
            }
        }

        public static string Layer(object self)
        {
            return Outcome(() => GameObjectLayer(self).ToString());
        }

        public static string TransformOfCall(object any)
        {
            return Outcome(() => TransformOf(any) == null ? "null" : "found");
        }

        public static string NeedsTypeCall(object type)
        {
            return Outcome(() => NeedsType(type).ToString());
        }

        public static string HandleValueCall(object handle)
        {
            return Outcome(() => HandleValue(handle).ToString());
        }
    }
}
