using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.InteropServices;
using VexilEngine;

// The offer-wall implementation over the native bridge: the game's enumeration values become the SDK's numbers.
public class OfferWalliOS : OfferWallPlatform
{
    const string kOfferImageFile = "offerwall_offer.png";
    const string kNewBadgeFile = "offerwall_badge.png";

    static readonly int[] kBannerTypes = { 0, 2, 1, 3, 2, 2, 4, 6, 5, 7, 8, 9, 10, 11 };
    static readonly int[] kShopOrientations = { 1, 0, 1, 0, 1, 0 };
    static readonly int[] kBannerWallOrientations = { 1, 0, 3, 2, 5, 4 };
    static readonly int[] kBadgeKinds = { 0, 1, 2 };
    static readonly int[] kImageKinds = { 0, 1 };
    static readonly int[] kEffects = { 1, 0 };
    static readonly int[] kResults = { 3, 5, 4, 0, 1, 2, 8, 7, 6 };

    // The screen's pixel size. The engine gives it to the game; tests set their own.
    public static Func<int> ScreenWidth = () => 960;
    public static Func<int> ScreenHeight = () => 640;

    static int Convert(int[] table, int value, int fallback)
    {
        return value >= 0 && value < table.Length ? table[value] : fallback;
    }

    // 1 on the screens whose larger side is 1024 or 480 pixels, otherwise 2.
    public static float DisplayScale()
    {
        int larger = Math.Max(ScreenWidth(), ScreenHeight());
        return larger == 1024 || larger == 480 ? 1.0f : 2.0f;
    }

    public override void Initialize() { OfferWallInitialize_(); }
    public override void Background() { OfferWallBackground_(); }
    public override void Resume() { OfferWallResume_(); }
    public override void NoOp() {}
    public override void CloseBanner() { OfferWallCloseBanner_(); }
    public override void Commit(string actionId) { OfferWallCommit_(actionId); }
    public override void Connect(string consumerKey, string secretKey) { OfferWallConnect_(consumerKey, secretKey); }
    public override void Connect2(string consumerKey, string secretKey, string extra) { OfferWallConnect2_(consumerKey, secretKey, extra); }
    public override void DeleteUserData() { OfferWallDeleteUserData_(); }
    public override void ShowBannerAt(int type, float x, float y) { OfferWallShowBanner_(Convert(kBannerTypes, type, 2), x, y); }
    public override void ShowBannerWithTagAt(int type, float x, float y, string tag) { OfferWallShowBannerWithTag_(Convert(kBannerTypes, type, 2), x, y, tag); }
    public override bool GetBannerFlag() { return OfferWallGetBannerFlag_() == 1; }
    public override string GetOfferWallId() { return BindingiOS.TakeText(OfferWallGetOfferWallId_()); }
    public override string GetCheckToken() { return BindingiOS.TakeText(OfferWallGetCheckToken_()); }
    public override bool GetOfferFlag() { return OfferWallGetOfferFlag_() == 1; }
    public override Texture2D GetOfferImage(int kind) { return LoadImage(OfferWallGetOfferImage_(Convert(kImageKinds, kind, 0), kOfferImageFile), kOfferImageFile); }
    public override void GetPoint() { OfferWallGetPoint_(); }
    public override void GetPurchased() { OfferWallGetPurchased_(); }
    public override bool GetReviewFlag() { return OfferWallGetReviewFlag_() == 1; }
    public override bool GetRewardFlag() { return OfferWallGetRewardFlag_() == 1; }
    public override bool GetBannerWallFlag() { return OfferWallGetBannerWallFlag_() == 1; }
    public override int GetNewRewardNum() { return OfferWallGetNewRewardNum_(); }
    public override void SetNewRewardLabelEffect(int effect) { OfferWallSetNewRewardLabelEffect_(Convert(kEffects, effect, 0)); }
    public override void ShowNewRewardLabelAt(float x, float y) { OfferWallShowNewRewardLabel_(x, y); }
    public override bool GetShopFlag() { return OfferWallGetShopFlag_() == 1; }
    public override string GetVersion() { return BindingiOS.TakeText(OfferWallGetVersion_()); }
    public override void Offer(string guid, int orientation) { OfferWallOffer_(guid, orientation); }
    public override void OfferWithTag(string guid, int orientation, string tag) { OfferWallOfferWithTag_(guid, orientation, tag); }
    public override void Review() { OfferWallReview_(); }
    public override void ReviewWithTag(string tag) { OfferWallReviewWithTag_(tag); }
    public override void SetBannerEffect(int effect) { OfferWallSetBannerEffect_(Convert(kEffects, effect, 0)); }
    public override void SetDebugMode(bool debug) { OfferWallSetDebugMode_(debug); }
    public override bool GetDebugMode() { return OfferWallGetDebugMode_() == 1; }
    public override void SetGUID(string guid) { OfferWallSetGUID_(guid); }
    public override void Shop(string guid, int orientation) { OfferWallShop_(guid, Convert(kShopOrientations, orientation, 1)); }
    public override void ShopWithTag(string guid, int orientation, string tag) { OfferWallShopWithTag_(guid, Convert(kShopOrientations, orientation, 1), tag); }
    public override void UsePoint(int points) { OfferWallUsePoint_(points); }
    public override bool HasNewReward() { return OfferWallHasNewOffer_() == 1; }
    public override bool HasNewOffer() { return OfferWallHasNewOffer_() == 1; }
    public override Texture2D GetNewBadge(int kind) { return LoadImage(OfferWallGetNewBadge_(Convert(kBadgeKinds, kind, 0), kNewBadgeFile), kNewBadgeFile); }
    public override int ConvertResult(int result) { return Convert(kResults, result, 5); }
    public override void BannerWall(int orientation) { OfferWallBannerWall_(Convert(kBannerWallOrientations, orientation, 0)); }
    public override void BannerWall2(int orientation, bool rotatable) { OfferWallBannerWall2_(Convert(kBannerWallOrientations, orientation, 0), rotatable); }
    public override void BannerWallWithTag(int orientation, bool rotatable, string tag) { OfferWallBannerWallWithTag_(Convert(kBannerWallOrientations, orientation, 0), rotatable, tag); }

    public override Vector2 GetBannerSizeForType(int type)
    {
        float s = DisplayScale();
        switch (type)
        {
            case 0: case 2: case 6: case 8: return new Vector2(ScreenWidth(), ScreenHeight()) * s;
            case 1: case 4: case 10: return new Vector2(320, 50) * s;
            case 3: case 12: return new Vector2(480, 32) * s;
            case 7: case 11: return new Vector2(640, 100) * s;
            case 9: case 13: return new Vector2(960, 64) * s;
            default: return Vector2.zero;
        }
    }

    public override void ShowBanner(int type, float x, float y)
    {
        float s = DisplayScale();
        OfferWallShowBanner_(Convert(kBannerTypes, type, 2), x / s, y / s);
    }

    public override void ShowBannerWithTag(int type, float x, float y, string tag)
    {
        float s = DisplayScale();
        OfferWallShowBannerWithTag_(Convert(kBannerTypes, type, 2), x / s, y / s, tag);
    }

    public override Vector2 GetBannerSize() { return new Vector2(240, 48) * DisplayScale(); }

    public override void ShowNewRewardLabel(float x, float y)
    {
        float s = DisplayScale();
        OfferWallShowNewRewardLabel_(x / s, y / s);
    }

    public override List<object> GetAlertMessage()
    {
        return (List<object>)OfferWallJson.Deserialize(BindingiOS.TakeText(OfferWallGetAlertMessage_()));
    }

    public void AdAlert() { OfferWallAdAlert_(); }
    public bool GetAdIdFlag() { return OfferWallGetAdIdFlag_() == 1; }
    public void CloseOffer() { OfferWallCloseOffer_(); }
    public void CloseShop() { OfferWallCloseShop_(); }
    public void Alert(string title, string message) { OfferWallAlert_(title, message); }

    // The image the entry wrote into the temporary folder, loaded into a texture (which takes the image's size).
    static Texture2D LoadImage(byte written, string fileName)
    {
        if (written == 0)
            return null;
        var texture = new Texture2D(64, 32);
        string path = Path.Combine(BindingiOS.TakeText(OfferWallGetNSTemporaryDirectoryPath_()), fileName);
        byte[] bytes;
        using (FileStream file = File.OpenRead(path))
        {
            bytes = new byte[checked((int)file.Length)];
            int read = 0;
            while (read < bytes.Length)
            {
                int n = file.Read(bytes, read, bytes.Length - read);
                if (n <= 0)
                    break;
                read += n;
            }
        }
        texture.LoadImage(bytes);
        return texture;
    }

    [DllImport("__Internal")] static extern void OfferWallAlert_(string title, string message);
    [DllImport("__Internal")] static extern IntPtr OfferWallGetNSTemporaryDirectoryPath_();
    [DllImport("__Internal")] static extern void OfferWallInitialize_();
    [DllImport("__Internal")] static extern void OfferWallConnect_(string consumerKey, string secretKey);
    [DllImport("__Internal")] static extern void OfferWallConnect2_(string consumerKey, string secretKey, string extra);
    [DllImport("__Internal")] static extern void OfferWallAdAlert_();
    [DllImport("__Internal")] static extern byte OfferWallGetAdIdFlag_();
    [DllImport("__Internal")] static extern void OfferWallSetGUID_(string guid);
    [DllImport("__Internal")] static extern void OfferWallShowBanner_(int type, float x, float y);
    [DllImport("__Internal")] static extern void OfferWallShowBannerWithTag_(int type, float x, float y, string tag);
    [DllImport("__Internal")] static extern void OfferWallSetBannerEffect_(int effect);
    [DllImport("__Internal")] static extern void OfferWallCloseBanner_();
    [DllImport("__Internal")] static extern void OfferWallOffer_(string guid, int code);
    [DllImport("__Internal")] static extern void OfferWallOfferWithTag_(string guid, int code, string tag);
    [DllImport("__Internal")] static extern void OfferWallCloseOffer_();
    [DllImport("__Internal")] static extern void OfferWallShop_(string guid, int code);
    [DllImport("__Internal")] static extern void OfferWallShopWithTag_(string guid, int code, string tag);
    [DllImport("__Internal")] static extern void OfferWallCloseShop_();
    [DllImport("__Internal")] static extern void OfferWallGetPurchased_();
    [DllImport("__Internal")] static extern void OfferWallCommit_(string actionId);
    [DllImport("__Internal")] static extern byte OfferWallGetOfferImage_(int index, string fileName);
    [DllImport("__Internal")] static extern void OfferWallReview_();
    [DllImport("__Internal")] static extern void OfferWallReviewWithTag_(string tag);
    [DllImport("__Internal")] static extern void OfferWallGetPoint_();
    [DllImport("__Internal")] static extern void OfferWallUsePoint_(int points);
    [DllImport("__Internal")] static extern IntPtr OfferWallGetVersion_();
    [DllImport("__Internal")] static extern int OfferWallGetNewRewardNum_();
    [DllImport("__Internal")] static extern void OfferWallShowNewRewardLabel_(float x, float y);
    [DllImport("__Internal")] static extern void OfferWallSetNewRewardLabelEffect_(int effect);
    [DllImport("__Internal")] static extern byte OfferWallGetBannerFlag_();
    [DllImport("__Internal")] static extern byte OfferWallGetOfferFlag_();
    [DllImport("__Internal")] static extern byte OfferWallGetShopFlag_();
    [DllImport("__Internal")] static extern byte OfferWallGetReviewFlag_();
    [DllImport("__Internal")] static extern byte OfferWallGetRewardFlag_();
    [DllImport("__Internal")] static extern byte OfferWallGetBannerWallFlag_();
    [DllImport("__Internal")] static extern IntPtr OfferWallGetOfferWallId_();
    [DllImport("__Internal")] static extern IntPtr OfferWallGetCheckToken_();
    [DllImport("__Internal")] static extern IntPtr OfferWallGetAlertMessage_();
    [DllImport("__Internal")] static extern void OfferWallBackground_();
    [DllImport("__Internal")] static extern void OfferWallResume_();
    [DllImport("__Internal")] static extern void OfferWallSetDebugMode_([MarshalAs(UnmanagedType.I1)] bool debug);
    [DllImport("__Internal")] static extern byte OfferWallGetDebugMode_();
    [DllImport("__Internal")] static extern void OfferWallDeleteUserData_();
    [DllImport("__Internal")] static extern byte OfferWallHasNewReward_();
    [DllImport("__Internal")] static extern byte OfferWallHasNewOffer_();
    [DllImport("__Internal")] static extern void OfferWallBannerWall_(int code);
    [DllImport("__Internal")] static extern void OfferWallBannerWall2_(int code, [MarshalAs(UnmanagedType.I1)] bool rotatable);
    [DllImport("__Internal")] static extern void OfferWallBannerWallWithTag_(int code, [MarshalAs(UnmanagedType.I1)] bool rotatable, string tag);
    [DllImport("__Internal")] static extern byte OfferWallGetNewBadge_(int index, string fileName);
}
