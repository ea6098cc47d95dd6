using System;
using System.Collections;

// One copy of a file from an address to a local path by the audio-and-movie middleware's file-system installer:
// progress (negative on failure), an error text and a done flag; it can be stopped, waited for and released.
public abstract class CriFsInstallRequest : IDisposable
{
    // Makes the install requests; a test may replace it with a scripted one.
    public static Func<string, string, CriFsInstallRequest> Factory = (url, path) => new CriFsWebInstallRequest(url, path);

    public static CriFsInstallRequest Install(string url, string localPath) { return Factory(url, localPath); }

    public abstract float progress { get; }
    public abstract string error { get; }
    public abstract bool isDone { get; }
    public abstract void Stop();
    public abstract void Dispose();

    // Waits frame by frame until the request reports done.
    public IEnumerator WaitForDone()
    {
        while (!isDone)
            yield return null;
    }
}
