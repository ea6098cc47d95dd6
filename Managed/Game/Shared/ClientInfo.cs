using System.Globalization;
using VexilEngine;

// The content-file address for the running platform and the client's version text.
public static class ClientInfo
{
    const string kP1 = "android/";
    const string kP2 = "windows/";
    const string kP3 = "osx/";
    const string kP4 = "ios/";
    const string kP5 = "phone/";
    const string kLocalPrefix = "file://";
    const string kLocalSuffix = "/Contents/";
    const string kVersionSeparator = ".";

    public static string GetContentUrl()
    {
        int setting = GameRoot.Settings != null ? GameRoot.Settings.contentPlatform : 0;
        return ContentUrlFor(setting, (int)Application.platform, Application.dataPath);
    }

    public static string ContentUrlFor(int setting, int platform, string dataPath)
    {
        string folder = kP1;
        bool local = false;
        if (setting == 0)
        {
            switch (platform)
            {
            case 7: local = true; break;
            case 2: folder = kP1; break;
            case 5: folder = kP2; break;
            case 0:
            case 1: folder = kP3; break;
            case 8: folder = kP4; break;
            case 11: folder = kP5; break;
            }
        }
        else
        {
            switch (setting)
            {
            case 1: folder = kP1; break;
            case 2: local = true; break;
            case 3: folder = kP2; break;
            case 4: folder = kP1; break;
            case 5: folder = kP3; break;
            case 6: folder = kP5; break;
            case 7: folder = kP4; break;
            }
        }
        return local ? kLocalPrefix + dataPath + kLocalSuffix : ServerUrls.ContentServer + folder;
    }

    public static string GetVersionText()
    {
        GameVersion v = GameRoot.Version;
        return v == null ? "" : VersionText(v.major, v.minor, v.build);
    }

    public static string VersionText(int major, int minor, int build)
    {
        return major.ToString(CultureInfo.InvariantCulture) + kVersionSeparator +
               minor.ToString(CultureInfo.InvariantCulture) + kVersionSeparator +
               build.ToString(CultureInfo.InvariantCulture);
    }
}
