using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using VexilEngine;
using C = ContentsDatabase.Category;
using DL = ResourceDownloader;

// Builds the start sequence's resource download lists: walks the master-data tables whose resources the title
// fetches ahead, keeps the records whose resource is not in the download cache and passes the step's filter, and
// hands the 23 lists to the resource downloader with a progress and a completion callback. The walks yield a frame
// before every tenth record counted over the whole run (the first record included), and each step ends with a frame.
public class TitleDownloadListBuilder
{
    public const int DefaultMapType = 310;
    public const string PreparingText = "Checking the game data...";
    public const string ProgressPrefix = "Downloading ";
    public const string ProgressSeparator = " / ";
    public const string ProgressSuffix = "";
    public const string PercentPrefix = "Downloading data ";
    public const string PercentSuffix = "%";

    static readonly int[] s_FirstGroup = { 1, 6, 7, 9, 15, 19, 20, 21, 0, 26 };
    static readonly int[] s_SecondGroup = { 10, 12, 13, 14, 40, 41, 42, 24, 25, 35, 36, 37, 39 };
    static readonly C[] s_Categories = { (C)112, (C)113, (C)114 };

    // The resources the title fetches ahead by name: the shared sounds and pictures (category 150), the title's and
    // the lobby's scene parts (categories 2 to 5) and the first field's effects (category 115).
    public static readonly string[] NameListA = { "se_common", "bgm_title", "bgm_lobby", "voice_common", "jingle_common",
                                                  "se_battle" };
    public static readonly string[] NameListB = { "title_bg", "title_logo", "lobby_bg", "lobby_parts", "common_ui",
                                                  "common_icons", "common_font" };
    public static readonly string[] NameListC = { "fx_hit", "fx_slash", "fx_heal", "fx_levelup", "fx_warp" };

    readonly TitleScene scene;
    readonly DL.DLInfoList[] firstLists = new DL.DLInfoList[10];
    readonly DL.DLInfoList[] secondLists = new DL.DLInfoList[13];
    List<string> nameListA;
    List<string> nameListB;
    List<string> nameListC;
    Func<ContentsTable>[] tableGetters;

    public readonly List<DL.DLInfoList> AllLists = new List<DL.DLInfoList>();
    public int WorkCount;
    public int Total;
    public string DebugText = "";
    // The work count at each frame the run yielded (tests read where the frames fall).
    public readonly List<int> YieldedAt = new List<int>();

    public TitleDownloadListBuilder(TitleScene scene) { this.scene = scene; }

    // The list of a category, of the first or the second group.
    public DL.DLInfoList ListOf(int category)
    {
        foreach (DL.DLInfoList list in firstLists)
            if (list != null && (int)list.Type == category)
                return list;
        foreach (DL.DLInfoList list in secondLists)
            if (list != null && (int)list.Type == category)
                return list;
        return null;
    }

    static DL.DLInfoList NewList(int category) { return new DL.DLInfoList { Type = (DL.DLType)category }; }

    static ResourceDownloader Downloader { get { return GameRoot.Downloader; } }

    object Frame()
    {
        YieldedAt.Add(WorkCount);
        return new WaitForEndOfFrame();
    }

    public IEnumerator Run()
    {
        // Step 0.
        scene.ShowDownloadProgressText(PreparingText);
        for (int i = 0; i < s_FirstGroup.Length; ++i)
            firstLists[i] = NewList(s_FirstGroup[i]);
        WorkCount = 0;
        AllLists.Clear();
        AllLists.AddRange(firstLists);
        LogLists(firstLists);
        for (int i = 0; i < s_SecondGroup.Length; ++i)
            secondLists[i] = NewList(s_SecondGroup[i]);
        nameListA = new List<string>(NameListA);
        ResourceDownloader downloader = Downloader;
        var names = ContentsDatabase.FindTable<ContentsTable>(C.Table150) as Table150;
        foreach (object frame in Walk(names != null ? names.Rows : null,
                                      r => downloader != null && downloader.IsKind20Available(r.Name),
                                      r => nameListA.Contains(r.Name),
                                      r => ListOf(40).Infos.Add(new DL.DLInfoType40 { Key = r.Name })))
            yield return frame;
        yield return Frame();

        // Step 2: the maps of the default map type.
        var maps = ContentsDatabase.FindTable<ContentsTable>(C.Table1) as Table1;
        foreach (object frame in Walk(maps != null ? maps.Rows : null,
                                      r => downloader != null && downloader.IsKind0Available(r.Id, r.Value2),
                                      r => r.Id == DefaultMapType,
                                      r => ListOf(41).Infos.Add(new DL.DLInfoType41 { Id = (int)r.Id, Selector = r.Value2 })))
            yield return frame;
        yield return Frame();

        // Step 4: the named parts of tables 2 to 5.
        nameListB = new List<string>(NameListB);
        tableGetters = new Func<ContentsTable>[4];
        for (int t = 0; t < 4; ++t)
        {
            C category = C.Table2 + t;
            tableGetters[t] = () => ContentsDatabase.FindTable<ContentsTable>(category);
        }
        for (int t = 0; t < 4; ++t)
        {
            int tableNumber = t;
            var table = tableGetters[t]() as Table2;
            foreach (object frame in Walk(table != null ? table.Rows : null,
                                          r => downloader != null && downloader.IsKind1Available(r.Name, tableNumber),
                                          r => nameListB.Contains(r.Name),
                                          r => ListOf(42).Infos.Add(new DL.DLInfoType42 { Key = r.Name, TableSelector = tableNumber })))
                yield return frame;
            yield return Frame();
        }
        yield return Frame();

        // Step 7: the selected tables 112 to 114, one after the other.
        foreach (C category in s_Categories)
        {
            var table = ContentsDatabase.FindTable<ContentsTable>(category) as SelectedTableA;
            SelectedTableARecord[] rows = table != null ? table.Rows : null;
            IEnumerable walk;
            if ((int)category == 112)
                walk = Walk(rows, r => downloader != null && downloader.IsKind7Table112Available(r.Id), r => true,
                            r => ListOf(35).Infos.Add(new DL.DLInfoType35 { Id = (int)r.Id }));
            else if ((int)category == 113)
                walk = Walk(rows, r => downloader != null && downloader.IsKind7Table113Available(r.Id), r => true,
                            r => ListOf(36).Infos.Add(new DL.DLInfoType36 { Id = (int)r.Id }));
            else
                // Walked and counted only: nothing of category 114 is fetched ahead.
                walk = Walk(rows, r => true, r => false, r => { });
            foreach (object frame in walk)
                yield return frame;
        }
        yield return Frame();

        // Step 9: the named effects of category 115.
        nameListC = new List<string>(NameListC);
        var effects = ContentsDatabase.FindTable<ContentsTable>((C)115) as SelectedTableB;
        foreach (object frame in Walk(effects != null ? effects.Rows : null,
                                      r => downloader != null && downloader.IsKind6Table115Available(r.Id),
                                      r => nameListC.Contains(r.Name),
                                      r => ListOf(39).Infos.Add(new DL.DLInfoType39 { Id = (int)r.Id })))
            yield return frame;
        yield return Frame();

        // Step 11.
        AllLists.AddRange(secondLists);
        LogLists(secondLists);
        Total = ResourceDownloader.CountInfos(AllLists);
        yield return Frame();

        // Step 12.
        if (downloader != null)
        {
            downloader.DownloadAll(AllLists, OnComplete, OnProgress);
        }
        else
        {
            Debug.LogError("Title downloads: there is no resource downloader");
            Complete(true);
        }
        YieldedAt.Add(WorkCount);
        yield return null;
    }

    // One walk over a table's records (none when the table is missing): a frame before every tenth record of the run.
    IEnumerable Walk<T>(T[] rows, Func<T, bool> cached, Func<T, bool> filter, Action<T> add) where T : class
    {
        if (rows == null)
            yield break;
        foreach (T record in rows)
        {
            if (record == null)
                continue;
            int before = WorkCount;
            WorkCount = before + 1;
            if (before % 10 == 0)
                yield return Frame();
            if (cached(record))
                continue;
            if (filter(record))
                add(record);
        }
    }

    void LogLists(DL.DLInfoList[] lists)
    {
        var text = new StringBuilder();
        foreach (DL.DLInfoList list in lists)
            text.Append((int)list.Type).Append(':').Append(list.Infos.Count).Append(' ');
        DebugText = text.ToString();
        Debug.Log("Title downloads: " + DebugText);
    }

    static string Number(int value) { return value.ToString(CultureInfo.InvariantCulture); }

    // After each downloaded entry.
    public void OnProgress(DL.DLInfo info)
    {
        TitleDownloadProgress progress = scene.downloadProgress;
        int count = progress.downloadedEntries;
        Debug.Log("Title downloads: entry " + Number(count));
        progress.text = ProgressPrefix + Number(count) + ProgressSeparator + Number(Total) + ProgressSuffix;
        count += 1;
        progress.downloadedEntries = count;
        UIPager pager = scene.DownloadProgressPager();
        if (pager == null)
            return;
        pager.SetPage(count, Total);
        pager.SetPageText(count, Total);
        int percent = Total > 0 ? (int)((double)count / Total * 100.0) : 0;
        pager.SetText(PercentPrefix + Number(percent) + PercentSuffix);
    }

    // When the downloader has ended.
    public void OnComplete()
    {
        ResourceDownloader downloader = Downloader;
        Complete(downloader == null || downloader.IsAllFailed());
    }

    void Complete(bool failed)
    {
        scene.RequestStep(14);
        scene.downloadProgress.text = "";
        scene.ShowDownloadProgressText("");
        scene.downloadProgress.failed = failed ? (byte)1 : (byte)0;
        if (!failed)
            scene.StoreVersionAfterDownloads();
    }
}
