using System;
using System.Collections.Generic;
using System.IO;
using System.Text;

namespace MsgPack
{
    /// <summary>
    /// Unpacks a MessagePack body into a tree of plain values: nil (null), bool, int and uint (the 32-bit kinds),
    /// long and ulong, float and double, string (raw bytes read as UTF-8, invalid sequences as U+FFFD),
    /// List&lt;object&gt; and Dictionary&lt;string, object&gt;. The integer kind follows the encoding: fixnums and
    /// int 8 to 32 give int, uint 8 to 32 give uint. Only the first value is read; bytes after it are ignored.
    /// Failures: FormatException (an unknown format byte, input ending inside a value, a length or count larger
    /// than the input left, nesting deeper than MaxDepth), InvalidCastException (a map key that is not a text),
    /// ArgumentException (a key twice in one map, a nil key). Nothing of a failed tree is returned.
    /// </summary>
    public class BoxingPacker
    {
        /// <summary>The deepest nesting of arrays and maps accepted.</summary>
        public const int MaxDepth = 64;

        // Shared by every instance and thread: only read after it is made.
        static readonly Encoding s_Utf8 = new UTF8Encoding(false, false);
        // Boxes of the small integers, shared as the values they hold never change.
        static readonly object[] s_SmallSigned = MakeBoxes<int>(-32, 256);
        static readonly object[] s_SmallUnsigned = MakeBoxes<uint>(0, 256);
        static readonly object s_True = true;
        static readonly object s_False = false;
        // The protocol's key texts: unpacked maps hold these very strings, so the decoders' look-ups with the same
        // constants compare references.
        static readonly Dictionary<string, string> s_KnownTexts = MakeKnownTexts();

        static Dictionary<string, string> MakeKnownTexts()
        {
            var texts = new Dictionary<string, string>();
            foreach (string key in ProtocolKeys.All)
                texts[key] = key;
            return texts;
        }

        static object[] MakeBoxes<T>(int first, int count)
        {
            var boxes = new object[count];
            for (int i = 0; i < count; ++i)
                boxes[i] = Convert.ChangeType(first + i, typeof(T));
            return boxes;
        }

        public object Unpack(byte[] bytes)
        {
            if (bytes == null)
                throw new ArgumentNullException("bytes");
            return Unpack(bytes, 0, bytes.Length);
        }

        /// <summary>Unpacks the first value of a range of the array, read in place.</summary>
        public object Unpack(byte[] bytes, int offset, int count)
        {
            return UnpackValue(new MsgPackReader(bytes, offset, count), new TextCache(), 0);
        }

        public object Unpack(Stream stream)
        {
            return UnpackValue(new MsgPackReader(stream), new TextCache(), 0);
        }

        /// <summary>Reads one complete value; null when the input ends before its format byte.</summary>
        internal object UnpackValue(MsgPackReader reader)
        {
            return UnpackValue(reader, new TextCache(), 0);
        }

        static object UnpackValue(MsgPackReader reader, TextCache cache, int depth)
        {
            if (!reader.Read())
                return null;
            return ValueOf(reader, cache, depth);
        }

        // An element of an array or map: the input must not end before it.
        static object UnpackElement(MsgPackReader reader, TextCache cache, int depth)
        {
            if (!reader.Read())
                throw new FormatException();
            return ValueOf(reader, cache, depth);
        }

        // The value whose format byte the reader has just read.
        static object ValueOf(MsgPackReader reader, TextCache cache, int depth)
        {
            switch (reader.Kind)
            {
                case TypePrefixes.PositiveFixNum:
                case TypePrefixes.NegativeFixNum:
                case TypePrefixes.Int8:
                case TypePrefixes.Int16:
                case TypePrefixes.Int32:
                {
                    int v = reader.SignedValue;
                    return v >= -32 && v < 224 ? s_SmallSigned[v + 32] : v;
                }
                case TypePrefixes.UInt8:
                case TypePrefixes.UInt16:
                case TypePrefixes.UInt32:
                {
                    uint v = reader.UnsignedValue;
                    return v < 256 ? s_SmallUnsigned[v] : v;
                }
                case TypePrefixes.Int64: return reader.Signed64Value;
                case TypePrefixes.UInt64: return reader.Unsigned64Value;
                case TypePrefixes.Float: return reader.FloatValue;
                case TypePrefixes.Double: return reader.DoubleValue;
                case TypePrefixes.True: return s_True;
                case TypePrefixes.False: return s_False;
                case TypePrefixes.Nil: return null;
                case TypePrefixes.FixRaw:
                case TypePrefixes.Raw16:
                case TypePrefixes.Raw32:
                    return ReadText(reader, cache);
                case TypePrefixes.FixArray:
                case TypePrefixes.Array16:
                case TypePrefixes.Array32:
                {
                    uint count = reader.Length;
                    // Every element takes at least one byte.
                    if (count > reader.Remaining || depth >= MaxDepth)
                        throw new FormatException();
                    var list = new List<object>(Capacity(count));
                    for (uint i = 0; i < count; ++i)
                        list.Add(UnpackElement(reader, cache, depth + 1));
                    return list;
                }
                case TypePrefixes.FixMap:
                case TypePrefixes.Map16:
                case TypePrefixes.Map32:
                {
                    uint count = reader.Length;
                    // Every entry takes at least two bytes.
                    if (count > reader.Remaining / 2 || depth >= MaxDepth)
                        throw new FormatException();
                    var map = new Dictionary<string, object>(Capacity(count));
                    for (uint i = 0; i < count; ++i)
                    {
                        var key = (string)UnpackElement(reader, cache, depth + 1);
                        object value = UnpackElement(reader, cache, depth + 1);
                        map.Add(key, value);
                    }
                    return map;
                }
                default:
                    throw new FormatException();
            }
        }

        // A stream that cannot tell its length gets containers that grow as their elements arrive.
        static int Capacity(uint count)
        {
            return (int)Math.Min(count, 4096u);
        }

        static string ReadText(MsgPackReader reader, TextCache cache)
        {
            uint length = reader.Length;
            if (length == 0)
                return string.Empty;
            if (length > reader.Remaining)
                throw new FormatException();
            int offset;
            byte[] source = reader.TakeInPlace((int)length, out offset);
            if (source == null)
            {
                source = new byte[length];
                if (reader.ReadValueRaw(source, 0, (int)length) != length)
                    throw new FormatException();
                offset = 0;
            }
            if (length <= TextCache.MaxLength)
                return cache.Get(source, offset, (int)length);
            return s_Utf8.GetString(source, offset, (int)length);
        }

        /// <summary>
        /// The short texts of one unpacking (map keys above all, repeated in every record): each distinct text is
        /// decoded once and its string shared.
        /// </summary>
        sealed class TextCache
        {
            public const int MaxLength = 7;
            const int Slots = 512;
            ulong[] m_Keys;
            string[] m_Texts;

            public string Get(byte[] bytes, int offset, int length)
            {
                ulong key = (ulong)length << 56;
                for (int i = 0; i < length; ++i)
                    key |= (ulong)bytes[offset + i] << (8 * i);
                if (m_Keys == null)
                {
                    m_Keys = new ulong[Slots];
                    m_Texts = new string[Slots];
                }
                int slot = (int)((key * 0x9E3779B97F4A7C15UL) >> 55);
                if (m_Keys[slot] == key)
                    return m_Texts[slot];
                string text = s_Utf8.GetString(bytes, offset, length);
                string known;
                if (s_KnownTexts.TryGetValue(text, out known))
                    text = known;
                m_Keys[slot] = key;
                m_Texts[slot] = text;
                return text;
            }
        }
    }
}
