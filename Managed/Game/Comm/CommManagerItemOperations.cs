using System;
using Krel.Common.O.Response;
using VexilEngine;
using K = RequestKeys;
using R = RequestRoutes;

// Mail, player shops, item sale and recycling, the chip dictionary, achievements, and the profile, tutorial,
// social and short posts.
public partial class CommManager
{
    // ---- mail ----

    public virtual Coroutine GetMailList(uint user, string text1, string text2, uint chara, string session, int selector)
    {
        return Run<GetMailListResponse>(R.GetMailListBase, R.GetMailListPath, OnGetMailList,
                                        MailListFields(user, text1, text2, chara, session, selector));
    }
    public virtual void OnGetMailList(CommResult result, GetMailListResponse response) { }

    public virtual Coroutine GetMailListLinked(uint user, string text1, string text2, uint chara, string session,
                                               int selector)
    {
        return Run<GetMailListResponse>(R.GetMailListLinkedBase, R.GetMailListLinkedPath, OnGetMailListLinked,
                                        MailListFields(user, text1, text2, chara, session, selector));
    }
    public virtual void OnGetMailListLinked(CommResult result, GetMailListResponse response) { }

    // The selector -1 means none: the field is left out.
    static Action<WWWForm> MailListFields(uint user, string text1, string text2, uint chara, string session, int selector)
    {
        return f => {
            f.Common(user, text1, text2);
            f.Num(K.Character, chara);
            f.Text(K.Session, session);
            if (selector != -1)
                f.Num(K.ListKind, selector);
        };
    }

    public virtual Coroutine SendMail(uint user, string text1, string text2, uint chara, bool flag, uint number,
                                      string mailText1, string mailText2, long item, string session)
    {
        return Run<SendMailResponse>(R.SendMailBase, R.SendMailPath, OnSendMail,
                                     SendMailFields(user, text1, text2, chara, flag, number, mailText1, mailText2, item, session));
    }
    public virtual void OnSendMail(CommResult result, SendMailResponse response) { }

    public virtual Coroutine SendMailLinked(uint user, string text1, string text2, uint chara, bool flag, uint number,
                                            string mailText1, string mailText2, long item, string session)
    {
        return Run<SendMailResponse>(R.SendMailLinkedBase, R.SendMailLinkedPath, OnSendMailLinked,
                                     SendMailFields(user, text1, text2, chara, flag, number, mailText1, mailText2, item, session));
    }
    public virtual void OnSendMailLinked(CommResult result, SendMailResponse response) { }

    static Action<WWWForm> SendMailFields(uint user, string text1, string text2, uint chara, bool flag, uint number,
                                          string mailText1, string mailText2, long item, string session)
    {
        return f => {
            f.Common(user, text1, text2);
            f.Flag(K.MailFlag, flag);
            f.Num(K.Character, chara);
            f.Num(K.MailNumber, number);
            f.Text(K.MailText1, mailText1);
            f.Text(K.MailText2, mailText2);
            f.Num(K.ItemSerial, item);
            f.Text(K.Session, session);
        };
    }

    public virtual Coroutine GetMailBody(uint user, string text1, string text2, uint chara, bool flag, uint code,
                                         long[] mails, long[] mails2, string session)
    {
        return Run<GetMailBodyResponse>(R.GetMailBodyBase, R.GetMailBodyPath, OnGetMailBody,
                                        MailBodyFields(user, text1, text2, chara, flag, code, mails, mails2, session));
    }
    public virtual void OnGetMailBody(CommResult result, GetMailBodyResponse response) { }

    public virtual Coroutine GetMailBodyLinked(uint user, string text1, string text2, uint chara, bool flag, uint code,
                                               long[] mails, long[] mails2, string session)
    {
        return Run<GetMailBodyResponse>(R.GetMailBodyLinkedBase, R.GetMailBodyLinkedPath, OnGetMailBodyLinked,
                                        MailBodyFields(user, text1, text2, chara, flag, code, mails, mails2, session));
    }
    public virtual void OnGetMailBodyLinked(CommResult result, GetMailBodyResponse response) { }

    static Action<WWWForm> MailBodyFields(uint user, string text1, string text2, uint chara, bool flag, uint code,
                                          long[] mails, long[] mails2, string session)
    {
        if (mails == null || mails2 == null)
            return Refuse("mails");
        return f => {
            f.Common(user, text1, text2);
            f.Flag(K.MailFlag, flag);
            f.Num(K.Character, chara);
            f.Num(K.MailCode, code);
            f.List(K.MailNumbersList, mails);
            f.List(K.MailNumbers2List, mails2);
            f.Text(K.Session, session);
        };
    }

    public virtual Coroutine GetMailAttachItem(uint user, string text1, string text2, uint chara, bool flag, long mail,
                                               long number2, int kind, string session)
    {
        return Run<GetMailAttachItemResponse>(R.GetMailAttachItemBase, R.GetMailAttachItemPath, OnGetMailAttachItem,
                                              AttachFields(user, text1, text2, chara, flag, mail, number2, kind, session));
    }
    public virtual void OnGetMailAttachItem(CommResult result, GetMailAttachItemResponse response) { }

    public virtual Coroutine GetMailAttachItemLinked(uint user, string text1, string text2, uint chara, bool flag,
                                                     long mail, long number2, int kind, string session)
    {
        return Run<GetMailAttachItemResponse>(R.GetMailAttachItemLinkedBase, R.GetMailAttachItemLinkedPath,
                                              OnGetMailAttachItemLinked,
                                              AttachFields(user, text1, text2, chara, flag, mail, number2, kind, session));
    }
    public virtual void OnGetMailAttachItemLinked(CommResult result, GetMailAttachItemResponse response) { }

    static Action<WWWForm> AttachFields(uint user, string text1, string text2, uint chara, bool flag, long mail,
                                        long number2, int kind, string session)
    {
        return f => {
            f.Common(user, text1, text2);
            f.Num(K.Character, chara);
            f.Flag(K.MailFlag, flag);
            f.Num(K.AttachNumber1, mail);
            f.Num(K.AttachNumber2, number2);
            f.Num(K.AttachKind, kind);
            f.Text(K.Session, session);
        };
    }

    public virtual Coroutine DeleteMail(uint user, string text1, string text2, uint chara, bool[] flags, uint[] codes,
                                        long[] mails, string session)
    {
        return Run<DeleteMailResponse>(R.DeleteMailBase, R.DeleteMailPath, OnDeleteMail,
                                       DeleteMailFields(user, text1, text2, chara, flags, codes, mails, session));
    }
    public virtual void OnDeleteMail(CommResult result, DeleteMailResponse response) { }

    public virtual Coroutine DeleteMailLinked(uint user, string text1, string text2, uint chara, bool[] flags,
                                              uint[] codes, long[] mails, string session)
    {
        return Run<DeleteMailResponse>(R.DeleteMailLinkedBase, R.DeleteMailLinkedPath, OnDeleteMailLinked,
                                       DeleteMailFields(user, text1, text2, chara, flags, codes, mails, session));
    }
    public virtual void OnDeleteMailLinked(CommResult result, DeleteMailResponse response) { }

    // The lists go out as flags, 64-bit mail numbers, 32-bit codes (not their argument order).
    static Action<WWWForm> DeleteMailFields(uint user, string text1, string text2, uint chara, bool[] flags,
                                            uint[] codes, long[] mails, string session)
    {
        if (flags == null || codes == null || mails == null)
            return Refuse("mails");
        return f => {
            f.Common(user, text1, text2);
            f.Num(K.Character, chara);
            f.List(K.MailFlagsList, flags);
            f.List(K.MailNumbersList, mails);
            f.List(K.MailCodesList, codes);
            f.Text(K.Session, session);
        };
    }

    public virtual Coroutine PostSimpleB(uint user, string text1, string text2, uint chara, string session)
    {
        return Run<Response>(R.PostSimpleBBase, R.PostSimpleBPath, OnPostSimpleB,
                             CharaFields(user, text1, text2, chara, session));
    }
    public virtual void OnPostSimpleB(CommResult result, Response response) { }

    // ---- player shops ----

    // The search conditions are copied when the request is called.
    public virtual Coroutine SearchMyShopItem(uint user, string text1, string text2, uint chara,
                                              SearchMyShopItemParam conditions, uint count, string session)
    {
        if (conditions == null)
            return Run<SearchMyShopItemResponse>(R.SearchMyShopItemBase, R.SearchMyShopItemPath, OnSearchMyShopItem,
                                                 Refuse("conditions"));
        SearchMyShopItemParam copy = conditions.Copy();
        return Run<SearchMyShopItemResponse>(R.SearchMyShopItemBase, R.SearchMyShopItemPath, OnSearchMyShopItem, f => {
            f.Common(user, text1, text2);
            f.Num(K.Character, chara);
            f.Text(K.ShopSearchText1, copy.GetText1());
            f.Text(K.ShopSearchText2, copy.GetText2());
            for (int i = 1; i <= 10; ++i)
                f.Num(FormFields.SeriesKey(K.ShopSearchNumberPrefix, i), copy.GetNumber(i));
            f.Num(K.ShopSearchCount, count);
            f.Text(K.Session, session);
        });
    }
    public virtual void OnSearchMyShopItem(CommResult result, SearchMyShopItemResponse response) { }

    // The listing is copied when the request is called.
    public virtual Coroutine PurchaseMyShopItem(uint user, string text1, string text2, uint chara,
                                                PurchaseMyShopItemParam listing, string session)
    {
        if (listing == null)
            return Run<PurchaseMyShopItemResponse>(R.PurchaseMyShopItemBase, R.PurchaseMyShopItemPath,
                                                   OnPurchaseMyShopItem, Refuse("listing"));
        PurchaseMyShopItemParam copy = listing.Copy();
        return Run<PurchaseMyShopItemResponse>(R.PurchaseMyShopItemBase, R.PurchaseMyShopItemPath, OnPurchaseMyShopItem,
                                               f => {
            f.Common(user, text1, text2);
            f.Num(K.Character, chara);
            f.Num(K.ListingNumber1, copy.Number1);
            f.Num(K.ListingNumber2, copy.Number2);
            f.Num(K.AttachNumber2, copy.Number3);
            f.Num(K.ItemSerial, copy.ItemSerial);
            f.Num(K.ListingNumber5, copy.Number5);
            f.Num(K.ListingNumber6, copy.Number6);
            f.Text(K.Session, session);
        });
    }
    public virtual void OnPurchaseMyShopItem(CommResult result, PurchaseMyShopItemResponse response) { }

    public virtual Coroutine GetUserShopSalesLog(uint user, string text1, string text2, uint chara, string session)
    {
        return Run<GetUserShopSalesLogResponse>(R.GetUserShopSalesLogBase, R.GetUserShopSalesLogPath,
                                                OnGetUserShopSalesLog, CharaFields(user, text1, text2, chara, session));
    }
    public virtual void OnGetUserShopSalesLog(CommResult result, GetUserShopSalesLogResponse response) { }

    // ---- items, classes and recycling ----

    public virtual Coroutine ChangeCharaJob(uint user, uint chara, byte classNumber, string text1, string text2,
                                            string session)
    {
        return Run<ChangeCharaJobResponse>(R.ChangeCharaJobBase, R.ChangeCharaJobPath, OnChangeCharaJob, f => {
            f.Common(user, text1, text2);
            f.Num(K.Character, chara);
            f.Num(K.ClassNumber, (uint)classNumber);
            f.Text(K.Session, session);
        });
    }
    public virtual void OnChangeCharaJob(CommResult result, ChangeCharaJobResponse response) { }

    public virtual Coroutine SaleItem(uint user, uint chara, long[] items, uint[] numbers, string text1, string text2,
                                      string session)
    {
        return Run<SaleItemResponse>(R.SaleItemBase, R.SaleItemPath, OnSaleItem,
                                     SaleFields(user, chara, items, numbers, text1, text2, session));
    }
    public virtual void OnSaleItem(CommResult result, SaleItemResponse response) { }

    public virtual Coroutine SaleItemLinked(uint user, uint chara, long[] items, uint[] numbers, string text1,
                                            string text2, string session)
    {
        return Run<SaleItemResponse>(R.SaleItemLinkedBase, R.SaleItemLinkedPath, OnSaleItemLinked,
                                     SaleFields(user, chara, items, numbers, text1, text2, session));
    }
    public virtual void OnSaleItemLinked(CommResult result, SaleItemResponse response) { }

    // The two lists only when both arrays are present.
    static Action<WWWForm> SaleFields(uint user, uint chara, long[] items, uint[] numbers, string text1, string text2,
                                      string session)
    {
        return f => {
            f.Common(user, text1, text2);
            f.Num(K.Character, chara);
            if (items != null && numbers != null)
            {
                f.List(K.ItemSerialsList, items);
                f.List(K.ItemNumbersList, numbers);
            }
            f.Text(K.Session, session);
        };
    }

    public virtual Coroutine UsePremiumSet(uint user, uint chara, long premiumSet, string text1, string text2,
                                           string session)
    {
        return Run<UsePremiumSetResponse>(R.UsePremiumSetBase, R.UsePremiumSetPath, OnUsePremiumSet, f => {
            f.SessionFirst(text1, text2, session, user, chara);
            f.Num(K.PremiumSet, premiumSet);
        });
    }
    public virtual void OnUsePremiumSet(CommResult result, UsePremiumSetResponse response) { }

    public virtual Coroutine GetRecycleShopItemList(uint user, uint chara, string text1, string text2, string session)
    {
        return Run<GetRecycleShopItemListResponse>(R.GetRecycleShopItemListBase, R.GetRecycleShopItemListPath,
                                                   OnGetRecycleShopItemList,
                                                   f => f.SessionFirst(text1, text2, session, user, chara));
    }
    public virtual void OnGetRecycleShopItemList(CommResult result, GetRecycleShopItemListResponse response) { }

    public virtual Coroutine RecycleItemLinked(uint user, uint chara, string text1, string text2, string session,
                                               int value, long[] items, int[] numbers)
    {
        return Run<RecycleItemResponse>(R.RecycleItemLinkedBase, R.RecycleItemLinkedPath, OnRecycleItemLinked,
                                        RecycleFields(user, chara, text1, text2, session, value, items, numbers));
    }
    public virtual void OnRecycleItemLinked(CommResult result, RecycleItemResponse response) { }

    public virtual Coroutine RecycleItem(uint user, uint chara, string text1, string text2, string session, int value,
                                         long[] items, int[] numbers)
    {
        return Run<RecycleItemResponse>(R.RecycleItemBase, R.RecycleItemPath, OnRecycleItem,
                                        RecycleFields(user, chara, text1, text2, session, value, items, numbers));
    }
    public virtual void OnRecycleItem(CommResult result, RecycleItemResponse response) { }

    static Action<WWWForm> RecycleFields(uint user, uint chara, string text1, string text2, string session, int value,
                                         long[] items, int[] numbers)
    {
        if (items == null || numbers == null)
            return Refuse("items");
        return f => {
            f.SessionFirst(text1, text2, session, user, chara);
            f.Num(K.RecycleValue, value);
            f.List(K.ItemSerialsList, items);
            f.List(K.ItemNumbersList, numbers);
        };
    }

    public virtual Coroutine GetGrindPossibleItemList(uint user, string text1, string text2, uint chara, string session)
    {
        return Run<GetGrindPossibleItemListResponse>(R.GetGrindPossibleItemListBase, R.GetGrindPossibleItemListPath,
                                                     OnGetGrindPossibleItemList,
                                                     CharaFields(user, text1, text2, chara, session));
    }
    public virtual void OnGetGrindPossibleItemList(CommResult result, GetGrindPossibleItemListResponse response) { }

    public virtual Coroutine GrindItem(uint user, string text1, string text2, uint chara, ulong item, ulong y, ulong z,
                                       string session)
    {
        return Run<GrindItemResponse>(R.GrindItemBase, R.GrindItemPath, OnGrindItem,
                                      GrindItemFields(user, text1, text2, chara, item, y, z, session));
    }
    public virtual void OnGrindItem(CommResult result, GrindItemResponse response) { }

    public virtual Coroutine GrindItemLinked(uint user, string text1, string text2, uint chara, ulong item, ulong y,
                                             ulong z, string session)
    {
        return Run<GrindItemResponse>(R.GrindItemLinkedBase, R.GrindItemLinkedPath, OnGrindItemLinked,
                                      GrindItemFields(user, text1, text2, chara, item, y, z, session));
    }
    public virtual void OnGrindItemLinked(CommResult result, GrindItemResponse response) { }

    static Action<WWWForm> GrindItemFields(uint user, string text1, string text2, uint chara, ulong item, ulong y,
                                           ulong z, string session)
    {
        return f => {
            f.Common(user, text1, text2);
            f.Num(K.Character, chara);
            f.Num(K.ItemSerial, item);
            f.Num(K.GrindItemY, y);
            f.Num(K.GrindItemZ, z);
            f.Text(K.Session, session);
        };
    }

    // ---- chip dictionary, events and rewards ----

    public virtual Coroutine GetChipDictionary(uint user, uint chara, string text1, string text2, string session)
    {
        return Run<GetChipDictionaryResponse>(R.GetChipDictionaryBase, R.GetChipDictionaryPath, OnGetChipDictionary,
                                              f => f.SessionFirst(text1, text2, session, user, chara));
    }
    public virtual void OnGetChipDictionary(CommResult result, GetChipDictionaryResponse response) { }

    public virtual Coroutine GetNewChipMasterNOs(uint user, uint chara, string text1, string text2, string session)
    {
        return Run<GetNewChipMasterNOsResponse>(R.GetNewChipMasterNOsBase, R.GetNewChipMasterNOsPath,
                                                OnGetNewChipMasterNOs, f => f.SessionFirst(text1, text2, session, user, chara));
    }
    public virtual void OnGetNewChipMasterNOs(CommResult result, GetNewChipMasterNOsResponse response) { }

    public virtual Coroutine CheckNewChipInfo(uint user, uint chara, string text1, string text2, string session)
    {
        return Run<CheckNewChipInfoResponse>(R.CheckNewChipInfoBase, R.CheckNewChipInfoPath, OnCheckNewChipInfo,
                                             f => f.SessionFirst(text1, text2, session, user, chara));
    }
    public virtual void OnCheckNewChipInfo(CommResult result, CheckNewChipInfoResponse response) { }

    // Its keys are numbered from 0.
    public virtual Coroutine ChangeChipViewState(uint user, uint chara, string text1, string text2, string session,
                                                 long[] chips)
    {
        if (chips == null)
            return Run<ChangeChipViewStateResponse>(R.ChangeChipViewStateBase, R.ChangeChipViewStatePath,
                                                    OnChangeChipViewState, Refuse("chips"));
        return Run<ChangeChipViewStateResponse>(R.ChangeChipViewStateBase, R.ChangeChipViewStatePath,
                                                OnChangeChipViewState, f => {
            f.SessionFirst(text1, text2, session, user, chara);
            f.List(K.ChipViewList, chips, 0);
        });
    }
    public virtual void OnChangeChipViewState(CommResult result, ChangeChipViewStateResponse response) { }

    public virtual Coroutine GetRaidEventInfo(uint user, uint chara, string text1, string text2, string session,
                                              int selector)
    {
        return Run<GetRaidEventInfoResponse>(R.GetRaidEventInfoBase, R.GetRaidEventInfoPath, OnGetRaidEventInfo, f => {
            f.SessionFirst(text1, text2, session, user, chara);
            f.Num(K.RaidEvent, selector);
        });
    }
    public virtual void OnGetRaidEventInfo(CommResult result, GetRaidEventInfoResponse response) { }

    public virtual Coroutine GetAchievementRewardLinked(uint user, uint chara, string text1, string text2,
                                                        string session, int[] numbers1, int[] numbers2,
                                                        DateTime[] times1, DateTime[] times2)
    {
        return Run<GetAchievementRewardResponse>(R.GetAchievementRewardLinkedBase, R.GetAchievementRewardLinkedPath,
                                                 OnGetAchievementRewardLinked,
                                                 AchievementFields(user, chara, text1, text2, session, numbers1, numbers2,
                                                                   times1, times2));
    }
    public virtual void OnGetAchievementRewardLinked(CommResult result, GetAchievementRewardResponse response) { }

    public virtual Coroutine GetAchievementReward(uint user, uint chara, string text1, string text2, string session,
                                                  int[] numbers1, int[] numbers2, DateTime[] times1, DateTime[] times2)
    {
        return Run<GetAchievementRewardResponse>(R.GetAchievementRewardBase, R.GetAchievementRewardPath,
                                                 OnGetAchievementReward,
                                                 AchievementFields(user, chara, text1, text2, session, numbers1, numbers2,
                                                                   times1, times2));
    }
    public virtual void OnGetAchievementReward(CommResult result, GetAchievementRewardResponse response) { }

    static Action<WWWForm> AchievementFields(uint user, uint chara, string text1, string text2, string session,
                                             int[] numbers1, int[] numbers2, DateTime[] times1, DateTime[] times2)
    {
        if (numbers1 == null || numbers2 == null || times1 == null || times2 == null)
            return Refuse("achievements");
        return f => {
            f.SessionFirst(text1, text2, session, user, chara);
            f.List(K.Achievement1List, numbers1);
            f.List(K.Achievement2List, numbers2);
            f.List(K.AchievementTime1List, times1);
            f.List(K.AchievementTime2List, times2);
        };
    }

    public virtual Coroutine GetBoxGachaCategory(uint user, uint chara, string text1, string text2, string session)
    {
        return Run<GetBoxGachaCategoryResponse>(R.GetBoxGachaCategoryBase, R.GetBoxGachaCategoryPath,
                                                OnGetBoxGachaCategory, f => f.SessionFirst(text1, text2, session, user, chara));
    }
    public virtual void OnGetBoxGachaCategory(CommResult result, GetBoxGachaCategoryResponse response) { }

    // ---- profile, tutorial, social and short posts ----

    public virtual Coroutine EditUserProfile(uint user, uint chara, string profileText1, string profileText2,
                                             byte value, string text1, string text2, string session)
    {
        return Run<EditUserProfileResponse>(R.EditUserProfileBase, R.EditUserProfilePath, OnEditUserProfile, f => {
            f.Common(user, text1, text2);
            f.Num(K.Character, chara);
            f.Text(K.FriendText, profileText1);
            f.Text(K.ProfileText2, profileText2);
            f.Num(K.ProfileValue, (uint)value);
            f.Text(K.Session, session);
        });
    }
    public virtual void OnEditUserProfile(CommResult result, EditUserProfileResponse response) { }

    public virtual Coroutine GetUserProfile(uint user, uint chara, uint selector, string text1, string text2,
                                            string session)
    {
        return Run<GetUserProfileResponse>(R.GetUserProfileBase, R.GetUserProfilePath, OnGetUserProfile, f => {
            f.Common(user, text1, text2);
            f.Num(K.Character, chara);
            f.Num(K.ProfileSelector, selector);
            f.Text(K.Session, session);
        });
    }
    public virtual void OnGetUserProfile(CommResult result, GetUserProfileResponse response) { }

    public virtual Coroutine InputItemCode(uint user, uint chara, string text1, string text2, string session,
                                           string code)
    {
        return Run<InputItemCodeResponse>(R.InputItemCodeBase, R.InputItemCodePath, OnInputItemCode, f => {
            f.SessionFirst(text1, text2, session, user, chara);
            f.Text(K.ItemCode, code);
        });
    }
    public virtual void OnInputItemCode(CommResult result, InputItemCodeResponse response) { }

    public virtual Coroutine ChangeTutorialStatus(uint user, uint chara, string text1, string text2, string session,
                                                  string[] statuses)
    {
        if (statuses == null)
            return Run<ChangeTutorialStatusResponse>(R.ChangeTutorialStatusBase, R.ChangeTutorialStatusPath,
                                                     OnChangeTutorialStatus, Refuse("statuses"));
        return Run<ChangeTutorialStatusResponse>(R.ChangeTutorialStatusBase, R.ChangeTutorialStatusPath,
                                                 OnChangeTutorialStatus, f => {
            f.SessionFirst(text1, text2, session, user, chara);
            f.List(K.TutorialStatusList, statuses);
        });
    }
    public virtual void OnChangeTutorialStatus(CommResult result, ChangeTutorialStatusResponse response) { }

    public virtual Coroutine GetSnsState(uint user, string text1, string text2, string session)
    {
        return Run<GetSnsStateResponse>(R.GetSnsStateBase, R.GetSnsStatePath, OnGetSnsState, f => {
            f.Text(K.ClientText1, text1);
            f.Text(K.ClientText2, text2);
            f.Text(K.Session, session);
            f.Num(K.User, user);
        });
    }
    public virtual void OnGetSnsState(CommResult result, GetSnsStateResponse response) { }

    public virtual Coroutine Sns(uint user, uint chara, string text1, string text2, string session, string sns1,
                                 string sns2, string sns3, string sns4)
    {
        return Run<SnsResponse>(R.SnsBase, R.SnsPath, OnSns, f => {
            f.SessionFirst(text1, text2, session, user, chara);
            f.Text(FormFields.SeriesKey(K.SnsTextPrefix, 1), sns1);
            f.Text(FormFields.SeriesKey(K.SnsTextPrefix, 2), sns2);
            f.Text(FormFields.SeriesKey(K.SnsTextPrefix, 3), sns3);
            f.Text(FormFields.SeriesKey(K.SnsTextPrefix, 4), sns4);
        });
    }
    public virtual void OnSns(CommResult result, SnsResponse response) { }

    // The session text goes under the identity-text key; the user number is not sent.
    public virtual Coroutine SendPassPhrase(int identityNumber, string account1, string account2, int accountMode,
                                            uint user, string text1, string text2, string session)
    {
        return Run<SendPassPhraseResponse>(R.SendPassPhraseBase, R.SendPassPhrasePath, OnSendPassPhrase, f => {
            f.Text(K.ClientText1, text1);
            f.Text(K.ClientText2, text2);
            f.Text(K.IdentityText, session);
            f.Num(K.IdentityNumber, identityNumber);
            f.Text(K.AccountText1, account1);
            f.Text(K.AccountText2, account2);
            f.Num(K.AccountMode, accountMode);
        });
    }
    public virtual void OnSendPassPhrase(CommResult result, SendPassPhraseResponse response) { }

    // The installation identifier (read when the form is built) under the first client-text key; text 1 is unused.
    public virtual Coroutine PostSimpleA(uint user, string text1, string text2)
    {
        return Run<Response>(R.PostSimpleABase, R.PostSimpleAPath, OnPostSimpleA, f => {
            f.Text(K.ClientText1, GameRoot.System != null ? GameRoot.System.InstallId : "");
            f.Text(K.ClientText2, text2);
            f.Num(K.User, user);
        });
    }
    public virtual void OnPostSimpleA(CommResult result, Response response) { }
}
