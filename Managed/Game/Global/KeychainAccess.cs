using System;

// The device keychain as the game's records use it: the installation id and remembered account secrets. Tests
// replace the two calls. A keychain that cannot be reached holds nothing and keeps nothing (logged, never thrown).
public static class KeychainAccess
{
    public static Func<string, string> Reader = key => PlatformBinding.Instance.GetKeyChain(key);
    public static Action<string, string> Writer = (key, value) => PlatformBinding.Instance.SetKeyChain(key, value);

    // The value, or null when none (or an empty one) is stored.
    public static string Get(string key)
    {
        string value;
        try
        {
            value = Reader(key);
        }
        catch (Exception e)
        {
            VexilEngine.Debug.LogWarning("keychain not readable: " + e.GetType().Name);
            return null;
        }
        return string.IsNullOrEmpty(value) ? null : value;
    }

    // Stores the value; null stores the empty text (nothing remembered).
    public static void Set(string key, string value)
    {
        try
        {
            Writer(key, value ?? "");
        }
        catch (Exception e)
        {
            VexilEngine.Debug.LogWarning("keychain not writable: " + e.GetType().Name);
        }
    }
}
