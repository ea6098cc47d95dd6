using System;
using System.Collections.Generic;
using System.IO;
using MsgPack;
using NUnit.Framework;
using static CommTests.TestSupport;

namespace CommTests
{
    [TestFixture]
    public class UnpackerTests
    {
        static object Unpack(string hex)
        {
            return new BoxingPacker().Unpack(Hex(hex));
        }

        // Bytes, and the unpacked value with its kind.
        [TestCase("cc 7f", "u:127")]
        [TestCase("7f", "i:127")]
        [TestCase("e0", "i:-32")]
        [TestCase("ff", "i:-1")]
        [TestCase("d0 80", "i:-128")]
        [TestCase("d1 ff 7f", "i:-129")]
        [TestCase("ce ff ff ff ff", "u:4294967295")]
        [TestCase("cf ff ff ff ff ff ff ff ff", "U:18446744073709551615")]
        [TestCase("d3 80 00 00 00 00 00 00 00", "l:-9223372036854775808")]
        [TestCase("ca 3f 80 00 00", "f:3f800000")]
        [TestCase("cb 3f f0 00 00 00 00 00 00", "d:3ff0000000000000")]
        [TestCase("a3 61 62 63", "s:616263")]
        [TestCase("a2 c3 28", "s:efbfbd28")]
        [TestCase("da 00 03 61 62 63", "s:616263")]
        [TestCase("dc 00 02 01 02", "[i:1,i:2]")]
        [TestCase("81 a1 6b c0", "{s:6b=nil}")]
        [TestCase("80", "{}")]
        [TestCase("90", "[]")]
        [TestCase("a0", "s:")]
        [TestCase("c0", "nil")]
        [TestCase("c2", "b:0")]
        [TestCase("c3", "b:1")]
        [TestCase("01 02", "i:1")]
        [TestCase("", "nil")]
        public void Vectors(string hex, string expected)
        {
            Assert.AreEqual(expected, DumpTree(Unpack(hex)));
        }

        [Test]
        public void KeyWithNilIsPresent()
        {
            var map = (Dictionary<string, object>)Unpack("81 a1 6b c0");
            Assert.IsTrue(map.ContainsKey("k"));
        }

        // Bytes, and the kind of failure.
        [TestCase("c1", typeof(FormatException))]
        [TestCase("c4", typeof(FormatException))]
        [TestCase("c7", typeof(FormatException))]
        [TestCase("d4", typeof(FormatException))]
        [TestCase("d9", typeof(FormatException))]
        [TestCase("cd 01", typeof(FormatException))]
        [TestCase("ca 3f 80", typeof(FormatException))]
        [TestCase("a5 61 62", typeof(FormatException))]
        [TestCase("92 01", typeof(FormatException))]
        [TestCase("82 a1 6b 01", typeof(FormatException))]
        [TestCase("81 a1 6b", typeof(FormatException))]
        [TestCase("dd 7f ff ff ff", typeof(FormatException))]
        [TestCase("dd ff ff ff ff", typeof(FormatException))]
        [TestCase("df 7f ff ff ff", typeof(FormatException))]
        [TestCase("db ff ff ff ff", typeof(FormatException))]
        [TestCase("81 01 02", typeof(InvalidCastException))]
        [TestCase("82 a1 6b 01 a1 6b 02", typeof(ArgumentException))]
        [TestCase("81 c0 01", typeof(ArgumentNullException))]
        public void Failures(string hex, Type kind)
        {
            Exception error = Assert.Catch(() => Unpack(hex));
            Assert.AreEqual(kind, error.GetType(), error.ToString());
        }

        [Test]
        public void DeepNestingIsAFormatErrorNotARecursionWithoutEnd()
        {
            var bytes = new byte[100000];
            for (int i = 0; i < bytes.Length; ++i)
                bytes[i] = 0x91;
            Assert.Throws<FormatException>(() => new BoxingPacker().Unpack(bytes));

            // The deepest accepted nesting still unpacks.
            var deep = new byte[BoxingPacker.MaxDepth + 1];
            for (int i = 0; i < BoxingPacker.MaxDepth; ++i)
                deep[i] = 0x91;
            deep[BoxingPacker.MaxDepth] = 0x01;
            object value = new BoxingPacker().Unpack(deep);
            for (int i = 0; i < BoxingPacker.MaxDepth; ++i)
                value = ((List<object>)value)[0];
            Assert.AreEqual(1, value);
        }

        [Test]
        public void RangeAndStreamFormsReadTheSameValue()
        {
            byte[] body = Hex("ff 82 a1 61 dc 00 02 01 02 a1 62 da 00 03 61 62 63 ff");
            string expected = "{s:61=[i:1,i:2],s:62=s:616263}";
            Assert.AreEqual(expected, DumpTree(new BoxingPacker().Unpack(body, 1, body.Length - 2)));
            using (var stream = new MemoryStream(body, 1, body.Length - 1))
                Assert.AreEqual(expected, DumpTree(new BoxingPacker().Unpack(stream)));
            // A stream that cannot tell its length, read a byte at a time.
            Assert.AreEqual(expected, DumpTree(new BoxingPacker().Unpack(new TrickleStream(body, 1))));
            Assert.Throws<FormatException>(() => new BoxingPacker().Unpack(new TrickleStream(Hex("92 01"), 0)));
        }

        [Test]
        public void ReaderKeepsFieldsThatTheLastReadDidNotSet()
        {
            var reader = new MsgPackReader(new MemoryStream(Hex("d2 ff ff ff fe c3 a3")));
            Assert.IsTrue(reader.Read());
            Assert.AreEqual(TypePrefixes.Int32, reader.Kind);
            Assert.AreEqual(-2, reader.SignedValue);
            Assert.IsTrue(reader.Read());
            Assert.AreEqual(TypePrefixes.True, reader.Kind);
            Assert.AreEqual(-2, reader.SignedValue);
            Assert.IsTrue(reader.Read());
            Assert.AreEqual(TypePrefixes.FixRaw, reader.Kind);
            Assert.AreEqual(3u, reader.Length);
            Assert.AreEqual(0, reader.ReadValueRaw(new byte[3], 0, 3));
            Assert.IsFalse(reader.Read());
        }

        // Trees written by python3-msgpack (an independent packer) unpack to the same values and kinds.
        [Test]
        public void CrossCheckWithAnIndependentPacker()
        {
            int cases = 0;
            using (var reader = new StreamReader(FixturePath("crosscheck.fixture")))
            {
                string line;
                while ((line = reader.ReadLine()) != null)
                {
                    string name = line;
                    byte[] body = Hex(reader.ReadLine().Substring("body ".Length));
                    string expected = reader.ReadLine().Substring("expect ".Length);
                    Assert.AreEqual(expected, DumpTree(new BoxingPacker().Unpack(body)), name);
                    ++cases;
                }
            }
            Assert.That(cases, Is.GreaterThan(100));
        }

        sealed class TrickleStream : Stream
        {
            readonly byte[] m_Bytes;
            int m_Position;

            public TrickleStream(byte[] bytes, int start)
            {
                m_Bytes = bytes;
                m_Position = start;
            }

            public override int Read(byte[] buffer, int offset, int count)
            {
                if (m_Position >= m_Bytes.Length || count == 0)
                    return 0;
                buffer[offset] = m_Bytes[m_Position++];
                return 1;
            }

            public override bool CanRead { get { return true; } }
            public override bool CanSeek { get { return false; } }
            public override bool CanWrite { get { return false; } }
            public override long Length { get { throw new NotSupportedException(); } }
            public override long Position { get { throw new NotSupportedException(); } set { throw new NotSupportedException(); } }
            public override void Flush() { }
            public override long Seek(long offset, SeekOrigin origin) { throw new NotSupportedException(); }
            public override void SetLength(long value) { throw new NotSupportedException(); }
            public override void Write(byte[] buffer, int offset, int count) { throw new NotSupportedException(); }
        }
    }
}
