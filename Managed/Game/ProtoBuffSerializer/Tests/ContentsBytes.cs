using System;
using System.IO;
using System.Linq;

namespace ContentsSerializerTests
{
    // Writing and reading through the model's stream entry points, and hexadecimal byte strings.
    static class ContentsBytes
    {
        public static byte[] Write(object value)
        {
            var stream = new MemoryStream();
            new ContentsTypeModel().Serialize(stream, value);
            return stream.ToArray();
        }

        public static object Read(byte[] bytes, Type type, object existing = null)
        {
            using (var stream = new MemoryStream(bytes))
                return new ContentsTypeModel().Deserialize(stream, existing, type);
        }

        public static T Read<T>(string hex, T existing = default(T))
        {
            return (T)Read(Hex(hex), typeof(T), existing);
        }

        public static byte[] Hex(string hex)
        {
            return hex.Split(new[] { ' ' }, StringSplitOptions.RemoveEmptyEntries)
                      .Select(b => Convert.ToByte(b, 16)).ToArray();
        }

        public static string ToHex(byte[] bytes)
        {
            return string.Join(" ", bytes.Select(b => b.ToString("X2")));
        }
    }
}
