using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using VexilEngine;

// Fetches one asset bundle at a time through the engine's versioned download cache, in up to five attempts with
// time limits of 30, 45, 60, 60 and 60 s (3 s apart after a time-out). Content-server addresses may first be copied
// into the temporary cache folder by the middleware's installer. The caller takes the bundle from the finished
// download in its completion and then calls Reset.
//
// The local copy is named by the address's last segment; a last segment that is empty, "." or "..", or holds an
// escaped separator, fails the request (5000) and touches no file. Anything thrown ends the attempt.
public class AssetBundleLoader : MonoBehaviour
{
    public const string ClassifiedErrorText = "couldn't connect to host";
    const string kLocalFilePrefix = "file://";
    const float kInstallStallLimit = 90f;
    const float kRetryPause = 3f;

    public float[] timeouts = { 30f, 45f, 60f };
    public WWW www;
    public string url;
    public Action onComplete;
    public CriFsInstallRequest installRequest;
    public bool isBusy;
    public bool isDone;
    public bool isSucceeded;
    public int attempt;
    public int errorKind;
    public int traceCode;
    public int version;
    public bool isTimedOut;
    public bool retryWait;

    static Dictionary<string, int> ErrorKinds;

    public void Download(string url, int version, Action onComplete)
    {
        if (isBusy)
            return;
        isBusy = true;
        isDone = false;
        isSucceeded = false;
        this.url = url;
        this.version = version;
        this.onComplete = onComplete;
        if (www != null)
            www.Dispose();
        www = null;
        errorKind = 0;
        retryWait = false;
        StartCoroutine("ConnectRoutine");
    }

    public bool IsBusy() { return isBusy; }
    public bool IsDoneAndIdle() { return isDone && !isBusy; }
    public bool IsSucceeded() { return isSucceeded && IsDoneAndIdle(); }
    public WWW GetFinishedWWW() { return IsDoneAndIdle() ? www : null; }
    public int GetErrorKind() { return IsDoneAndIdle() ? errorKind : 0; }
    public int GetTraceCode() { return traceCode; }

    public void Reset()
    {
        isBusy = false;
        isDone = false;
        isSucceeded = false;
        onComplete = null;
        www = null;
        if (installRequest != null)
            installRequest.Dispose();
        installRequest = null;
        errorKind = 0;
    }

    public float GetTimeout() { return attempt >= 0 && attempt < 3 ? timeouts[attempt] : timeouts[2]; }

    public static int ErrorKindOf(string text)
    {
        if (ErrorKinds == null)
            ErrorKinds = new Dictionary<string, int> { { ClassifiedErrorText, 2 } };
        int kind;
        return text != null && ErrorKinds.TryGetValue(text, out kind) ? kind : 5000;
    }

    // The file name of an address: its last segment, or null when that cannot name a file in a folder.
    public static string LocalName(string address)
    {
        if (string.IsNullOrEmpty(address))
            return null;
        int end = address.IndexOfAny(new[] { '?', '#' });
        string path = end >= 0 ? address.Substring(0, end) : address;
        string name = path.Substring(path.LastIndexOf('/') + 1);
        if (name.Length == 0 || name == "." || name == ".." || name.IndexOf('\\') >= 0 ||
            name.IndexOf("%2f", StringComparison.OrdinalIgnoreCase) >= 0 ||
            name.IndexOf("%5c", StringComparison.OrdinalIgnoreCase) >= 0 ||
            name.IndexOf("%2e", StringComparison.OrdinalIgnoreCase) >= 0 || name.IndexOf('\0') >= 0)
            return null;
        return name;
    }

    IEnumerator ConnectRoutine()
    {
        attempt = 0;
        do
        {
            isDone = false;
            isSucceeded = false;
            www = null;
            errorKind = 0;
            traceCode = 0;
            StartCoroutine("LoadRoutine");
            while (!isDone)
                yield return null;
            if (isSucceeded)
                break;
            if (retryWait)
                yield return new WaitForSeconds(kRetryPause);
            attempt += 1;
        } while (attempt < 5);
        isBusy = false;
        if (onComplete != null)
            onComplete();
    }

    IEnumerator TimeoutRoutine()
    {
        yield return new WaitForSeconds(GetTimeout());
        isTimedOut = true;
    }

    bool UsesInstaller()
    {
        return GameRoot.System != null && GameRoot.System.UseInstallerDownloads && url != null &&
               url.StartsWith(ServerUrls.ContentServer, StringComparison.Ordinal);
    }

    IEnumerator LoadRoutine()
    {
        string name = LocalName(url);
        string localPath = null;
        if (name == null)
        {
            EndAttempt(5000, false);
            yield break;
        }
        try
        {
            localPath = Path.Combine(Application.temporaryCachePath, name);
        }
        catch (Exception)
        {
            EndAttempt(5000, false);
            yield break;
        }
        string address = url;
        if (UsesInstaller())
        {
            traceCode += 1;
            string fileUrl = kLocalFilePrefix + localPath;
            address = fileUrl;
            if (Caching.IsVersionCached(fileUrl, version) && !retryWait)
            {
                traceCode += 10;
            }
            else
            {
                traceCode += 20;
                try
                {
                    if (File.Exists(localPath))
                    {
                        traceCode += 100;
                        File.Delete(localPath);
                    }
                    string dir = Path.GetDirectoryName(localPath);
                    if (!Directory.Exists(dir))
                    {
                        traceCode += 1000;
                        Directory.CreateDirectory(dir);
                    }
                }
                catch (Exception)
                {
                    traceCode += 10000;
                    EndAttempt(1, null);
                    yield break;
                }
                int outcome = 0;
                try
                {
                    installRequest = CriFsInstallRequest.Install(url, localPath);
                }
                catch (Exception)
                {
                    installRequest = null;
                    EndAttempt(1, null);
                    yield break;
                }
                float lastProgress = 0, stall = 0;
                while (true)
                {
                    float p = installRequest.progress;
                    if (p >= lastProgress)
                        stall += Time.deltaTime;
                    else
                        stall = 0;
                    lastProgress = p;
                    if (p < 0) { outcome = 3; break; }
                    if (stall > kInstallStallLimit) { outcome = 2; break; }
                    if (!string.IsNullOrEmpty(installRequest.error)) { outcome = 4; break; }
                    if (installRequest.isDone) { outcome = 1; break; }
                    yield return null;
                }
                if (outcome == 2 || outcome == 3)
                {
                    traceCode += outcome == 2 ? 20000 : 30000;
                    installRequest.Stop();
                    yield return StartCoroutine(installRequest.WaitForDone());
                }
                string installError = installRequest.error;
                installRequest.Dispose();
                installRequest = null;
                if (outcome == 2) { EndAttempt(1, null); yield break; }
                if (outcome == 3) { EndAttempt(5000, null); yield break; }
                if (outcome == 4)
                {
                    traceCode += 40000;
                    EndAttempt(ErrorKindOf(installError), null);
                    yield break;
                }
            }
        }
        else
        {
            traceCode += 2;
        }

        try
        {
            www = WWW.LoadFromCacheOrDownload(address, version);
        }
        catch (Exception)
        {
            www = null;
            FinishAttempt(5000, false, localPath);
            yield break;
        }
        isTimedOut = false;
        StartCoroutine("TimeoutRoutine");
        while (!www.isDone && !isTimedOut)
            yield return null;
        StopCoroutine("TimeoutRoutine");
        if (isTimedOut)
        {
            traceCode += 50000;
            DropDownload();
            FinishAttempt(1, true, localPath);
            yield break;
        }
        string error = www.error;
        if (!string.IsNullOrEmpty(error))
        {
            traceCode += 70000;
            DropDownload();
            FinishAttempt(ErrorKindOf(error), false, localPath);
            yield break;
        }
        traceCode += 60000;
        float last = 0, stalled = 0;
        bool broken = false;
        do
        {
            float p = www.progress;
            if (p >= last)
                stalled += Time.deltaTime;
            else
                stalled = 0;
            last = p;
            if (p < 0)
                broken = true;
            else if (stalled > GetTimeout())
                isTimedOut = true;
            if (broken || isTimedOut || www.isDone)
                break;
            yield return null;
        } while (true);
        try
        {
            if (isTimedOut)
            {
                traceCode += 100000;
                DropDownload();
                FinishAttempt(1, true, localPath);
            }
            else if (broken)
            {
                traceCode += 200000;
                DropDownload();
                FinishAttempt(5000, false, localPath);
            }
            else if (www.assetBundle == null)
            {
                traceCode += 300000;
                DropDownload();
                FinishAttempt(5000, false, localPath);
            }
            else
            {
                traceCode += 400000;
                VexilEngine.Object unused = www.assetBundle.mainAsset;
                isSucceeded = true;
                retryWait = false;
                FinishAttempt(0, false, localPath);
            }
        }
        catch (Exception)
        {
            traceCode += 1000000;
            string text = www != null ? www.error : null;
            DropDownload();
            isSucceeded = false;
            FinishAttempt(ErrorKindOf(text), true, localPath);
        }
    }

    void DropDownload()
    {
        if (www != null)
            www.Dispose();
        www = null;
    }

    // Ends an attempt before any download, leaving the local file alone; retry (when not null) sets retryWait.
    void EndAttempt(int kind, bool? retry)
    {
        errorKind = kind;
        isSucceeded = false;
        if (retry.HasValue)
            retryWait = retry.Value;
        isDone = true;
    }

    void FinishAttempt(int kind, bool retry, string localPath)
    {
        if (kind != 0)
            isSucceeded = false;
        errorKind = kind;
        retryWait = retry;
        isDone = true;
        try
        {
            if (localPath != null && File.Exists(localPath))
                File.Delete(localPath);
        }
        catch (Exception)
        {
        }
    }
}
