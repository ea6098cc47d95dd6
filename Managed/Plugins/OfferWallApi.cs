using System;
using System.Collections.Generic;
using VexilEngine;

// The platform implementation behind the offer-wall API.
public abstract class OfferWallPlatform
{
    public abstract void Initialize();
    public abstract void Background();
    public abstract void Resume();
    public abstract void NoOp();
    public abstract void CloseBanner();
    public abstract void Commit(string actionId);
    public abstract void Connect(string consumerKey, string secretKey);
    public abstract void Connect2(string consumerKey, string secretKey, string extra);
    public abstract void DeleteUserData();
    public abstract void ShowBannerAt(int type, float x, float y);
    public abstract void ShowBannerWithTagAt(int type, float x, float y, string tag);
    public abstract bool GetBannerFlag();
    public abstract string GetOfferWallId();
    public abstract string GetCheckToken();
    public abstract bool GetOfferFlag();
    public abstract Texture2D GetOfferImage(int kind);
    public abstract void GetPoint();
    public abstract void GetPurchased();
    public abstract bool GetReviewFlag();
    public abstract bool GetRewardFlag();
    public abstract bool GetBannerWallFlag();
    public abstract int GetNewRewardNum();
    public abstract void SetNewRewardLabelEffect(int effect);
    public abstract void ShowNewRewardLabelAt(float x, float y);
    public abstract bool GetShopFlag();
    public abstract string GetVersion();
    public abstract void Offer(string guid, int orientation);
    public abstract void OfferWithTag(string guid, int orientation, string tag);
    public abstract void Review();
    public abstract void ReviewWithTag(string tag);
    public abstract void SetBannerEffect(int effect);
    public abstract void SetDebugMode(bool debug);
    public abstract bool GetDebugMode();
    public abstract void SetGUID(string guid);
    public abstract void Shop(string guid, int orientation);
    public abstract void ShopWithTag(string guid, int orientation, string tag);
    public abstract void UsePoint(int points);
    public abstract bool HasNewReward();
    public abstract bool HasNewOffer();
    public abstract Texture2D GetNewBadge(int kind);
    public abstract int ConvertResult(int result);
    public abstract void BannerWall(int orientation);
    public abstract void BannerWall2(int orientation, bool rotatable);
    public abstract void BannerWallWithTag(int orientation, bool rotatable, string tag);
    public abstract Vector2 GetBannerSizeForType(int type);
    public abstract void ShowBanner(int type, float x, float y);
    public abstract void ShowBannerWithTag(int type, float x, float y, string tag);
    public abstract Vector2 GetBannerSize();
    public abstract void ShowNewRewardLabel(float x, float y);
    public abstract List<object> GetAlertMessage();
}

// Answers every call with its default: no SDK on this platform.
public class OfferWallPlatformNone : OfferWallPlatform
{
    public override void Initialize() {}
    public override void Background() {}
    public override void Resume() {}
    public override void NoOp() {}
    public override void CloseBanner() {}
    public override void Commit(string actionId) {}
    public override void Connect(string consumerKey, string secretKey) {}
    public override void Connect2(string consumerKey, string secretKey, string extra) {}
    public override void DeleteUserData() {}
    public override void ShowBannerAt(int type, float x, float y) {}
    public override void ShowBannerWithTagAt(int type, float x, float y, string tag) {}
    public override bool GetBannerFlag() { return false; }
    public override string GetOfferWallId() { return null; }
    public override string GetCheckToken() { return null; }
    public override bool GetOfferFlag() { return false; }
    public override Texture2D GetOfferImage(int kind) { return null; }
    public override void GetPoint() {}
    public override void GetPurchased() {}
    public override bool GetReviewFlag() { return false; }
    public override bool GetRewardFlag() { return false; }
    public override bool GetBannerWallFlag() { return false; }
    public override int GetNewRewardNum() { return 0; }
    public override void SetNewRewardLabelEffect(int effect) {}
    public override void ShowNewRewardLabelAt(float x, float y) {}
    public override bool GetShopFlag() { return false; }
    public override string GetVersion() { return null; }
    public override void Offer(string guid, int orientation) {}
    public override void OfferWithTag(string guid, int orientation, string tag) {}
    public override void Review() {}
    public override void ReviewWithTag(string tag) {}
    public override void SetBannerEffect(int effect) {}
    public override void SetDebugMode(bool debug) {}
    public override bool GetDebugMode() { return false; }
    public override void SetGUID(string guid) {}
    public override void Shop(string guid, int orientation) {}
    public override void ShopWithTag(string guid, int orientation, string tag) {}
    public override void UsePoint(int points) {}
    public override bool HasNewReward() { return false; }
    public override bool HasNewOffer() { return false; }
    public override Texture2D GetNewBadge(int kind) { return null; }
    public override int ConvertResult(int result)
    {
        switch (result)
        {
            case 600: return 0;
            case 700: return 1;
            case 701: return 2;
            case 800: return 3;
            case 900: return 4;
            case 901: return 5;
            case 902: return 6;
            case 903: return 7;
            case 904: return 8;
            default: return 5;
        }
    }
    public override void BannerWall(int orientation) {}
    public override void BannerWall2(int orientation, bool rotatable) {}
    public override void BannerWallWithTag(int orientation, bool rotatable, string tag) {}
    public override Vector2 GetBannerSizeForType(int type) { return Vector2.zero; }
    public override void ShowBanner(int type, float x, float y) {}
    public override void ShowBannerWithTag(int type, float x, float y, string tag) {}
    public override Vector2 GetBannerSize() { return Vector2.zero; }
    public override void ShowNewRewardLabel(float x, float y) {}
    public override List<object> GetAlertMessage() { return null; }
}

// The game's offer-wall API: each call goes to the installed implementation, or answers its default when none is.
public class OfferWallApi
{
    public static readonly OfferWallApi Instance = new OfferWallApi();
    static OfferWallPlatform s_Impl;

    public static OfferWallPlatform Impl
    {
        get { return s_Impl; }
        set { s_Impl = value; }
    }

    OfferWallApi()
    {
        // The platform is read, but nothing is installed here: the game installs an implementation when it has one.
        RuntimePlatform platform = Application.platform;
        if (platform == RuntimePlatform.IPhonePlayer || s_Impl != null)
        {
            if (s_Impl != null)
                s_Impl.Initialize();
        }
    }

    public static void Background() { if (s_Impl != null) s_Impl.Background(); }
    public static void Resume() { if (s_Impl != null) s_Impl.Resume(); }
    public static void NoOp() { if (s_Impl != null) s_Impl.NoOp(); }
    public static void CloseBanner() { if (s_Impl != null) s_Impl.CloseBanner(); }
    public static void Commit(string actionId) { if (s_Impl != null) s_Impl.Commit(actionId); }
    public static void Connect(string consumerKey, string secretKey) { if (s_Impl != null) s_Impl.Connect(consumerKey, secretKey); }
    public static void Connect2(string consumerKey, string secretKey, string extra) { if (s_Impl != null) s_Impl.Connect2(consumerKey, secretKey, extra); }
    public static void DeleteUserData() { if (s_Impl != null) s_Impl.DeleteUserData(); }
    public static void ShowBannerAt(int type, float x, float y) { if (s_Impl != null) s_Impl.ShowBannerAt(type, x, y); }
    public static bool GetBannerFlag() { return s_Impl != null ? s_Impl.GetBannerFlag() : false; }
    public static string GetOfferWallId() { return s_Impl != null ? s_Impl.GetOfferWallId() : null; }
    public static string GetCheckToken() { return s_Impl != null ? s_Impl.GetCheckToken() : null; }
    public static bool GetOfferFlag() { return s_Impl != null ? s_Impl.GetOfferFlag() : false; }
    public static Texture2D GetOfferImage(int kind) { return s_Impl != null ? s_Impl.GetOfferImage(kind) : null; }
    public static void GetPoint() { if (s_Impl != null) s_Impl.GetPoint(); }
    public static void GetPurchased() { if (s_Impl != null) s_Impl.GetPurchased(); }
    public static bool GetReviewFlag() { return s_Impl != null ? s_Impl.GetReviewFlag() : false; }
    public static bool GetRewardFlag() { return s_Impl != null ? s_Impl.GetRewardFlag() : false; }
    public static bool GetBannerWallFlag() { return s_Impl != null ? s_Impl.GetBannerWallFlag() : false; }
    public static int GetNewRewardNum() { return s_Impl != null ? s_Impl.GetNewRewardNum() : 0; }
    public static void SetNewRewardLabelEffect(int effect) { if (s_Impl != null) s_Impl.SetNewRewardLabelEffect(effect); }
    public static void ShowNewRewardLabelAt(float x, float y) { if (s_Impl != null) s_Impl.ShowNewRewardLabelAt(x, y); }
    public static bool GetShopFlag() { return s_Impl != null ? s_Impl.GetShopFlag() : false; }
    public static string GetVersion() { return s_Impl != null ? s_Impl.GetVersion() : null; }
    public static void Offer(string guid, int orientation) { if (s_Impl != null) s_Impl.Offer(guid, orientation); }
    public static void OfferWithTag(string guid, int orientation, string tag) { if (s_Impl != null) s_Impl.OfferWithTag(guid, orientation, tag); }
    public static void Review() { if (s_Impl != null) s_Impl.Review(); }
    public static void ReviewWithTag(string tag) { if (s_Impl != null) s_Impl.ReviewWithTag(tag); }
    public static void SetBannerEffect(int effect) { if (s_Impl != null) s_Impl.SetBannerEffect(effect); }
    public static void SetDebugMode(bool debug) { if (s_Impl != null) s_Impl.SetDebugMode(debug); }
    public static void SetGUID(string guid) { if (s_Impl != null) s_Impl.SetGUID(guid); }
    public static void Shop(string guid, int orientation) { if (s_Impl != null) s_Impl.Shop(guid, orientation); }
    public static void ShopWithTag(string guid, int orientation, string tag) { if (s_Impl != null) s_Impl.ShopWithTag(guid, orientation, tag); }
    public static void UsePoint(int points) { if (s_Impl != null) s_Impl.UsePoint(points); }
    public static bool HasNewReward() { return s_Impl != null ? s_Impl.HasNewReward() : false; }
    public static bool HasNewOffer() { return s_Impl != null ? s_Impl.HasNewOffer() : false; }
    public static Texture2D GetNewBadge(int kind) { return s_Impl != null ? s_Impl.GetNewBadge(kind) : null; }
    public static int ConvertResult(int result) { return s_Impl != null ? s_Impl.ConvertResult(result) : 0; }
    public static void BannerWall(int orientation) { if (s_Impl != null) s_Impl.BannerWall(orientation); }
    public static void BannerWall2(int orientation, bool rotatable) { if (s_Impl != null) s_Impl.BannerWall2(orientation, rotatable); }
    public static void BannerWallWithTag(int orientation, bool rotatable, string tag) { if (s_Impl != null) s_Impl.BannerWallWithTag(orientation, rotatable, tag); }
    public static Vector2 GetBannerSizeForType(int type) { return s_Impl != null ? s_Impl.GetBannerSizeForType(type) : Vector2.zero; }
    public static void ShowBanner(int type, float x, float y) { if (s_Impl != null) s_Impl.ShowBanner(type, x, y); }
    public static void ShowBannerWithTag(int type, float x, float y, string tag) { if (s_Impl != null) s_Impl.ShowBannerWithTag(type, x, y, tag); }
    public static Vector2 GetBannerSize() { return s_Impl != null ? s_Impl.GetBannerSize() : Vector2.zero; }
    public static void ShowNewRewardLabel(float x, float y) { if (s_Impl != null) s_Impl.ShowNewRewardLabel(x, y); }
    public static List<object> GetAlertMessage() { return s_Impl != null ? s_Impl.GetAlertMessage() : null; }
    public static void AdAlert() { if (s_Impl != null) ((OfferWalliOS)s_Impl).AdAlert(); }
    public static bool GetAdIdFlag() { return s_Impl != null && ((OfferWalliOS)s_Impl).GetAdIdFlag(); }
    public static void CloseOffer() { if (s_Impl != null) ((OfferWalliOS)s_Impl).CloseOffer(); }
    public static void CloseShop() { if (s_Impl != null) ((OfferWalliOS)s_Impl).CloseShop(); }
}
