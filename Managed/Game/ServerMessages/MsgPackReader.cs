using System;
using System.IO;

namespace MsgPack
{
    /// <summary>
    /// Reads MessagePack values one format byte at a time: the byte's kind and the number or length that follows it.
    /// Raw bodies are read separately with ReadValueRaw; array and map elements are read as further values.
    /// Only the first published format is understood (raw strings, no str 8, bin or ext types).
    /// </summary>
    public class MsgPackReader
    {
        const int StreamBufferSize = 8192;

        readonly Stream m_Stream;
        byte[] m_Buffer;
        int m_Position;
        int m_End;
        // Multi-byte numbers: the bytes as they come, and their reversed copy on a little-endian host.
        readonly byte[] m_Scratch = new byte[8];
        readonly byte[] m_Swapped = new byte[8];

        public TypePrefixes Kind;
        public bool BoolValue;
        public uint Length;
        public uint UnsignedValue;
        public ulong Unsigned64Value;
        public int SignedValue;
        public long Signed64Value;
        public float FloatValue;
        public double DoubleValue;

        /// <summary>A reader at the stream's current position; the stream is read forward only.</summary>
        public MsgPackReader(Stream stream)
        {
            if (stream == null)
                throw new ArgumentNullException("stream");
            m_Stream = stream;
            m_Buffer = new byte[StreamBufferSize];
        }

        /// <summary>A reader over a range of an array, read in place without a copy.</summary>
        public MsgPackReader(byte[] bytes, int offset, int count)
        {
            if (bytes == null)
                throw new ArgumentNullException("bytes");
            if (offset < 0 || count < 0 || offset > bytes.Length - count)
                throw new ArgumentOutOfRangeException("offset");
            m_Buffer = bytes;
            m_Position = offset;
            m_End = offset + count;
        }

        /// <summary>The bytes left to read, or long.MaxValue when the stream cannot tell.</summary>
        internal long Remaining
        {
            get
            {
                long buffered = m_End - m_Position;
                if (m_Stream == null)
                    return buffered;
                if (!m_Stream.CanSeek)
                    return long.MaxValue;
                return buffered + Math.Max(0L, m_Stream.Length - m_Stream.Position);
            }
        }

        // Makes at least one byte available; false at the end of the input.
        bool Fill()
        {
            if (m_Position < m_End)
                return true;
            if (m_Stream == null)
                return false;
            m_Position = 0;
            m_End = m_Stream.Read(m_Buffer, 0, m_Buffer.Length);
            if (m_End < 0)
                m_End = 0;
            return m_End > 0;
        }

        byte NextByte()
        {
            if (!Fill())
                throw new FormatException();
            return m_Buffer[m_Position++];
        }

        // Reads exactly count bytes (at most 8) into the scratch buffer.
        void ReadScratch(int count)
        {
            if (m_End - m_Position >= count)
            {
                Buffer.BlockCopy(m_Buffer, m_Position, m_Scratch, 0, count);
                m_Position += count;
                return;
            }
            for (int i = 0; i < count; ++i)
                m_Scratch[i] = NextByte();
        }

        uint BigEndian16()
        {
            ReadScratch(2);
            return (uint)(m_Scratch[0] << 8 | m_Scratch[1]);
        }

        uint BigEndian32()
        {
            ReadScratch(4);
            return (uint)m_Scratch[0] << 24 | (uint)m_Scratch[1] << 16 | (uint)m_Scratch[2] << 8 | m_Scratch[3];
        }

        ulong BigEndian64()
        {
            ReadScratch(8);
            ulong value = 0;
            for (int i = 0; i < 8; ++i)
                value = value << 8 | m_Scratch[i];
            return value;
        }

        // The scratch bytes in host order, for the floating-point kinds.
        byte[] HostOrder(int count)
        {
            ReadScratch(count);
            if (!BitConverter.IsLittleEndian)
                return m_Scratch;
            for (int i = 0; i < count; ++i)
                m_Swapped[i] = m_Scratch[count - 1 - i];
            return m_Swapped;
        }

        /// <summary>
        /// Reads the next format byte and the fixed-size number or length that belongs to it. False, changing
        /// nothing, at the end of the input. A byte without a kind, or input ending inside a number, is a
        /// FormatException.
        /// </summary>
        public bool Read()
        {
            if (!Fill())
                return false;
            byte b = m_Buffer[m_Position++];
            if (b <= 0x7f)
            {
                Kind = TypePrefixes.PositiveFixNum;
                SignedValue = b;
                UnsignedValue = b;
                return true;
            }
            if (b >= 0xe0)
            {
                Kind = TypePrefixes.NegativeFixNum;
                SignedValue = (b & 0x1f) - 32;
                return true;
            }
            if (b >= 0xa0 && b <= 0xbf)
            {
                Kind = TypePrefixes.FixRaw;
                Length = (uint)(b & 0x1f);
                return true;
            }
            if (b >= 0x90 && b <= 0x9f)
            {
                Kind = TypePrefixes.FixArray;
                Length = (uint)(b & 0x0f);
                return true;
            }
            if (b <= 0x8f)
            {
                Kind = TypePrefixes.FixMap;
                Length = (uint)(b & 0x0f);
                return true;
            }
            switch (b)
            {
                case 0xc0: Kind = TypePrefixes.Nil; break;
                case 0xc2: Kind = TypePrefixes.False; BoolValue = false; break;
                case 0xc3: Kind = TypePrefixes.True; BoolValue = true; break;
                case 0xca: Kind = TypePrefixes.Float; FloatValue = BitConverter.ToSingle(HostOrder(4), 0); break;
                case 0xcb: Kind = TypePrefixes.Double; DoubleValue = BitConverter.ToDouble(HostOrder(8), 0); break;
                case 0xcc: Kind = TypePrefixes.UInt8; UnsignedValue = NextByte(); break;
                case 0xcd: Kind = TypePrefixes.UInt16; UnsignedValue = BigEndian16(); break;
                case 0xce: Kind = TypePrefixes.UInt32; UnsignedValue = BigEndian32(); break;
                case 0xcf: Kind = TypePrefixes.UInt64; Unsigned64Value = BigEndian64(); break;
                case 0xd0: Kind = TypePrefixes.Int8; SignedValue = (sbyte)NextByte(); break;
                case 0xd1: Kind = TypePrefixes.Int16; SignedValue = (short)BigEndian16(); break;
                case 0xd2: Kind = TypePrefixes.Int32; SignedValue = (int)BigEndian32(); break;
                case 0xd3: Kind = TypePrefixes.Int64; Signed64Value = (long)BigEndian64(); break;
                case 0xda: Kind = TypePrefixes.Raw16; Length = BigEndian16(); break;
                case 0xdb: Kind = TypePrefixes.Raw32; Length = BigEndian32(); break;
                case 0xdc: Kind = TypePrefixes.Array16; Length = BigEndian16(); break;
                case 0xdd: Kind = TypePrefixes.Array32; Length = BigEndian32(); break;
                case 0xde: Kind = TypePrefixes.Map16; Length = BigEndian16(); break;
                case 0xdf: Kind = TypePrefixes.Map32; Length = BigEndian32(); break;
                default: throw new FormatException();
            }
            return true;
        }

        /// <summary>Reads up to count bytes of a raw value's body into the buffer; returns how many were read.</summary>
        public int ReadValueRaw(byte[] buffer, int offset, int count)
        {
            int done = 0;
            while (done < count && Fill())
            {
                int n = Math.Min(count - done, m_End - m_Position);
                Buffer.BlockCopy(m_Buffer, m_Position, buffer, offset + done, n);
                m_Position += n;
                done += n;
            }
            return done;
        }

        /// <summary>
        /// When the next count bytes lie whole in the reader's buffer: that buffer and their offset, consumed. The
        /// unpacker decodes texts in place this way; otherwise null and nothing consumed.
        /// </summary>
        internal byte[] TakeInPlace(int count, out int offset)
        {
            offset = m_Position;
            if (m_End - m_Position < count)
                return null;
            m_Position += count;
            return m_Buffer;
        }
    }
}
