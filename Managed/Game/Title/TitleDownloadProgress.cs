using System;

// The progress of the title's downloads: the text shown, the next data part, the failure flag, the parts read, the
// started flag and the resource entries downloaded.
[Serializable]
public class TitleDownloadProgress
{
    public string text = "";
    public int partIndex;
    public byte failed;
    public int partsRead;
    public byte started;
    public int downloadedEntries;

    public void ResetForParts()
    {
        partIndex = 0;
        partsRead = 0;
        started = 1;
    }
}
