using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.CompilerServices;
using System.Text;

namespace VexilEngine
{
    // One HTTP download or form post, backed by the engine's download object.
    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential)]
    public sealed class WWW : IDisposable
    {
        internal IntPtr m_Ptr;

        const string kStatusKey = "STATUS";

        public WWW(string url)
        {
            InitWWW(url, null, null);
        }

        public WWW(string url, WWWForm form)
        {
            InitWWW(url, form.data, null);
        }

        public WWW(string url, byte[] postData)
        {
            InitWWW(url, postData, null);
        }

        public WWW(string url, byte[] postData, Dictionary<string, string> headers)
        {
            InitWWW(url, postData, FlattenedHeadersFrom(headers));
        }

        public WWW(string url, WWWForm form, Dictionary<string, string> headers)
        {
            InitWWW(url, form.data, FlattenedHeadersFrom(headers));
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern WWW(string url, int version, uint crc);

        public static WWW LoadFromCacheOrDownload(string url, int version)
        {
            return LoadFromCacheOrDownload(url, version, 0);
        }

        public static WWW LoadFromCacheOrDownload(string url, int version, uint crc)
        {
            return new WWW(url, version, crc);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void InitWWW(string url, byte[] postData, string[] iHeaders);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void DestroyWWW(bool cancel);

        public void Dispose()
        {
            DestroyWWW(true);
        }

        ~WWW()
        {
            DestroyWWW(false);
        }

        internal static string[] FlattenedHeadersFrom(Dictionary<string, string> headers)
        {
            if (headers == null)
                return null;
            var flattened = new string[headers.Count * 2];
            int i = 0;
            foreach (KeyValuePair<string, string> entry in headers)
            {
                flattened[i++] = entry.Key.ToString();
                flattened[i++] = entry.Value.ToString();
            }
            return flattened;
        }

        internal static Dictionary<string, string> ParseHTTPHeaderString(string input)
        {
            if (input == null)
                throw new ArgumentException("input was null to ParseHTTPHeaderString");
            var result = new Dictionary<string, string>();
            var reader = new StringReader(input);
            int lineNumber = 0;
            string line;
            while ((line = reader.ReadLine()) != null)
            {
                if (lineNumber++ == 0 && line.StartsWith("HTTP"))
                {
                    result[kStatusKey] = line;
                    continue;
                }
                int separator = line.IndexOf(": ", StringComparison.Ordinal);
                if (separator == -1)
                    continue;
                string key = line.Substring(0, separator).ToUpper();
                result[key] = line.Substring(separator + 2);
            }
            return result;
        }

        public Dictionary<string, string> responseHeaders
        {
            get
            {
                if (!isDone)
                    throw new VexilException("WWW is not finished downloading yet");
                return ParseHTTPHeaderString(responseHeadersString);
            }
        }

        extern string responseHeadersString
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static Encoding DefaultEncoding
        {
            get { return Encoding.ASCII; }
        }

        Encoding GetTextEncoder()
        {
            string contentType;
            if (responseHeaders.TryGetValue("CONTENT-TYPE", out contentType))
            {
                int charsetIndex = contentType.IndexOf("charset", StringComparison.OrdinalIgnoreCase);
                if (charsetIndex > -1)
                {
                    int equalsIndex = contentType.IndexOf('=', charsetIndex);
                    if (equalsIndex > -1)
                    {
                        string name = contentType.Substring(equalsIndex + 1).Trim().Trim('\'', '"').Trim();
                        int semicolon = name.IndexOf(';');
                        if (semicolon > -1)
                            name = name.Substring(0, semicolon);
                        try
                        {
                            return Encoding.GetEncoding(name);
                        }
                        catch (Exception)
                        {
                            Debug.Log("Unsupported encoding: '" + name + "'");
                        }
                    }
                }
            }
            return Encoding.UTF8;
        }

        public string text
        {
            get
            {
                if (!isDone)
                    throw new VexilException("WWW is not ready downloading yet");
                byte[] data = bytes;
                return GetTextEncoder().GetString(data, 0, data.Length);
            }
        }

        public extern byte[] bytes
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public extern string error
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public extern bool isDone
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public extern float progress
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public extern float uploadProgress
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public extern AssetBundle assetBundle
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static string EscapeURL(string s)
        {
            return EscapeURL(s, Encoding.UTF8);
        }

        public static string EscapeURL(string s, Encoding e)
        {
            if (s == null)
                return null;
            if (s == "")
                return "";
            if (e == null)
                return null;
            return WWWTranscoder.URLEncode(s, e);
        }
    }

    // Named form fields posted as URL-encoded text.
    public sealed class WWWForm
    {
        readonly List<string> formNames = new List<string>();
        readonly List<byte[]> formData = new List<byte[]>();

        public WWWForm()
        {
        }

        public void AddField(string fieldName, string value)
        {
            AddField(fieldName, value, Encoding.UTF8);
        }

        public void AddField(string fieldName, string value, Encoding e)
        {
            formNames.Add(fieldName);
            formData.Add(e.GetBytes(value));
        }

        public void AddField(string fieldName, int i)
        {
            AddField(fieldName, i.ToString());
        }

        public byte[] data
        {
            get
            {
                var stream = new MemoryStream(1024);
                for (int i = 0; i < formNames.Count; ++i)
                {
                    if (i > 0)
                        stream.WriteByte((byte)'&');
                    byte[] name = WWWTranscoder.URLEncode(Encoding.UTF8.GetBytes(formNames[i]));
                    stream.Write(name, 0, name.Length);
                    stream.WriteByte((byte)'=');
                    byte[] value = WWWTranscoder.URLEncode(formData[i]);
                    stream.Write(value, 0, value.Length);
                }
                return stream.ToArray();
            }
        }
    }

    // The byte escaping of URLs and form bodies.
    internal static class WWWTranscoder
    {
        static readonly byte[] hexChars;
        static readonly byte urlEscapeChar;
        static readonly byte urlSpace;
        static readonly byte[] urlForbidden;

        static WWWTranscoder()
        {
            hexChars = WWW.DefaultEncoding.GetBytes("0123456789ABCDEF");
            urlEscapeChar = (byte)'%';
            urlSpace = (byte)'+';
            urlForbidden = WWW.DefaultEncoding.GetBytes("@&;:<>=?\"'/\\!#%+$,{}|^[]`");
        }

        static byte[] Byte2Hex(byte b, byte[] hexChars)
        {
            return new byte[] { hexChars[b >> 4], hexChars[b & 15] };
        }

        public static string URLEncode(string toEncode, Encoding e)
        {
            byte[] encoded = Encode(e.GetBytes(toEncode), urlEscapeChar, urlSpace, urlForbidden, false);
            return WWW.DefaultEncoding.GetString(encoded, 0, encoded.Length);
        }

        public static byte[] URLEncode(byte[] toEncode)
        {
            return Encode(toEncode, urlEscapeChar, urlSpace, urlForbidden, false);
        }

        // uppercase is passed as false by every caller; the table's digits are upper-case either way.
        static byte[] Encode(byte[] input, byte escapeChar, byte space, byte[] forbidden, bool uppercase)
        {
            var stream = new MemoryStream(input.Length * 2);
            for (int i = 0; i < input.Length; ++i)
            {
                byte b = input[i];
                if (b == 32)
                {
                    stream.WriteByte(space);
                }
                else if (b < 32 || b > 126 || ByteArrayContains(forbidden, b))
                {
                    stream.WriteByte(escapeChar);
                    stream.Write(Byte2Hex(b, hexChars), 0, 2);
                }
                else
                {
                    stream.WriteByte(b);
                }
            }
            return stream.ToArray();
        }

        static bool ByteArrayContains(byte[] array, byte b)
        {
            for (int i = 0; i < array.Length; ++i)
                if (array[i] == b)
                    return true;
            return false;
        }
    }
}
