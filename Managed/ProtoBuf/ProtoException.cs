using System;

namespace ProtoBuf
{
    // Malformed Protocol Buffers data: a wire type a value cannot be read from, a bad field header, an over-long
    // varint, nesting that goes too deep or a nested message not read to its end.
    public class ProtoException : Exception
    {
        public ProtoException()
        {
        }

        public ProtoException(string message) : base(message)
        {
        }

        public ProtoException(string message, Exception inner) : base(message, inner)
        {
        }
    }
}
