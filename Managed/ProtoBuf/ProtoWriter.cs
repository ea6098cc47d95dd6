using System;
using System.IO;
using System.Text;
using ProtoBuf.Meta;

namespace ProtoBuf
{
    // Writes one Protocol Buffers message into memory and hands it to the destination stream on Close. A caller
    // writes a field header, then the field's value with the operation of its kind; a nested message goes between
    // StartSubItem and EndSubItem, which puts its length in front of it.
    public sealed class ProtoWriter : IDisposable
    {
        // Nested objects deeper than this are compared with the ones they sit in, so a cycle fails instead of
        // recursing until the stack runs out.
        const int RecursionCheckDepth = 25;

        static readonly UTF8Encoding s_Encoding = new UTF8Encoding(false);

        Stream m_Destination;
        readonly TypeModel m_Model;
        byte[] m_Buffer = new byte[1024];
        int m_Length;
        WireType m_WireType = WireType.None;
        int m_Depth;
        object[] m_Stack = new object[RecursionCheckDepth * 2];

        public ProtoWriter(Stream destination, TypeModel model)
        {
            if (destination == null)
                throw new ArgumentNullException("destination");
            if (!destination.CanWrite)
                throw new ArgumentException("the stream cannot be written", "destination");
            m_Destination = destination;
            m_Model = model;
        }

        public TypeModel Model { get { return m_Model; } }

        public void WriteFieldHeader(int fieldNumber, WireType wireType)
        {
            if (fieldNumber <= 0 || fieldNumber > 0x1FFFFFFF)
                throw new ArgumentOutOfRangeException("fieldNumber");
            switch (wireType)
            {
                case WireType.Variant:
                case WireType.Fixed64:
                case WireType.String:
                case WireType.Fixed32:
                    break;
                default:
                    throw new ProtoException("cannot write a field of wire type " + wireType);
            }
            m_WireType = wireType;
            WriteVarint(((uint)fieldNumber << 3) | (uint)wireType);
        }

        public void WriteInt32(int value)
        {
            switch (m_WireType)
            {
                case WireType.Fixed32: WriteFixed32((uint)value); break;
                case WireType.Fixed64: WriteFixed64((ulong)(long)value); break;
                default:
                    ExpectWireType(WireType.Variant);
                    if (value >= 0)
                        WriteVarint((uint)value);
                    else
                        WriteVarint((ulong)(long)value);
                    break;
            }
            m_WireType = WireType.None;
        }

        public void WriteUInt32(uint value)
        {
            switch (m_WireType)
            {
                case WireType.Fixed32: WriteFixed32(value); break;
                case WireType.Fixed64: WriteFixed64(value); break;
                default: ExpectWireType(WireType.Variant); WriteVarint(value); break;
            }
            m_WireType = WireType.None;
        }

        public void WriteInt64(long value)
        {
            switch (m_WireType)
            {
                case WireType.Fixed32: WriteFixed32((uint)checked((int)value)); break;
                case WireType.Fixed64: WriteFixed64((ulong)value); break;
                default: ExpectWireType(WireType.Variant); WriteVarint((ulong)value); break;
            }
            m_WireType = WireType.None;
        }

        public void WriteInt16(short value)
        {
            WriteInt32(value);
        }

        public void WriteByte(byte value)
        {
            WriteUInt32(value);
        }

        public void WriteBoolean(bool value)
        {
            WriteUInt32(value ? 1u : 0u);
        }

        public void WriteSingle(float value)
        {
            var bits = new FloatBits();
            switch (m_WireType)
            {
                case WireType.Fixed64:
                    bits.Double = value;
                    WriteFixed64(bits.UInt64);
                    break;
                default:
                    ExpectWireType(WireType.Fixed32);
                    bits.Single = value;
                    WriteFixed32(bits.UInt32);
                    break;
            }
            m_WireType = WireType.None;
        }

        public void WriteString(string value)
        {
            if (value == null)
                throw new ArgumentNullException("value");
            ExpectWireType(WireType.String);
            int count = s_Encoding.GetByteCount(value);
            WriteVarint((uint)count);
            Reserve(count);
            m_Length += s_Encoding.GetBytes(value, 0, value.Length, m_Buffer, m_Length);
            m_WireType = WireType.None;
        }

        public void WriteBytes(byte[] value)
        {
            if (value == null)
                throw new ArgumentNullException("value");
            ExpectWireType(WireType.String);
            WriteVarint((uint)value.Length);
            Reserve(value.Length);
            Buffer.BlockCopy(value, 0, m_Buffer, m_Length, value.Length);
            m_Length += value.Length;
            m_WireType = WireType.None;
        }

        // Opens a nested message after a header of wire type String. `instance` is the object written inside it
        // (null for a value or a base-type layer); an object already open further out is a cycle and fails.
        public SubItemToken StartSubItem(object instance)
        {
            ExpectWireType(WireType.String);
            if (m_Depth >= RecursionCheckDepth && instance != null)
            {
                for (int i = 0; i < m_Depth; i++)
                {
                    if (ReferenceEquals(m_Stack[i], instance))
                        throw new ProtoException("possible recursion detected: an object of type " +
                                                 instance.GetType().FullName + " contains itself");
                }
            }
            if (m_Depth == m_Stack.Length)
                Array.Resize(ref m_Stack, m_Stack.Length * 2);
            m_Stack[m_Depth++] = instance;
            m_WireType = WireType.None;
            // One byte is kept for the length; EndSubItem moves the message when its length needs more.
            Reserve(1);
            int start = m_Length++;
            return new SubItemToken(start);
        }

        public void EndSubItem(SubItemToken token)
        {
            if (m_Depth == 0)
                throw new ProtoException("no nested message is open");
            m_Stack[--m_Depth] = null;
            int start = token.Value;
            int payload = m_Length - start - 1;
            int size = VarintSize((uint)payload);
            if (size > 1)
            {
                Reserve(size - 1);
                Buffer.BlockCopy(m_Buffer, start + 1, m_Buffer, start + size, payload);
                m_Length += size - 1;
            }
            uint remaining = (uint)payload;
            int at = start;
            while (remaining >= 0x80)
            {
                m_Buffer[at++] = (byte)(remaining | 0x80);
                remaining >>= 7;
            }
            m_Buffer[at] = (byte)remaining;
            m_WireType = WireType.None;
        }

        // Hands the message written so far to the stream.
        public void Close()
        {
            if (m_Depth != 0)
                throw new ProtoException("a nested message is still open");
            if (m_Destination != null)
            {
                m_Destination.Write(m_Buffer, 0, m_Length);
                m_Destination.Flush();
                m_Destination = null;
            }
            m_Length = 0;
        }

        public void Dispose()
        {
            m_Destination = null;
        }

        void ExpectWireType(WireType wireType)
        {
            if (m_WireType != wireType)
                throw new ProtoException("a value of wire type " + wireType + " cannot follow a header of wire type " +
                                         m_WireType);
        }

        void Reserve(int count)
        {
            if (m_Buffer.Length - m_Length >= count)
                return;
            long wanted = Math.Max((long)m_Buffer.Length * 2, (long)m_Length + count);
            if (wanted > int.MaxValue - 64)
                throw new InvalidOperationException("the message is too large");
            Array.Resize(ref m_Buffer, (int)wanted);
        }

        void WriteVarint(uint value)
        {
            Reserve(5);
            while (value >= 0x80)
            {
                m_Buffer[m_Length++] = (byte)(value | 0x80);
                value >>= 7;
            }
            m_Buffer[m_Length++] = (byte)value;
        }

        void WriteVarint(ulong value)
        {
            Reserve(10);
            while (value >= 0x80)
            {
                m_Buffer[m_Length++] = (byte)(value | 0x80);
                value >>= 7;
            }
            m_Buffer[m_Length++] = (byte)value;
        }

        void WriteFixed32(uint value)
        {
            Reserve(4);
            m_Buffer[m_Length] = (byte)value;
            m_Buffer[m_Length + 1] = (byte)(value >> 8);
            m_Buffer[m_Length + 2] = (byte)(value >> 16);
            m_Buffer[m_Length + 3] = (byte)(value >> 24);
            m_Length += 4;
        }

        void WriteFixed64(ulong value)
        {
            WriteFixed32((uint)value);
            WriteFixed32((uint)(value >> 32));
        }

        static int VarintSize(uint value)
        {
            int size = 1;
            while (value >= 0x80)
            {
                value >>= 7;
                size++;
            }
            return size;
        }
    }
}
