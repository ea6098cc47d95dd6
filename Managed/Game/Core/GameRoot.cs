using VexilEngine;

// The script on the game's one persistent root object: global singletons and services, and the fatal-error record
// of the run.
public class GameRoot : MonoBehaviour
{
    const string kErrorTextKey = "SYSTEM_ERROR";
    const string kErrorCodeOpen = " (";
    const string kErrorCodeClose = ")";

    public BuildInfo buildInfo;

    static bool Initialized;
    static GameRoot Instance;

    public static BuildInfo BuildInfo { get; set; }
    public static ClientSettings Settings { get; set; }
    public static GlobalSystem System { get; set; }
    public static bool ErrorRecorded { get; set; }
    public static string ErrorMessage { get; set; }
    public static long lastAccountUpdateTicks;

    public static GameVersion Version { get { return BuildInfo != null ? BuildInfo.version : null; } }

    // The fatal-error check: true when the caller must stop. Only the first failure of a run is recorded.
    public static bool ReportErrorOnce(bool ok, int errorNumber, string detail, bool suppress)
    {
        if (ok || suppress)
            return false;
        if (ErrorRecorded)
            return true;
        ErrorMessage = ContentsDatabase.GetSystemText(kErrorTextKey) + kErrorCodeOpen + (errorNumber + 10000) +
                       kErrorCodeClose;
        ErrorRecorded = true;
        return true;
    }
}
