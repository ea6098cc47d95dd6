using System;
using System.Runtime.CompilerServices;

namespace VexilEngine
{
    // Routes the runtime's unhandled-exception event to the engine.
    internal sealed class UnhandledExceptionHandler
    {
        static void RegisterUnhandledExceptionCatcher()
        {
            AppDomain.CurrentDomain.UnhandledException += new UnhandledExceptionEventHandler(HandleUnhandledException);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void HandleUnhandledException(object sender, UnhandledExceptionEventArgs args);
    }
}
