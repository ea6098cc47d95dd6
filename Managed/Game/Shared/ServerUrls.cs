using System;

// The four base addresses of the game's server requests. Only https addresses are taken, or plain http to a
// loopback host (a local server); any other address is refused and the field keeps its value.
public static class ServerUrls
{
    public const string SuffixA = "/account/";
    public const string SuffixB = "/game/";
    public const string SuffixContent = "/contents/";

    public static string ServerA;
    public static string ServerB;
    public static string ContentServer;
    public static string ServiceStateServer;

    static ServerUrls()
    {
        ServerA = Initial("VEXIL_SERVER_A", "https://game.vexil.invalid/account/");
        ServerB = Initial("VEXIL_SERVER_B", "https://game.vexil.invalid/game/");
        ContentServer = Initial("VEXIL_CONTENT_SERVER", "https://contents.vexil.invalid/contents/");
        ServiceStateServer = Initial("VEXIL_SERVICE_STATE_SERVER", "https://status.vexil.invalid/state/");
    }

    static string Initial(string setting, string builtIn)
    {
        string value = GameSettings.Get(setting, builtIn);
        return IsAcceptable(value) ? value : builtIn;
    }

    // https anywhere, or http to 127.0.0.0/8, ::1 or localhost.
    public static bool IsAcceptable(string address)
    {
        Uri uri;
        if (string.IsNullOrEmpty(address) || !Uri.TryCreate(address, UriKind.Absolute, out uri))
            return false;
        if (uri.Scheme == Uri.UriSchemeHttps)
            return uri.Host.Length > 0;
        if (uri.Scheme != Uri.UriSchemeHttp)
            return false;
        return uri.IsLoopback;
    }

    // The title's replacement from the service-state answer's two host texts; false (nothing changed) when any
    // resulting address is refused.
    public static bool ApplyServiceHosts(string host1, string host2)
    {
        string b = host1 + SuffixB, a = host1 + SuffixA, content = host2 + SuffixContent;
        if (!IsAcceptable(a) || !IsAcceptable(b) || !IsAcceptable(content))
            return false;
        ServerB = b;
        ServerA = a;
        ContentServer = content;
        return true;
    }
}
