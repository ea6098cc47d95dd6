using System;
using System.Collections.Generic;
using VexilEngine;

namespace PluginSceneTests
{
    public static class Log
    {
        static List<string> lines = new List<string>();
        public static void Add(string line) { lines.Add(line); }
        public static string Take()
        {
            string text = string.Join(";", lines.ToArray());
            lines.Clear();
            return text;
        }
    }

    // The game's offer-wall listener: receives the bridge's messages on the object "OfferWall".
    public class OfferWallListener : MonoBehaviour
    {
        void OnPurchased(string json)
        {
            Dictionary<string, object> message = (Dictionary<string, object>)OfferWallJson.Deserialize(json);
            OfferWallPlatform platform = new OfferWallPlatformNone();
            Log.Add("purchased " + message["goods_count"] + " " + message["goods_id0"] + " result " +
                    new OfferWalliOS().ConvertResult((int)(double)message["result"]));
        }

        void OnOffer(string json) { Log.Add("offer " + json); }
        void OfferWallOfferViewControllerDidDisappear(string code) { Log.Add("disappear " + code); }
    }

    public static class Calls
    {
        public static void StartWebView()
        {
            WebViewObject view = (WebViewObject)VexilEngine.Object.FindObjectOfType(typeof(WebViewObject));
            view.Init(text => Log.Add("js " + text), url => Log.Add("notice " + url));
            view.SetNoticeURL("https://game.example.com/notice/");
            view.LoadURL("https://game.example.com/news");
            view.SetVisibility(true);
        }

        public static void AskClipboard()
        {
            PlatformBinding.Instance.CopyClipboard("pass phrase");
            PlatformBinding.Instance.GetClipboard(text => Log.Add("clipboard first " + text));
            PlatformBinding.Instance.GetClipboard(text => Log.Add("clipboard " + text));
        }

        public static void StartTitle()
        {
            PlatformBindingReceiver.Instance.BatteryListener = (charging, percent) => Log.Add("battery " + charging + " " + percent);
            PlatformBinding.Instance.StartTitle();
        }

        public static string ReceiverCount()
        {
            return ((PlatformBindingReceiver)VexilEngine.Object.FindObjectOfType(typeof(PlatformBindingReceiver))).name;
        }
    }
}
