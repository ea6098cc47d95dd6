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

    // The player's class records rebuilt from a character-info answer.
    public static void ApplyCharaInfo(CharaInfoParam detail)
    {
        GlobalPlayer player = GameRoot.Player;
        if (player == null || detail == null)
            return;
        for (int classIndex = 0; classIndex < player.ClassRecordsByClass.Length; ++classIndex)
        {
            player.ClassRecordsByClass[classIndex] = DataRecordBuilder.BuildClassRecord(classIndex, detail);
            player.ClassValuesByClass[classIndex] = DataRecordBuilder.BuildClassValues(classIndex, detail);
        }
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
