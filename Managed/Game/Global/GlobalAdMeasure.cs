using System.Collections.Generic;

// The game's link to the ad-measurement service: configures it and reports the start of the game once at boot, and
// sends named conversion events for a few game actions.
public class GlobalAdMeasure
{
    public enum Action
    {
        FirstDevice = 0,
        Unused = 1,
        TutorialDone = 2,
    }

    const string kConfigMode = "live";
    const string kIosId = "vexil-ios-0000000000000000000000";
    const string kAndroidId = "vexil-android-000000000000000000";
    const string kLinkText = "vexil://measurement";

    static readonly Dictionary<Action, string> EventNames = new Dictionary<Action, string>
    {
        { Action.FirstDevice, "first_start" },
        { Action.Unused, "open" },
        { Action.TutorialDone, "tutorial_cleared" },
    };

    public static string IosId { get { return kIosId; } }

    public void Init()
    {
        AdMeasurement.SetConfig(kConfigMode, true);
        AdMeasurement.Track(kIosId, kAndroidId, kLinkText);
    }

    // Reported once, when the device check answers that this is the application's first launch.
    public int FirstLaunchReports;

    public void ReportFirstLaunch()
    {
        ++FirstLaunchReports;
        Report(Action.FirstDevice);
    }

    public void Report(Action action) { Report(action, null); }

    // A member text, even an empty one, sends the event with member.
    public void Report(Action action, string member)
    {
        string name;
        if (!EventNames.TryGetValue(action, out name) || string.IsNullOrEmpty(name))
            return;
        if (member != null)
            AdMeasurement.EventWithMemberId(kIosId, kAndroidId, name, member);
        else
            AdMeasurement.Event(kIosId, kAndroidId, name);
    }
}
