using System.Collections;

// Placeholder replaced below.
public partial class TitleScene
{
    public IEnumerator BuildDownloadListRoutine()
    {
        RequestStep(14);
        yield break;
    }
}
