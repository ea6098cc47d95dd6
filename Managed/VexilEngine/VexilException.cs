using System;
using System.Runtime.Serialization;

namespace VexilEngine
{
    // The engine's own exception type.
    [Serializable]
    public class VexilException : SystemException
    {
        const int kResult = unchecked((int)0x80004003);

        public VexilException()
            : base("A Vexil Runtime error occurred!")
        {
            HResult = kResult;
        }

        public VexilException(string message)
            : base(message)
        {
            HResult = kResult;
        }

        public VexilException(string message, Exception innerException)
            : base(message, innerException)
        {
            HResult = kResult;
        }

        protected VexilException(SerializationInfo info, StreamingContext context)
            : base(info, context)
        {
        }
    }
}
