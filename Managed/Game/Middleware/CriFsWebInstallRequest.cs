using System;
using System.IO;
using System.Net;
using System.Threading;

// The installer's copy on a worker thread: an https address (or http to a loopback host) into a local file.
public sealed class CriFsWebInstallRequest : CriFsInstallRequest
{
    readonly string url;
    readonly string localPath;
    readonly Thread worker;
    volatile float currentProgress;
    volatile string currentError;
    volatile bool done;
    volatile bool stopped;

    public CriFsWebInstallRequest(string url, string localPath)
    {
        this.url = url;
        this.localPath = localPath;
        if (!ServerUrls.IsAcceptable(url))
        {
            currentError = "refused address";
            done = true;
            return;
        }
        worker = new Thread(Copy) { IsBackground = true };
        worker.Start();
    }

    void Copy()
    {
        try
        {
            var request = (HttpWebRequest)WebRequest.Create(url);
            using (var response = (HttpWebResponse)request.GetResponse())
            using (Stream body = response.GetResponseStream())
            using (var file = new FileStream(localPath, FileMode.Create, FileAccess.Write))
            {
                long total = response.ContentLength;
                long copied = 0;
                var buffer = new byte[65536];
                int n;
                while (!stopped && (n = body.Read(buffer, 0, buffer.Length)) > 0)
                {
                    file.Write(buffer, 0, n);
                    copied += n;
                    currentProgress = total > 0 ? (float)((double)copied / total) : 0.5f;
                }
                if (!stopped)
                    currentProgress = 1f;
            }
        }
        catch (Exception e)
        {
            currentError = e.GetType().Name;
        }
        finally
        {
            done = true;
        }
    }

    public override float progress { get { return currentProgress; } }
    public override string error { get { return currentError; } }
    public override bool isDone { get { return done; } }
    public override void Stop() { stopped = true; }
    public override void Dispose() { stopped = true; }
}
