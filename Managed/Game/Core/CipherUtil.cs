using System.Security.Cryptography;
using System.Text;

// Enciphers and deciphers whole byte buffers with Rijndael (256-bit key and block) under a key text and an
// initialization-vector text.
public static class CipherUtil
{
    public static byte[] Encrypt(byte[] data, string keyText, string ivText, CipherMode mode, PaddingMode padding)
    {
        return Transform(data, keyText, ivText, mode, padding, true);
    }

    public static byte[] Decrypt(byte[] data, string keyText, string ivText, CipherMode mode, PaddingMode padding)
    {
        return Transform(data, keyText, ivText, mode, padding, false);
    }

    static byte[] Transform(byte[] data, string keyText, string ivText, CipherMode mode, PaddingMode padding,
                            bool encrypt)
    {
        using (var cipher = new RijndaelManaged())
        {
            cipher.KeySize = 256;
            cipher.BlockSize = 256;
            cipher.Mode = mode;
            cipher.Padding = padding;
            cipher.Key = Encoding.UTF8.GetBytes(keyText);
            cipher.IV = Encoding.UTF8.GetBytes(ivText);
            using (ICryptoTransform transform = encrypt ? cipher.CreateEncryptor() : cipher.CreateDecryptor())
                return transform.TransformFinalBlock(data, 0, data.Length);
        }
    }
}
