using System.Collections;

// The resource download list of the start sequence; until the resource downloader exists the step goes straight on.
public partial class TitleScene
{
    public IEnumerator BuildDownloadListRoutine()
    {
        RequestStep(14);
        yield break;
    }
}
