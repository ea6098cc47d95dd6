// The ad-measurement singleton, started last at boot.
public class GlobalAdMeasure
{
    public void Start() { }

    // Reported once, when the device check answers that this is the application's first launch.
    public int FirstLaunchReports;
    public void ReportFirstLaunch() { ++FirstLaunchReports; }
}
