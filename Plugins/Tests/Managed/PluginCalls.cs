using System;
using System.Collections.Generic;
using VexilEngine;
using VexilEngine.SocialPlatforms;
using VexilEngine.SocialPlatforms.GameCenter;

// Entry points the native tests call: each runs managed plug-in code and answers a text to compare.
public static class PluginCalls
{
    public static string ByteCounts()
    {
        return PlatformBinding.Instance.GetByteCount("abc") + " " + PlatformBinding.Instance.GetByteCount("全角") + " " +
               PlatformBinding.Instance.GetByteCount("😀");
    }

    public static string KeychainRoundTrip()
    {
        PlatformBinding.Instance.SetKeyChain("installation", "first");
        PlatformBinding.Instance.SetKeyChain("installation", "第二");
        string stored = PlatformBinding.Instance.GetKeyChain("installation");
        PlatformBinding.Instance.SetKeyChain("installation", null);
        string deleted = PlatformBinding.Instance.GetKeyChain("installation");
        return stored + " " + (deleted == null ? "null" : deleted);
    }

    public static string DeviceID()
    {
        string id = PlatformBinding.Instance.GetDeviceID();
        return id == null ? "null" : id.Length.ToString();
    }

    public static string OfferWallWithoutImplementation()
    {
        OfferWallApi.Impl = null;
        Vector2 size = OfferWallApi.GetBannerSize();
        return OfferWallApi.GetNewRewardNum() + " " + OfferWallApi.GetOfferFlag() + " " + size.x + "," + size.y + " " +
               new OfferWallPlatformNone().ConvertResult(600) + " " + new OfferWallPlatformNone().ConvertResult(42);
    }

    public static string OfferWallOnATwoTimesScreen()
    {
        OfferWalliOS.ScreenWidth = () => 1136;
        OfferWalliOS.ScreenHeight = () => 640;
        OfferWallApi.Impl = new OfferWalliOS();
        OfferWallApi.ShowBanner(1, 100, 40);
        OfferWallApi.ShowBannerAt(1, 100, 40);
        Vector2 size = OfferWallApi.GetBannerSizeForType(9);
        string result = OfferWallApi.ConvertResult(3) + " " + OfferWallApi.ConvertResult(42) + " " + size.x + "," +
                        size.y + " " + OfferWallApi.GetVersion() + " " + OfferWallApi.GetAlertMessage().Count;
        OfferWallApi.Impl = null;
        return result;
    }

    public static string Json()
    {
        Dictionary<string, object> parsed =
            (Dictionary<string, object>)OfferWallJson.Deserialize(" {\"result\":0,\"goods_id0\":\"g\\u00e9\",\"list\":[1.5,true,null]}");
        List<object> list = (List<object>)parsed["list"];
        Dictionary<string, object> written = new Dictionary<string, object>();
        written["café"] = "a/b\"";
        return (double)parsed["result"] + " " + parsed["goods_id0"] + " " + list.Count + " " + OfferWallJson.Serialize(written) +
               " " + (OfferWallJson.Deserialize("{bad") == null ? "null" : "parsed");
    }

    // Game Center through the engine's social platform.
    public static string s_Log = "";

    public static void Authenticate()
    {
        GameCenterPlatform platform = (GameCenterPlatform)Activator.CreateInstance(typeof(GameCenterPlatform), true);
        platform.Authenticate(platform.localUser, ok => s_Log += "auth " + ok + ";");
    }

    public static void LoadFriends()
    {
        GameCenterPlatform platform = (GameCenterPlatform)Activator.CreateInstance(typeof(GameCenterPlatform), true);
        platform.LoadFriends(platform.localUser, ok => {
            s_Log += "friends " + ok + " " + platform.localUser.friends.Length;
            foreach (IUserProfile friend in platform.localUser.friends)
                s_Log += " " + friend.userName;
            s_Log += ";";
        });
    }

    public static void LoadAchievementsBeforeAuthentication()
    {
        GameCenterPlatform platform = (GameCenterPlatform)Activator.CreateInstance(typeof(GameCenterPlatform), true);
        platform.LoadAchievements(a => s_Log += "achievements " + a.Length + ";");
    }

    public static void LoadRecords()
    {
        GameCenterPlatform platform = (GameCenterPlatform)Activator.CreateInstance(typeof(GameCenterPlatform), true);
        platform.LoadAchievements(list => {
            foreach (IAchievement a in list)
                s_Log += "achievement " + a.id + " " + a.percentCompleted + " " + a.completed + " " + a.hidden + " " +
                         a.lastReportedDate.ToString("yyyy-MM-dd HH:mm:ss") + ";";
        });
        platform.LoadAchievementDescriptions(list => {
            foreach (IAchievementDescription d in list)
                s_Log += "description " + d.id + " " + d.title + " " + d.achievedDescription + " " +
                         d.unachievedDescription + " " + d.hidden + " " + d.points + ";";
        });
        platform.LoadScores("board", list => {
            foreach (IScore sc in list)
                s_Log += "score " + sc.leaderboardID + " " + sc.value + " " + sc.formattedValue + " " + sc.userID + " " +
                         sc.rank + " " + sc.date.ToString("yyyy-MM-dd") + ";";
        });
    }

    static VexilEngine.SocialPlatforms.Impl.Leaderboard s_Board;

    public static void LoadLeaderboard()
    {
        GameCenterPlatform platform = (GameCenterPlatform)Activator.CreateInstance(typeof(GameCenterPlatform), true);
        s_Board = (VexilEngine.SocialPlatforms.Impl.Leaderboard)platform.CreateLeaderboard();
        s_Board.id = "board";
        platform.LoadScores(s_Board, ok => s_Log += "leaderboard " + ok + " " + s_Board.title + " " + s_Board.maxRange +
                                                  " " + s_Board.scores.Length + " " + s_Board.scores[1].value + " " +
                                                  s_Board.localUserScore.value + ";");
        s_Log += "loading " + platform.GetLoading(s_Board) + ";";
    }

    public static string TakeLog()
    {
        string log = s_Log;
        s_Log = "";
        return log;
    }

    public static string ScoreConversion()
    {
        GcScoreData data = new GcScoreData();
        data.m_ValueLow = unchecked((int)3000000000u);
        data.m_ValueHigh = 0;
        return data.ToScore().value.ToString();
    }
}

// The receiver's message handlers, run on a receiver made without the engine (the handlers touch no engine state).
public static class ReceiverCalls
{
    static PlatformBindingReceiver NewReceiver()
    {
        return (PlatformBindingReceiver)System.Runtime.Serialization.FormatterServices.GetUninitializedObject(
            typeof(PlatformBindingReceiver));
    }

    static void Send(PlatformBindingReceiver receiver, string method, string text)
    {
        typeof(PlatformBindingReceiver).GetMethod(method, System.Reflection.BindingFlags.Instance |
                                                              System.Reflection.BindingFlags.NonPublic)
            .Invoke(receiver, new object[] { text });
    }

    static string Values()
    {
        return PlatformBindingReceiver.IsCharging + "," + PlatformBindingReceiver.BatteryPercent;
    }

    public static string Battery()
    {
        PlatformBindingReceiver receiver = NewReceiver();
        string log = "";
        Send(receiver, "Battery", "1,100");
        log += Values() + " ";
        foreach (string bad in new string[] { "3", "", "a,b", "1,2,3" })
            Send(receiver, "Battery", bad);
        log += Values() + " ";
        Send(receiver, "Battery", "0,50");
        receiver.BatteryListener = (charging, percent) => log += "listener " + charging + "," + percent + " ";
        Send(receiver, "Battery", "1,85");
        return log.TrimEnd();
    }

    public static string Clipboard()
    {
        PlatformBindingReceiver receiver = NewReceiver();
        string log = "";
        Send(receiver, "GetClipboard", "ignored");
        receiver.PendingClipboardCallback = text => log += "first " + text + ";";
        receiver.PendingClipboardCallback = text => log += "second " + text + ";";
        Send(receiver, "GetClipboard", "pass");
        Send(receiver, "GetClipboard", "again");
        return log;
    }
}

// The web view component without a native view: calls are ignored until Init, and the messages reach the callbacks.
public static class WebViewCalls
{
    public static string Messages()
    {
        WebViewObject view = (WebViewObject)System.Runtime.Serialization.FormatterServices.GetUninitializedObject(
            typeof(WebViewObject));
        view.SetFrame(1, 2, 3, 4);
        view.SetMargins(1, 2, 3, 4);
        view.SetVisibility(true);
        view.LoadURL("vexil:close");
        view.EvaluateJS("1");
        view.CallFromJS("nobody listens");
        string log = "";
        typeof(WebViewObject).GetField("m_Callback", System.Reflection.BindingFlags.Instance |
                                                        System.Reflection.BindingFlags.NonPublic)
            .SetValue(view, (Action<string>)(text => log += "js " + text + ";"));
        typeof(WebViewObject).GetField("m_NoticeCallback", System.Reflection.BindingFlags.Instance |
                                                              System.Reflection.BindingFlags.NonPublic)
            .SetValue(view, (Action<string>)(text => log += "notice " + text + ";"));
        view.CallFromJS("close");
        view.NoticeURL("https://game.example.com/notice/1");
        return log;
    }
}
