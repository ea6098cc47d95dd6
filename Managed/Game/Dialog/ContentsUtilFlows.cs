using System;
using System.Collections.Generic;
using Krel.Common.O.Response;
using VexilEngine;

// The content utilities' request flows: reloading the selected character's data, the scene events they post and
// the random pick of a record key.
public static partial class ContentsUtil
{
    public const string RefreshEvent = "ContentsRefresh";
    public const string ReturnEvent = "ContentsReturn";
    public const int ReturnCode = 203;

    static bool s_Ready = true;

    public static bool ResultArrived { get; set; }

    public static void SetReady() { s_Ready = true; }
    public static void ClearReady() { s_Ready = false; }
    public static bool IsReady() { return s_Ready; }

    public static void PostRefreshEvent() { Scene.PostEvent(RefreshEvent, null, false); }
    public static void PostReturnEvent() { Scene.PostEvent(ReturnEvent, null, false); }

    // Requests the selected character's data again; the completion runs after a successful answer only.
    public static void ReloadCharaInfo(Action completion)
    {
        ResultArrived = false;
        CommHandler comm = GameRoot.Comm;
        GlobalSystem system = GameRoot.System;
        if (comm == null || system == null)
            return;
        uint chara = (uint)system.SelectedCharacter;
        if (system.LoginKind == 1)
            comm.GetCharaInfo(chara, (result, response) =>
                ReloadCompleted(completion, result, response != null ? response.charaInfo : null), true, false);
        else
            comm.GetQoCharaInfo(chara, (result, response) =>
                ReloadCompleted(completion, result, response != null ? response.charaInfo : null), true, false);
    }

    // Code 0: the player data takes the answer and the completion runs. Any other code (1 included): a black fade,
    // then the error dialog; closing it posts the return event for 203.
    public static void ReloadCompleted(Action completion, CommResult result, CharaInfoParam detail)
    {
        ResultArrived = true;
        int code = result != null ? result.StatusCode : 3000;
        if (code == 0)
        {
            if (GameRoot.System != null)
                GameRoot.System.CharacterDataChanged = false;
            ApplyCharaInfo(detail);
            if (completion != null)
                completion();
            return;
        }
        Action showDialog = () => {
            if (GameRoot.Comm != null)
                GameRoot.Comm.ShowErrorDialog(code, () => {
                    if (code == ReturnCode)
                        PostReturnEvent();
                });
        };
        if (GameRoot.Fade != null)
            GameRoot.Fade.StartFadeAt(0, new Color(0, 0, 0, 1), 0.5, Typedefine.timer.zero, showDialog, null);
        else
            showDialog();
    }

    // Fetches the current character's data; the answer goes into the player data, then to the callback.
    public static void RequestCharacterInfo(Action<CommResult> callback)
    {
        CommHandler comm = GameRoot.Comm;
        GlobalSystem system = GameRoot.System;
        if (comm == null || system == null)
            return;
        s_Ready = false;
        uint chara = (uint)system.SelectedCharacter;
        if (system.LoginKind == 1)
            comm.GetCharaInfo(chara, (result, response) => CharacterInfoArrived(callback, result,
                                                                               response != null ? response.charaInfo : null),
                              true, false);
        else
            comm.GetQoCharaInfo(chara, (result, response) => CharacterInfoArrived(callback, result,
                                                                                 response != null ? response.charaInfo : null),
                                true, false);
    }

    static void CharacterInfoArrived(Action<CommResult> callback, CommResult result, CharaInfoParam detail)
    {
        s_Ready = true;
        if (result != null && result.StatusCode == 0 && detail != null)
            ApplyCharacterInfo(SelectedIndex(), ClassIndex(detail), detail);
        if (callback != null)
            callback(result);
    }

    static int SelectedIndex() { return GameRoot.System != null ? GameRoot.System.SelectedCharacter : 0; }
    static int ClassIndex(CharaInfoParam detail) { return DataRecordBuilder.ClassOrZero(detail.Byte5); }

    // Copies a character-info answer into the player data: the records of the given class, the records of every
    // class and the timed entries.
    public static void ApplyCharacterInfo(int selectedIndex, int classIndex, CharaInfoParam detail)
    {
        GlobalPlayer player = GameRoot.Player;
        if (player == null || detail == null)
            return;
        classIndex = DataRecordBuilder.ClassOrZero(classIndex);
        player.ClassRecord = DataRecordBuilder.BuildClassRecord(classIndex, detail);
        player.ClassRecordEx = DataRecordBuilder.BuildClassRecordEx(classIndex, detail);
        player.ClassValues = DataRecordBuilder.BuildClassValues(classIndex, detail);
        for (int index = 0; index < player.ClassRecordsByClass.Length; ++index)
        {
            player.ClassRecordsByClass[index] = DataRecordBuilder.BuildClassRecord(index, detail);
            player.ClassValuesByClass[index] = DataRecordBuilder.BuildClassValues(index, detail);
        }
        player.Boosts = DataRecordBuilder.BuildList(detail.List18);
    }

    static Action<CommResult, GetFriendSummaryListResponse> s_FriendSummariesCallback;
    static Action s_RefreshCallback;

    // Fetches the two friend summary lists.
    public static void RequestFriendSummaries()
    {
        CommHandler comm = GameRoot.Comm;
        if (comm == null)
            return;
        s_Ready = false;
        if (s_FriendSummariesCallback == null)
            s_FriendSummariesCallback = FriendSummariesArrived;
        comm.GetFriendSummaryList((uint)SelectedIndex(), s_FriendSummariesCallback, true, false);
    }

    // A failure shows the error dialog, whose close posts the refresh event; a success stores both lists.
    public static void FriendSummariesArrived(CommResult result, GetFriendSummaryListResponse response)
    {
        CommHandler comm = GameRoot.Comm;
        if (comm != null)
            comm.MarkTime();
        s_Ready = true;
        int code = result != null ? result.StatusCode : 3000;
        if (code != 0)
        {
            if (s_RefreshCallback == null)
                s_RefreshCallback = PostRefreshEvent;
            if (comm != null)
                comm.ShowErrorDialog(code, s_RefreshCallback);
            return;
        }
        GlobalFriend friend = GameRoot.Friend;
        if (friend == null || response == null || response.list2 == null || response.list3 == null)
            return;
        friend.SummariesA = response.list2;
        friend.SummariesB = response.list3;
    }

    // The four fixed items: type 3, id 20, variants 0, 1, 2 and 26.
    public static readonly ushort[] FixedItemVariants = { 0, 1, 2, 26 };
    public const int FixedItemCategory = 12;

    public sealed class FixedItemCounts
    {
        public readonly int[] counts = new int[4];
        public readonly int[] values = new int[4];
    }

    // Counts the player's items of the fixed kind whose key is one of the four fixed keys.
    public static FixedItemCounts CountFixedItems()
    {
        var result = new FixedItemCounts();
        GlobalPlayer player = GameRoot.Player;
        ItemBox box = player != null && player.Holdings != null ? player.Holdings.Box : null;
        if (box == null)
            return result;
        foreach (Parameter.Item.CommonData item in box.Items.Values)
        {
            if (item == null || item.Category != FixedItemCategory || item.KeyType != 3 || item.KeySub != 20 ||
                item.KeyThird != 0)
                continue;
            int index = Array.IndexOf(FixedItemVariants, item.KeyFourth);
            if (index < 0)
                continue;
            result.counts[index] += item.Count;
            result.values[index] += item.Value1;
        }
        return result;
    }

    public const int NegativeValueError = 25;

    // Writes the chosen values into the client's settings; a negative first value is reported once and not stored.
    public static void ApplyPlayerValues(bool setA, bool setB, bool setC, int valueA, int valueB, int valueC)
    {
        ClientSettings settings = GameRoot.Settings;
        if (settings == null)
            GameRoot.Settings = settings = new ClientSettings();
        if (setA && !GameRoot.ReportErrorOnce(valueA >= 0, NegativeValueError, "negative player value " + valueA, false))
            settings.playerValueA = valueA;
        if (setB)
            settings.playerValueB = valueB;
        if (setC)
            settings.playerValueC = valueC;
    }

    // The fixed item looked for in the player's items while the fixed-item flag of GameRoot is set.
    public static readonly ItemKey FixedItemKey = new ItemKey(60, 3, 0, 1);

    // Hands the callback the player's first item with the fixed key (null when there is none) while GameRoot's
    // fixed-item flag is set, else a default record (count 100, value 0, serial 1, second value 0).
    public static void FindFixedItem(Action<Parameter.Item.CommonData> callback)
    {
        if (callback == null)
            return;
        if (!GameRoot.SharedFlag4)
        {
            callback(new Parameter.Item.CommonData { Count = 100, Value1 = 0, Serial = 1, Value2 = 0 });
            return;
        }
        GlobalPlayer player = GameRoot.Player;
        ItemBox box = player != null && player.Holdings != null ? player.Holdings.Box : null;
        Parameter.Item.CommonData found = null;
        if (box != null)
        {
            foreach (Parameter.Item.CommonData item in box.Items.Values)
            {
                if (item != null && item.KeyType == FixedItemKey.Kind && item.KeySub == FixedItemKey.Type &&
                    item.KeyThird == FixedItemKey.Variant && item.KeyFourth == FixedItemKey.Id)
                {
                    found = item;
                    break;
                }
            }
        }
        callback(found);
    }

    // After the character reload: the player data from the answer, with the selected index and the answer's class.
    static void ApplyCharaInfo(CharaInfoParam detail)
    {
        if (detail != null)
            ApplyCharacterInfo(SelectedIndex(), ClassIndex(detail), detail);
    }

    // With two or more keys: one is picked (uniform, seeded from the clock) and the filter answers true for every
    // key that differs from it. With fewer keys there is no filter.
    public static Predicate<int> MakeRandomKeyFilter(IList<int> keys)
    {
        if (keys == null || keys.Count < 2)
            return null;
        var random = new System.Random(Environment.TickCount);
        int picked = keys[random.Next(keys.Count)];
        return key => key != picked;
    }
}
