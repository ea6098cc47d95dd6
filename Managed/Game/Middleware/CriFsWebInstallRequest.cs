using System;
using System.Runtime.InteropServices;
using System.Text;
using VexilEngine;

// The installer's copy: the native installer copies an https address (or http to a loopback host, or a file inside
// the temporary cache folder) into a local file on its own worker thread.
public sealed class CriFsWebInstallRequest : CriFsInstallRequest
{
    IntPtr handle;
    string finalError;
    float finalProgress;

    public CriFsWebInstallRequest(string url, string localPath)
    {
        handle = CriFsInstaller_Start(url, localPath, Application.temporaryCachePath);
        if (handle == IntPtr.Zero)
            finalError = "refused address";
    }

    public override float progress
    {
        get { return handle != IntPtr.Zero ? CriFsInstaller_GetProgress(handle) : finalProgress; }
    }

    public override string error
    {
        get
        {
            if (handle == IntPtr.Zero)
                return finalError;
            var buffer = new byte[512];
            int length = CriFsInstaller_GetError(handle, buffer, buffer.Length);
            return length == 0 ? null : Encoding.UTF8.GetString(buffer, 0, Math.Min(length, buffer.Length - 1));
        }
    }

    public override bool isDone { get { return handle == IntPtr.Zero || CriFsInstaller_IsDone(handle) != 0; } }

    public override void Stop()
    {
        if (handle != IntPtr.Zero)
            CriFsInstaller_Stop(handle);
    }

    // Stops the copy, waits for its thread and keeps what it reported.
    public override void Dispose()
    {
        if (handle == IntPtr.Zero)
            return;
        CriFsInstaller_Stop(handle);
        finalProgress = progress;
        finalError = error;
        CriFsInstaller_Destroy(handle);
        handle = IntPtr.Zero;
    }

    [DllImport("__Internal")] static extern IntPtr CriFsInstaller_Start(string url, string localPath, string temporaryCacheFolder);
    [DllImport("__Internal")] static extern float CriFsInstaller_GetProgress(IntPtr installer);
    [DllImport("__Internal")] static extern int CriFsInstaller_IsDone(IntPtr installer);
    [DllImport("__Internal")] static extern int CriFsInstaller_GetError(IntPtr installer, byte[] buffer, int size);
    [DllImport("__Internal")] static extern void CriFsInstaller_Stop(IntPtr installer);
    [DllImport("__Internal")] static extern void CriFsInstaller_Destroy(IntPtr installer);
}
