using System.Collections;

// The resource download list of the start sequence (step 13): built over frames, then handed to the downloader.
public partial class TitleScene
{
    public TitleDownloadListBuilder downloadList;

    public IEnumerator BuildDownloadListRoutine()
    {
        downloadList = new TitleDownloadListBuilder(this);
        return downloadList.Run();
    }

    // Stores the server's data version once the package is in (the caller has checked the downloads ended well).
    internal void StoreVersionAfterDownloads() { StoreCommittedVersion(); }

    internal void ShowDownloadProgressText(string text) { ShowProgressText(text); }

    internal UIPager DownloadProgressPager()
    {
        if (Dialog == null || Dialog.currentWindow == null)
            return null;
        return Dialog.currentWindow.GetComponentInChildren<UIPager>();
    }
}
