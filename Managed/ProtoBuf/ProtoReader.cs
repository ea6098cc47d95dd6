using System;
using System.IO;
using System.Text;
using ProtoBuf.Meta;

namespace ProtoBuf
{
    // Reads one Protocol Buffers message from memory. ReadFieldHeader gives the next field number (0 at the end of
    // the current message), then the caller reads the value with the operation of its kind or skips it. Every length
    // is checked against the bytes that remain before anything is allocated, so hostile input ends in one of four
    // exceptions: EndOfStreamException (cut short), OverflowException (a value out of its kind's range),
    // ProtoException (malformed) or, from the model, InvalidCastException (a record of the wrong kind).
    public sealed class ProtoReader : IDisposable
    {
        // Nested messages deeper than this are refused.
        public const int MaxDepth = 64;

        static readonly UTF8Encoding s_Encoding = new UTF8Encoding(false, false);
        const int AsciiChars = 128;

        readonly TypeModel m_Model;
        byte[] m_Buffer;
        int m_Position;
        int m_End;
        int m_Depth;
        int m_FieldNumber;
        WireType m_WireType = WireType.None;
        char[] m_Chars;

        // Reads what remains of `source` (a memory stream's own buffer is used without a copy).
        public ProtoReader(Stream source, TypeModel model)
        {
            if (source == null)
                throw new ArgumentNullException("source");
            m_Model = model;
            var memory = source as MemoryStream;
            ArraySegment<byte> segment;
            if (memory != null && memory.TryGetBuffer(out segment))
            {
                long start = memory.Position;
                long length = memory.Length;
                m_Buffer = segment.Array;
                m_Position = segment.Offset + (int)Math.Min(start, length);
                m_End = segment.Offset + (int)length;
                memory.Position = length;
            }
            else
            {
                var copy = new MemoryStream();
                source.CopyTo(copy);
                m_Buffer = copy.GetBuffer();
                m_Position = 0;
                m_End = (int)copy.Length;
            }
        }

        // Reads `count` bytes of `buffer` from `offset`, as if already `depth` messages deep.
        public ProtoReader(byte[] buffer, int offset, int count, TypeModel model, int depth)
        {
            if (buffer == null)
                throw new ArgumentNullException("buffer");
            if (offset < 0 || count < 0 || (long)offset + count > buffer.Length)
                throw new ArgumentOutOfRangeException("count");
            if (depth < 0 || depth > MaxDepth)
                throw new ProtoException("messages nested deeper than " + MaxDepth);
            m_Buffer = buffer;
            m_Position = offset;
            m_End = offset + count;
            m_Model = model;
            m_Depth = depth;
        }

        public TypeModel Model { get { return m_Model; } }
        public int FieldNumber { get { return m_FieldNumber; } }
        public WireType WireType { get { return m_WireType; } }
        public int Depth { get { return m_Depth; } }

        // The next field's number, or 0 at the end of the current message.
        public int ReadFieldHeader()
        {
            if (m_Position >= m_End)
            {
                m_FieldNumber = 0;
                m_WireType = WireType.None;
                return 0;
            }
            // Most headers are one byte of a field below 16 and a wire type the reader takes.
            int first = m_Buffer[m_Position];
            if (first < 0x80 && first >= 8 && ((1 << (first & 7)) & 0x27) != 0)
            {
                m_Position++;
                m_FieldNumber = first >> 3;
                m_WireType = (WireType)(first & 7);
                return m_FieldNumber;
            }
            SetHeader(ReadRawVarint());
            return m_FieldNumber;
        }

        // Takes the next header only when it names `fieldNumber`; gathers the directly following occurrences of a
        // repeated field.
        public bool TryReadFieldHeader(int fieldNumber)
        {
            if (m_Position >= m_End)
                return false;
            int position = m_Position;
            ulong tag = ReadRawVarint();
            if ((long)(tag >> 3) != fieldNumber)
            {
                m_Position = position;
                return false;
            }
            SetHeader(tag);
            return true;
        }

        // How many values the current field and the occurrences of the same field directly after it hold, counted
        // without moving, so a repeated field's array is made once, at its size. With `packable`, a length-delimited
        // occurrence is a packed block of varints, one value per varint; otherwise it is one value (a text or a
        // message). Counting stops at the first malformed occurrence, which reading then refuses.
        public int CountRun(bool packable)
        {
            int count = 0;
            int position = m_Position;
            WireType wireType = m_WireType;
            while (true)
            {
                switch (wireType)
                {
                    case WireType.Variant:
                        if (!SkipVarintAt(ref position))
                            return count;
                        count++;
                        break;
                    case WireType.Fixed32:
                        position += 4;
                        count++;
                        break;
                    case WireType.Fixed64:
                        position += 8;
                        count++;
                        break;
                    case WireType.String:
                    {
                        int start = position;
                        ulong length = 0;
                        for (int shift = 0; ; shift += 7)
                        {
                            if (shift >= 70 || start >= m_End)
                                return count;
                            byte b = m_Buffer[start++];
                            length |= (ulong)(b & 0x7F) << shift;
                            if (b < 0x80)
                                break;
                        }
                        if (length > (ulong)(m_End - start))
                            return count;
                        position = start + (int)length;
                        if (!packable)
                        {
                            count++;
                            break;
                        }
                        // A packed block holds as many values as bytes that end a varint.
                        for (int i = start; i < position; i++)
                        {
                            if (m_Buffer[i] < 0x80)
                                count++;
                        }
                        break;
                    }
                    default:
                        return count;
                }
                if (position >= m_End)
                    return count;
                // The next header, when it names the same field.
                int next = position;
                ulong tag = 0;
                for (int shift = 0; ; shift += 7)
                {
                    if (shift >= 70 || next >= m_End)
                        return count;
                    byte b = m_Buffer[next++];
                    tag |= (ulong)(b & 0x7F) << shift;
                    if (b < 0x80)
                        break;
                }
                if ((long)(tag >> 3) != m_FieldNumber)
                    return count;
                wireType = (WireType)(int)(tag & 7);
                position = next;
            }
        }

        bool SkipVarintAt(ref int position)
        {
            for (int i = 0; i < 10; i++)
            {
                if (position >= m_End)
                    return false;
                if (m_Buffer[position++] < 0x80)
                    return true;
            }
            return false;
        }

        public void SkipField()
        {
            switch (m_WireType)
            {
                case WireType.Variant:
                    ReadRawVarint();
                    break;
                case WireType.Fixed32:
                    Take(4);
                    break;
                case WireType.Fixed64:
                    Take(8);
                    break;
                case WireType.String:
                    Take(ReadLength());
                    break;
                default:
                    throw new ProtoException("no field to skip");
            }
            m_WireType = WireType.None;
        }

        public int ReadInt32()
        {
            if (m_WireType == WireType.Variant && m_Position < m_End && m_Buffer[m_Position] < 0x80)
            {
                m_WireType = WireType.None;
                return m_Buffer[m_Position++];
            }
            int value;
            switch (m_WireType)
            {
                case WireType.Variant: value = (int)ReadRawVarint(); break;
                case WireType.Fixed32: value = (int)ReadRawFixed32(); break;
                case WireType.Fixed64: value = checked((int)(long)ReadRawFixed64()); break;
                default: throw WireTypeError("a 32-bit integer");
            }
            AfterValue();
            return value;
        }

        public uint ReadUInt32()
        {
            if (m_WireType == WireType.Variant && m_Position < m_End && m_Buffer[m_Position] < 0x80)
            {
                m_WireType = WireType.None;
                return m_Buffer[m_Position++];
            }
            uint value;
            switch (m_WireType)
            {
                case WireType.Variant: value = (uint)ReadRawVarint(); break;
                case WireType.Fixed32: value = ReadRawFixed32(); break;
                case WireType.Fixed64: value = checked((uint)ReadRawFixed64()); break;
                default: throw WireTypeError("an unsigned 32-bit integer");
            }
            AfterValue();
            return value;
        }

        public long ReadInt64()
        {
            long value;
            switch (m_WireType)
            {
                case WireType.Variant: value = (long)ReadRawVarint(); break;
                case WireType.Fixed32: value = (int)ReadRawFixed32(); break;
                case WireType.Fixed64: value = (long)ReadRawFixed64(); break;
                default: throw WireTypeError("a 64-bit integer");
            }
            AfterValue();
            return value;
        }

        public short ReadInt16()
        {
            return checked((short)ReadInt32());
        }

        public byte ReadByte()
        {
            return checked((byte)ReadUInt32());
        }

        public bool ReadBoolean()
        {
            uint value = ReadUInt32();
            if (value > 1)
                throw new OverflowException("a boolean holds " + value + ", not 0 or 1");
            return value != 0;
        }

        // A float from four bytes, or narrowed from eight (a finite value too large for a float overflows).
        public float ReadSingle()
        {
            var bits = new FloatBits();
            if (m_WireType == WireType.Fixed32 && m_End - m_Position >= 4)
            {
                byte[] b = m_Buffer;
                int at = m_Position;
                bits.UInt32 = b[at] | ((uint)b[at + 1] << 8) | ((uint)b[at + 2] << 16) | ((uint)b[at + 3] << 24);
                m_Position = at + 4;
                m_WireType = WireType.None;
                return bits.Single;
            }
            float value;
            switch (m_WireType)
            {
                case WireType.Fixed32:
                    bits.UInt32 = ReadRawFixed32();
                    value = bits.Single;
                    break;
                case WireType.Fixed64:
                    bits.UInt64 = ReadRawFixed64();
                    value = (float)bits.Double;
                    if (float.IsInfinity(value) && !double.IsInfinity(bits.Double))
                        throw new OverflowException("a double of " + bits.Double + " does not fit a float");
                    break;
                default:
                    throw WireTypeError("a float");
            }
            AfterValue();
            return value;
        }

        // A UTF-8 text; a zero-length field is the empty text.
        public string ReadString()
        {
            if (m_WireType != WireType.String)
                throw WireTypeError("a text");
            int length = ReadLength();
            int start = Take(length);
            AfterValue();
            if (length == 0)
                return "";
            if (length <= AsciiChars)
            {
                // Short texts are mostly ASCII, which needs no decoder.
                char[] chars = m_Chars ?? (m_Chars = new char[AsciiChars]);
                byte[] bytes = m_Buffer;
                int i = 0;
                while (i < length && bytes[start + i] < 0x80)
                {
                    chars[i] = (char)bytes[start + i];
                    i++;
                }
                if (i == length)
                    return new string(chars, 0, length);
            }
            return s_Encoding.GetString(m_Buffer, start, length);
        }

        // The field's bytes after those of `value` (a null array counts as empty).
        public byte[] AppendBytes(byte[] value)
        {
            if (m_WireType != WireType.String)
                throw WireTypeError("a byte block");
            int length = ReadLength();
            int start = Take(length);
            int old = value == null ? 0 : value.Length;
            var result = new byte[old + length];
            if (old > 0)
                Buffer.BlockCopy(value, 0, result, 0, old);
            Buffer.BlockCopy(m_Buffer, start, result, old, length);
            AfterValue();
            return result;
        }

        // Enters the nested message of a field of wire type String; the returned token gives back the enclosing end.
        public SubItemToken StartSubItem()
        {
            if (m_WireType != WireType.String)
                throw WireTypeError("a nested message");
            int length = ReadLength();
            if (length > m_End - m_Position)
                throw new EndOfStreamException("a nested message runs past the end of the data");
            if (m_Depth >= MaxDepth)
                throw new ProtoException("messages nested deeper than " + MaxDepth);
            m_Depth++;
            var token = new SubItemToken(m_End);
            m_End = m_Position + length;
            m_WireType = WireType.None;
            return token;
        }

        public void EndSubItem(SubItemToken token)
        {
            if (m_Depth == 0 || token.Value < m_End)
                throw new ProtoException("no nested message to leave");
            if (m_Position != m_End)
                throw new ProtoException("a nested message was not read to its end");
            m_Depth--;
            m_End = token.Value;
            m_WireType = WireType.None;
        }

        // Inside a packed block: whether another value follows; the values are read as `wireType`.
        public bool HasSubValue(WireType wireType)
        {
            m_WireType = wireType;
            return m_Position < m_End;
        }

        // Called for every object a read creates. This format keeps no references between objects, so nothing is
        // tracked.
        public void NoteObject(object value)
        {
        }

        // Copies what `from` holds into `to` (an object of a type further down the same family) by writing `from`
        // through the model and reading those bytes into `to`; returns `to` as filled. The copy counts as one level
        // of nesting, so data that keeps switching between two subtypes ends at the depth limit.
        public static object Merge(ProtoReader parent, object from, object to)
        {
            if (parent == null)
                throw new ArgumentNullException("parent");
            TypeModel model = parent.m_Model;
            if (model == null)
                throw new InvalidOperationException("merging needs a model");
            if (parent.m_Depth >= MaxDepth)
                throw new ProtoException("messages nested deeper than " + MaxDepth);
            int key = model.GetKey(from.GetType());
            if (key < 0 || model.GetKey(to.GetType()) != key)
                throw new InvalidCastException("cannot merge a " + from.GetType().FullName + " into a " +
                                               to.GetType().FullName);
            var bytes = new MemoryStream();
            using (var writer = new ProtoWriter(bytes, model))
            {
                model.SerializeCore(key, from, writer);
                writer.Close();
            }
            using (var reader = new ProtoReader(bytes.GetBuffer(), 0, (int)bytes.Length, model, parent.m_Depth + 1))
                return model.DeserializeCore(key, to, reader);
        }

        public void Dispose()
        {
            m_Buffer = null;
        }

        void SetHeader(ulong tag)
        {
            ulong field = tag >> 3;
            if (field == 0)
                throw new ProtoException("field number 0");
            if (field > 0x1FFFFFFF)
                throw new ProtoException("field number " + field + " is out of range");
            var wireType = (WireType)(int)(tag & 7);
            switch (wireType)
            {
                case WireType.Variant:
                case WireType.Fixed64:
                case WireType.String:
                case WireType.Fixed32:
                    break;
                case WireType.StartGroup:
                case WireType.EndGroup:
                    throw new ProtoException("group wire types are not supported (field " + field + ")");
                default:
                    throw new ProtoException("invalid wire type " + (int)wireType + " (field " + field + ")");
            }
            m_FieldNumber = (int)field;
            m_WireType = wireType;
        }

        void AfterValue()
        {
            // A packed block sets the wire type again before each of its values (HasSubValue).
            m_WireType = WireType.None;
        }

        ProtoException WireTypeError(string what)
        {
            return new ProtoException("field " + m_FieldNumber + " has wire type " + m_WireType + ", which cannot hold " +
                                      what);
        }

        // A length prefix, checked against the bytes left in the current message.
        int ReadLength()
        {
            ulong length = ReadRawVarint();
            if (length > (ulong)(m_End - m_Position))
                throw new EndOfStreamException("a length of " + length + " runs past the end of the data");
            return (int)length;
        }

        // Moves past `count` bytes and returns where they start.
        int Take(int count)
        {
            if (count > m_End - m_Position)
                throw new EndOfStreamException("the data ends inside a field");
            int start = m_Position;
            m_Position += count;
            return start;
        }

        ulong ReadRawVarint()
        {
            int position = m_Position;
            if (position < m_End)
            {
                byte first = m_Buffer[position];
                if (first < 0x80)
                {
                    m_Position = position + 1;
                    return first;
                }
            }
            ulong value = 0;
            for (int shift = 0; shift < 70; shift += 7)
            {
                if (position >= m_End)
                    throw new EndOfStreamException("the data ends inside a varint");
                byte b = m_Buffer[position++];
                value |= (ulong)(b & 0x7F) << shift;
                if (b < 0x80)
                {
                    m_Position = position;
                    return value;
                }
            }
            throw new ProtoException("a varint longer than 10 bytes");
        }

        uint ReadRawFixed32()
        {
            int start = Take(4);
            byte[] b = m_Buffer;
            return b[start] | ((uint)b[start + 1] << 8) | ((uint)b[start + 2] << 16) | ((uint)b[start + 3] << 24);
        }

        ulong ReadRawFixed64()
        {
            ulong low = ReadRawFixed32();
            ulong high = ReadRawFixed32();
            return low | (high << 32);
        }
    }
}
