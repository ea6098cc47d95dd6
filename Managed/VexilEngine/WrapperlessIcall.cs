using System;

namespace VexilEngine
{
    // Markers for the build tooling: an internal call without a managed wrapper, and a writable value parameter.
    internal class WrapperlessIcall : Attribute
    {
        public WrapperlessIcall()
        {
        }
    }

    [AttributeUsage(AttributeTargets.Parameter)]
    public class WritableAttribute : Attribute
    {
        public WritableAttribute()
        {
        }
    }
}
