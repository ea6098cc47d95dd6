using System;
using Krel.Common.O.Response;
using VexilEngine;

// The public request operations: each takes the request's own arguments, the caller's callback and whether the
// connecting indicator closes before a success reaches it (and, for some, whether the indicator stays invisible),
// and returns at once; the answer comes back through the matching result callback.
public partial class CommHandler
{
    readonly OperationRecord<LoginResponse> OnLoginRecord = new OperationRecord<LoginResponse>();
    readonly OperationRecord<RegistPlayerIDNameResponse> OnRegistPlayerIDNameARecord = new OperationRecord<RegistPlayerIDNameResponse>();
    readonly OperationRecord<GetCharaListResponse> OnGetCharaListRecord = new OperationRecord<GetCharaListResponse>();
    readonly OperationRecord<MainCharaInitSetResponse> OnMainCharaInitSetRecord = new OperationRecord<MainCharaInitSetResponse>();
    readonly OperationRecord<GetCharaInfoResponse> OnGetCharaInfoRecord = new OperationRecord<GetCharaInfoResponse>();
    readonly OperationRecord<AddMobileCharaResponse> OnAddMobileCharaRecord = new OperationRecord<AddMobileCharaResponse>();
    readonly OperationRecord<ForwardCharaInfoResponse> OnForwardCharaInfoRecord = new OperationRecord<ForwardCharaInfoResponse>();
    readonly OperationRecord<GetShipListResponse> OnGetShipListRecord = new OperationRecord<GetShipListResponse>();
    readonly OperationRecord<GetServiceStateResponse> OnGetServiceStateRecord = new OperationRecord<GetServiceStateResponse>();
    readonly OperationRecord<DeviceDiscermentResponse> OnDeviceDiscermentRecord = new OperationRecord<DeviceDiscermentResponse>();
    readonly OperationRecord<QoLoginResponse> OnQoLoginRecord = new OperationRecord<QoLoginResponse>();
    readonly OperationRecord<GetQoCharaInfoResponse> OnGetQoCharaInfoRecord = new OperationRecord<GetQoCharaInfoResponse>();
    readonly OperationRecord<CreateQoIDResponse> OnCreateQoIDRecord = new OperationRecord<CreateQoIDResponse>();
    readonly OperationRecord<AddQoCharaResponse> OnAddQoCharaRecord = new OperationRecord<AddQoCharaResponse>();
    readonly OperationRecord<ForwardQoDataResponse> OnForwardQoDataAltRecord = new OperationRecord<ForwardQoDataResponse>();
    readonly OperationRecord<SetPassPhraseResponse> OnSetPassPhraseRecord = new OperationRecord<SetPassPhraseResponse>();
    readonly OperationRecord<GetPassPhraseResponse> OnGetPassPhraseRecord = new OperationRecord<GetPassPhraseResponse>();
    readonly OperationRecord<AuthenticateOneTimePassResponse> OnAuthenticateOneTimePassARecord = new OperationRecord<AuthenticateOneTimePassResponse>();
    readonly OperationRecord<ChangeDeviceResponse> OnChangeDeviceRecord = new OperationRecord<ChangeDeviceResponse>();
    readonly OperationRecord<SetPushNotificationEnablesResponse> OnSetPushNotificationEnablesRecord = new OperationRecord<SetPushNotificationEnablesResponse>();
    readonly OperationRecord<GetLobbyInfoResponse> OnGetLobbyInfoRecord = new OperationRecord<GetLobbyInfoResponse>();
    readonly OperationRecord<GetLobbyInfoResponse> OnGetLobbyInfoLinkedRecord = new OperationRecord<GetLobbyInfoResponse>();
    readonly OperationRecord<ChangeEquipResponse> OnChangeEquipRecord = new OperationRecord<ChangeEquipResponse>();
    readonly OperationRecord<ChangeEquipResponse> OnChangeEquipLinkedRecord = new OperationRecord<ChangeEquipResponse>();
    readonly OperationRecord<ChangeMobilePaletteResponse> OnChangeMobilePaletteRecord = new OperationRecord<ChangeMobilePaletteResponse>();
    readonly OperationRecord<ChangeItemStateResponse> OnChangeItemStateRecord = new OperationRecord<ChangeItemStateResponse>();
    readonly OperationRecord<ChangeItemStateResponse> OnChangeItemStateLinkedRecord = new OperationRecord<ChangeItemStateResponse>();
    readonly OperationRecord<GetFriendGuestListResponse> OnGetFriendGuestListRecord = new OperationRecord<GetFriendGuestListResponse>();
    readonly OperationRecord<GetFriendSummaryListResponse> OnGetFriendSummaryListRecord = new OperationRecord<GetFriendSummaryListResponse>();
    readonly OperationRecord<GetFriendInfoResponse> OnGetFriendInfoRecord = new OperationRecord<GetFriendInfoResponse>();
    readonly OperationRecord<GetPopInfoResponse> OnGetPopInfoRecord = new OperationRecord<GetPopInfoResponse>();
    readonly OperationRecord<GetPopInfoResponse> OnGetPopInfoLinkedRecord = new OperationRecord<GetPopInfoResponse>();
    readonly OperationRecord<GetSupportUserInfoResponse> OnGetSupportUserInfoRecord = new OperationRecord<GetSupportUserInfoResponse>();
    readonly OperationRecord<GetQuestListResponse> OnGetQuestListRecord = new OperationRecord<GetQuestListResponse>();
    readonly OperationRecord<ReceiveQuestOrderResponse> OnReceiveQuestOrderRecord = new OperationRecord<ReceiveQuestOrderResponse>();
    readonly OperationRecord<ReceiveQuestOrderResponse> OnReceiveQuestOrderLinkedRecord = new OperationRecord<ReceiveQuestOrderResponse>();
    readonly OperationRecord<CancelQuestOrderResponse> OnCancelQuestOrderRecord = new OperationRecord<CancelQuestOrderResponse>();
    readonly OperationRecord<QuestResultResponse> OnQuestResultRecord = new OperationRecord<QuestResultResponse>();
    readonly OperationRecord<QuestResultResponse> OnQuestResultLinkedRecord = new OperationRecord<QuestResultResponse>();
    readonly OperationRecord<UrgentQuestResultResponse> OnUrgentQuestResultRecord = new OperationRecord<UrgentQuestResultResponse>();
    readonly OperationRecord<UrgentQuestResultResponse> OnUrgentQuestResultLinkedRecord = new OperationRecord<UrgentQuestResultResponse>();
    readonly OperationRecord<ReliefRequestResponse> OnReliefRequestRecord = new OperationRecord<ReliefRequestResponse>();
    readonly OperationRecord<ReceiveUrgentQuestOrderResponse> OnReceiveUrgentQuestOrderRecord = new OperationRecord<ReceiveUrgentQuestOrderResponse>();
    readonly OperationRecord<ReceiveUrgentQuestOrderResponse> OnReceiveUrgentQuestOrderLinkedRecord = new OperationRecord<ReceiveUrgentQuestOrderResponse>();
    readonly OperationRecord<CancelUrgentQuestOrderResponse> OnCancelUrgentQuestOrderRecord = new OperationRecord<CancelUrgentQuestOrderResponse>();
    readonly OperationRecord<ReleaseUrgentQuestAreaResponse> OnReleaseUrgentQuestAreaRecord = new OperationRecord<ReleaseUrgentQuestAreaResponse>();
    readonly OperationRecord<GetGachaCategoryResponse> OnGetGachaCategoryRecord = new OperationRecord<GetGachaCategoryResponse>();
    readonly OperationRecord<DoGachaResponse> OnDoGachaLinkedRecord = new OperationRecord<DoGachaResponse>();
    readonly OperationRecord<DoBoxGachaResponse> OnDoBoxGachaRecord = new OperationRecord<DoBoxGachaResponse>();
    readonly OperationRecord<AddCharaMagResponse> OnAddCharaMagRecord = new OperationRecord<AddCharaMagResponse>();
    readonly OperationRecord<ChangeMagResponse> OnChangeMagRecord = new OperationRecord<ChangeMagResponse>();
    readonly OperationRecord<ChangeMagResponse> OnChangeMagLinkedRecord = new OperationRecord<ChangeMagResponse>();
    readonly OperationRecord<GiveFoodCharaMagResponse> OnGiveFoodCharaMagRecord = new OperationRecord<GiveFoodCharaMagResponse>();
    readonly OperationRecord<GiveFoodCharaMagResponse> OnGiveFoodCharaMagLinkedRecord = new OperationRecord<GiveFoodCharaMagResponse>();
    readonly OperationRecord<GiveMagDeviceResponse> OnGiveMagDeviceRecord = new OperationRecord<GiveMagDeviceResponse>();
    readonly OperationRecord<GiveMagDeviceResponse> OnGiveMagDeviceLinkedRecord = new OperationRecord<GiveMagDeviceResponse>();
    readonly OperationRecord<GetExtremePassResponse> OnGetExtremePassRecord = new OperationRecord<GetExtremePassResponse>();
    readonly OperationRecord<GetMainLoginBonusResponse> OnGetMainLoginBonusRecord = new OperationRecord<GetMainLoginBonusResponse>();
    readonly OperationRecord<GrindChipResponse> OnGrindChipRecord = new OperationRecord<GrindChipResponse>();
    readonly OperationRecord<GrindChipResponse> OnGrindChipLinkedRecord = new OperationRecord<GrindChipResponse>();
    readonly OperationRecord<EvolutionChipResponse> OnEvolutionChipRecord = new OperationRecord<EvolutionChipResponse>();
    readonly OperationRecord<EvolutionChipInfoResponse> OnEvolutionChipInfoRecord = new OperationRecord<EvolutionChipInfoResponse>();
    readonly OperationRecord<SearchTavoResponse> OnSearchTavoRecord = new OperationRecord<SearchTavoResponse>();
    readonly OperationRecord<FriendRequestResponse> OnFriendRequestRecord = new OperationRecord<FriendRequestResponse>();
    readonly OperationRecord<CancelFriendRequestResponse> OnCancelFriendRequestRecord = new OperationRecord<CancelFriendRequestResponse>();
    readonly OperationRecord<ReleaseFriendResponse> OnReleaseFriendRecord = new OperationRecord<ReleaseFriendResponse>();
    readonly OperationRecord<FriendRequestReplyResponse> OnFriendRequestReplyRecord = new OperationRecord<FriendRequestReplyResponse>();
    readonly OperationRecord<GetFriendRequestListResponse> OnGetFriendRequestListRecord = new OperationRecord<GetFriendRequestListResponse>();
    readonly OperationRecord<GetFriendRequestListForMeResponse> OnGetFriendRequestListForMeRecord = new OperationRecord<GetFriendRequestListForMeResponse>();
    readonly OperationRecord<LogoutResponse> OnLogoutRecord = new OperationRecord<LogoutResponse>();
    readonly OperationRecord<GetMailListResponse> OnGetMailListRecord = new OperationRecord<GetMailListResponse>();
    readonly OperationRecord<SendMailResponse> OnSendMailLinkedRecord = new OperationRecord<SendMailResponse>();
    readonly OperationRecord<SendMailResponse> OnSendMailRecord = new OperationRecord<SendMailResponse>();
    readonly OperationRecord<DeleteMailResponse> OnDeleteMailLinkedRecord = new OperationRecord<DeleteMailResponse>();
    readonly OperationRecord<DeleteMailResponse> OnDeleteMailRecord = new OperationRecord<DeleteMailResponse>();
    readonly OperationRecord<GetMailBodyResponse> OnGetMailBodyLinkedRecord = new OperationRecord<GetMailBodyResponse>();
    readonly OperationRecord<GetMailBodyResponse> OnGetMailBodyRecord = new OperationRecord<GetMailBodyResponse>();
    readonly OperationRecord<GetMailAttachItemResponse> OnGetMailAttachItemRecord = new OperationRecord<GetMailAttachItemResponse>();
    readonly OperationRecord<GetMailAttachItemResponse> OnGetMailAttachItemLinkedRecord = new OperationRecord<GetMailAttachItemResponse>();
    readonly OperationRecord<Response> OnPostSimpleBRecord = new OperationRecord<Response>();
    readonly OperationRecord<SearchMyShopItemResponse> OnSearchMyShopItemRecord = new OperationRecord<SearchMyShopItemResponse>();
    readonly OperationRecord<PurchaseMyShopItemResponse> OnPurchaseMyShopItemRecord = new OperationRecord<PurchaseMyShopItemResponse>();
    readonly OperationRecord<GetUserShopSalesLogResponse> OnGetUserShopSalesLogRecord = new OperationRecord<GetUserShopSalesLogResponse>();
    readonly OperationRecord<ChangeCharaJobResponse> OnChangeCharaJobRecord = new OperationRecord<ChangeCharaJobResponse>();
    readonly OperationRecord<SaleItemResponse> OnSaleItemRecord = new OperationRecord<SaleItemResponse>();
    readonly OperationRecord<SaleItemResponse> OnSaleItemLinkedRecord = new OperationRecord<SaleItemResponse>();
    readonly OperationRecord<UsePremiumSetResponse> OnUsePremiumSetRecord = new OperationRecord<UsePremiumSetResponse>();
    readonly OperationRecord<GetRecycleShopItemListResponse> OnGetRecycleShopItemListRecord = new OperationRecord<GetRecycleShopItemListResponse>();
    readonly OperationRecord<RecycleItemResponse> OnRecycleItemRecord = new OperationRecord<RecycleItemResponse>();
    readonly OperationRecord<RecycleItemResponse> OnRecycleItemLinkedRecord = new OperationRecord<RecycleItemResponse>();
    readonly OperationRecord<EditUserProfileResponse> OnEditUserProfileRecord = new OperationRecord<EditUserProfileResponse>();
    readonly OperationRecord<GetUserProfileResponse> OnGetUserProfileRecord = new OperationRecord<GetUserProfileResponse>();
    readonly OperationRecord<InputItemCodeResponse> OnInputItemCodeRecord = new OperationRecord<InputItemCodeResponse>();
    readonly OperationRecord<ChangeTutorialStatusResponse> OnChangeTutorialStatusRecord = new OperationRecord<ChangeTutorialStatusResponse>();
    readonly OperationRecord<GetChipDictionaryResponse> OnGetChipDictionaryRecord = new OperationRecord<GetChipDictionaryResponse>();
    readonly OperationRecord<GetNewChipMasterNOsResponse> OnGetNewChipMasterNOsRecord = new OperationRecord<GetNewChipMasterNOsResponse>();
    readonly OperationRecord<CheckNewChipInfoResponse> OnCheckNewChipInfoRecord = new OperationRecord<CheckNewChipInfoResponse>();
    readonly OperationRecord<ChangeChipViewStateResponse> OnChangeChipViewStateRecord = new OperationRecord<ChangeChipViewStateResponse>();
    readonly OperationRecord<GetRaidEventInfoResponse> OnGetRaidEventInfoRecord = new OperationRecord<GetRaidEventInfoResponse>();
    readonly OperationRecord<GetAchievementRewardResponse> OnGetAchievementRewardRecord = new OperationRecord<GetAchievementRewardResponse>();
    readonly OperationRecord<GetAchievementRewardResponse> OnGetAchievementRewardLinkedRecord = new OperationRecord<GetAchievementRewardResponse>();
    readonly OperationRecord<GetSnsStateResponse> OnGetSnsStateRecord = new OperationRecord<GetSnsStateResponse>();
    readonly OperationRecord<SnsResponse> OnSnsRecord = new OperationRecord<SnsResponse>();
    readonly OperationRecord<GetBoxGachaCategoryResponse> OnGetBoxGachaCategoryRecord = new OperationRecord<GetBoxGachaCategoryResponse>();
    readonly OperationRecord<GrindItemResponse> OnGrindItemRecord = new OperationRecord<GrindItemResponse>();
    readonly OperationRecord<GrindItemResponse> OnGrindItemLinkedRecord = new OperationRecord<GrindItemResponse>();
    readonly OperationRecord<GetGrindPossibleItemListResponse> OnGetGrindPossibleItemListRecord = new OperationRecord<GetGrindPossibleItemListResponse>();
    readonly OperationRecord<SendPassPhraseResponse> OnSendPassPhraseRecord = new OperationRecord<SendPassPhraseResponse>();
    readonly OperationRecord<GetMobileCharaInfoResponse> OnGetMobileCharaInfoRecord = new OperationRecord<GetMobileCharaInfoResponse>();
    readonly OperationRecord<DoGachaResponse> OnDoGachaRecord = new OperationRecord<DoGachaResponse>();
    readonly OperationRecord<GetMailListResponse> OnGetMailListLinkedRecord = new OperationRecord<GetMailListResponse>();

    public void Login(string account1, string account2, string identityText, int identityNumber, string text1, string text2, int accountMode, Action<CommResult, LoginResponse> callback, bool closeIndicatorFirst, bool quiet)
    {
        QuietIndicator = quiet;
        Action action = null;
        action = () => {
            ClientText1 = text1;
            ClientText2 = text2;
            ShowConnectingIndicator(0, () => SendWith(OnLoginRecord, callback, closeIndicatorFirst, action, () => Login(account1, account2, identityText, identityNumber, text1, text2, accountMode, "0")));
        };
        StartCoroutine(RunRequest(action));
    }

    public void LoginAlt(string account1, string account2, string identityText, int identityNumber, string text1, string text2, int accountMode, Action<CommResult, LoginResponse> callback, bool closeIndicatorFirst)
    {
        Action action = null;
        action = () => {
            ClientText1 = text1;
            ClientText2 = text2;
            ShowConnectingIndicator(0, () => SendWith(OnLoginRecord, callback, closeIndicatorFirst, action, () => LoginAlt(account1, account2, identityText, identityNumber, text1, text2, accountMode)));
        };
        StartCoroutine(RunRequest(action));
    }

    public void RegistPlayerIDName(string playerName, Action<CommResult, RegistPlayerIDNameResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnRegistPlayerIDNameARecord, callback, closeIndicatorFirst, 0, () => RegistPlayerIDName(UserNumber, ClientText1, ClientText2, playerName, SessionText, false));
    }

    public void RegistPlayerIDNameB(uint user, string playerName, Action<CommResult, RegistPlayerIDNameResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnRegistPlayerIDNameARecord, callback, closeIndicatorFirst, 0, () => RegistPlayerIDName(user, ClientText1, ClientText2, playerName, SessionText, false));
    }

    public void GetCharaList(int accountMode, Action<CommResult, GetCharaListResponse> callback, bool closeIndicatorFirst, bool quiet)
    {
        QuietIndicator = quiet;
        Operate(OnGetCharaListRecord, callback, closeIndicatorFirst, 0, () => GetCharaList(UserNumber, ClientText1, ClientText2, SessionText, accountMode));
    }

    public void MainCharaInitSet(uint chara, byte classNumber, Action<CommResult, MainCharaInitSetResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnMainCharaInitSetRecord, callback, closeIndicatorFirst, 0, () => MainCharaInitSet(UserNumber, ClientText1, ClientText2, chara, classNumber, SessionText));
    }

    public void GetCharaInfo(uint chara, Action<CommResult, GetCharaInfoResponse> callback, bool closeIndicatorFirst, bool quiet)
    {
        QuietIndicator = quiet;
        Operate(OnGetCharaInfoRecord, callback, closeIndicatorFirst, 0, () => GetCharaInfo(UserNumber, ClientText1, ClientText2, chara, SessionText));
    }

    public void AddMobileChara(MobileCharaParam chara, Action<CommResult, AddMobileCharaResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnAddMobileCharaRecord, callback, closeIndicatorFirst, 0, () => AddMobileChara(UserNumber, ClientText1, ClientText2, chara, SessionText));
    }

    public void ForwardCharaInfo(uint chara, Action<CommResult, ForwardCharaInfoResponse> callback, bool closeIndicatorFirst, bool quiet)
    {
        QuietIndicator = quiet;
        Operate(OnForwardCharaInfoRecord, callback, closeIndicatorFirst, 0, () => ForwardCharaInfo(UserNumber, ClientText1, ClientText2, chara, SessionText));
    }

    public void GetShipList(Action<CommResult, GetShipListResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnGetShipListRecord, callback, closeIndicatorFirst, 0, () => GetShipList());
    }

    public void GetServiceState(Action<CommResult, GetServiceStateResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnGetServiceStateRecord, callback, closeIndicatorFirst, 0, () => GetServiceState(ClientText1, ClientText2));
    }

    public void QoLogin(string linkedId, string identityText, int identityNumber, string text1, string text2, string extraText, Action<CommResult, QoLoginResponse> callback, bool closeIndicatorFirst, bool quiet)
    {
        QuietIndicator = quiet;
        Action action = null;
        action = () => {
            ClientText1 = text1;
            ClientText2 = text2;
            ShowConnectingIndicator(0, () => SendWith(OnQoLoginRecord, callback, closeIndicatorFirst, action, () => QoLogin(linkedId, identityText, identityNumber, text1, text2, extraText)));
        };
        StartCoroutine(RunRequest(action));
    }

    public void GetQoCharaInfo(uint chara, Action<CommResult, GetQoCharaInfoResponse> callback, bool closeIndicatorFirst, bool quiet)
    {
        QuietIndicator = quiet;
        Operate(OnGetQoCharaInfoRecord, callback, closeIndicatorFirst, 0, () => GetQoCharaInfo(UserNumber, ClientText1, ClientText2, chara, SessionText));
    }

    public void CreateQoID(string identityText, int identityNumber, Action<CommResult, CreateQoIDResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnCreateQoIDRecord, callback, closeIndicatorFirst, 0, () => CreateQoID(identityText, identityNumber, ClientText1, ClientText2));
    }

    public void AddQoChara(MobileCharaParam chara, Action<CommResult, AddQoCharaResponse> callback, bool closeIndicatorFirst, bool quiet)
    {
        QuietIndicator = quiet;
        Operate(OnAddQoCharaRecord, callback, closeIndicatorFirst, 0, () => AddQoChara(UserNumber, ClientText1, ClientText2, chara, SessionText));
    }

    public void ForwardQoData(uint user, uint chara, Action<CommResult, ForwardQoDataResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnForwardQoDataAltRecord, callback, closeIndicatorFirst, 0, () => ForwardQoData(user, ClientText1, ClientText2, SessionText, chara));
    }

    public void ForwardQoDataAlt(Action<CommResult, ForwardQoDataResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnForwardQoDataAltRecord, callback, closeIndicatorFirst, 0, () => ForwardQoDataAlt(ClientText1, ClientText2));
    }

    public void SetPassPhrase(string passPhrase, Action<CommResult, SetPassPhraseResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnSetPassPhraseRecord, callback, closeIndicatorFirst, 0, () => SetPassPhrase(UserNumber, ClientText1, ClientText2, passPhrase, SessionText));
    }

    public void GetPassPhrase(Action<CommResult, GetPassPhraseResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnGetPassPhraseRecord, callback, closeIndicatorFirst, 0, () => GetPassPhrase(UserNumber, ClientText1, ClientText2, SessionText));
    }

    public void AuthenticateOneTimePass(string account1, string account2, string oneTimePass, Action<CommResult, AuthenticateOneTimePassResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnAuthenticateOneTimePassARecord, callback, closeIndicatorFirst, 0, () => AuthenticateOneTimePass(UserNumber, ClientText1, ClientText2, account1, account2, oneTimePass, SessionText, false));
    }

    public void AuthenticateOneTimePassB(uint user, string account1, string account2, string oneTimePass, Action<CommResult, AuthenticateOneTimePassResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnAuthenticateOneTimePassARecord, callback, closeIndicatorFirst, 0, () => AuthenticateOneTimePass(user, ClientText1, ClientText2, account1, account2, oneTimePass, SessionText, false));
    }

    public void SetPushNotificationEnables(string notifyText, int notifyFlags, Action<CommResult, SetPushNotificationEnablesResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnSetPushNotificationEnablesRecord, callback, closeIndicatorFirst, 0, () => SetPushNotificationEnables(ClientText1, ClientText2, notifyText, notifyFlags, SessionText));
    }

    public void GetLobbyInfo(uint chara, Action<CommResult, GetLobbyInfoResponse> callback, bool closeIndicatorFirst, bool quiet)
    {
        QuietIndicator = quiet;
        OperateLinked(chara, OnGetLobbyInfoLinkedRecord, () => GetLobbyInfoLinked(UserNumber, ClientText1, ClientText2, chara, SessionText),
                      OnGetLobbyInfoRecord, () => GetLobbyInfo(UserNumber, ClientText1, ClientText2, chara, SessionText), callback, closeIndicatorFirst);
    }

    public void ChangeEquip(uint chara, long equip1, long equip2, long equip3, long equip4, long equip5, long equip6, Action<CommResult, ChangeEquipResponse> callback, bool closeIndicatorFirst)
    {
        OperateLinked(chara, OnChangeEquipLinkedRecord, () => ChangeEquipLinked(UserNumber, ClientText1, ClientText2, chara, equip1, equip2, equip3, equip4, equip5, equip6, SessionText),
                      OnChangeEquipRecord, () => ChangeEquip(UserNumber, ClientText1, ClientText2, chara, equip1, equip2, equip3, equip4, equip5, equip6, SessionText), callback, closeIndicatorFirst);
    }

    public void ChangeMobilePalette(uint chara, sbyte palette, ulong head1, ulong head2, ulong head3, ulong[] entries, Action<CommResult, ChangeMobilePaletteResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnChangeMobilePaletteRecord, callback, closeIndicatorFirst, 0, () => ChangeMobilePalette(UserNumber, ClientText1, ClientText2, chara, palette, head1, head2, head3, entries, SessionText));
    }

    public void ChangeItemState(uint chara, long serial, uint state1, uint state2, Action<CommResult, ChangeItemStateResponse> callback, bool closeIndicatorFirst)
    {
        OperateLinked(chara, OnChangeItemStateLinkedRecord, () => ChangeItemStateLinked(UserNumber, ClientText1, ClientText2, chara, serial, state1, state2, SessionText),
                      OnChangeItemStateRecord, () => ChangeItemState(UserNumber, ClientText1, ClientText2, chara, serial, state1, state2, SessionText), callback, closeIndicatorFirst);
    }

    public void GetFriendGuestList(uint chara, Action<CommResult, GetFriendGuestListResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnGetFriendGuestListRecord, callback, closeIndicatorFirst, 0, () => GetFriendGuestList(UserNumber, ClientText1, ClientText2, chara, SessionText));
    }

    public void GetFriendSummaryList(uint chara, Action<CommResult, GetFriendSummaryListResponse> callback, bool closeIndicatorFirst, bool quiet)
    {
        QuietIndicator = quiet;
        Operate(OnGetFriendSummaryListRecord, callback, closeIndicatorFirst, 0, () => GetFriendSummaryList(UserNumber, ClientText1, ClientText2, chara, SessionText));
    }

    public void GetFriendInfo(uint chara, uint otherUser, byte listKind, Action<CommResult, GetFriendInfoResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnGetFriendInfoRecord, callback, closeIndicatorFirst, 0, () => GetFriendInfo(UserNumber, ClientText1, ClientText2, chara, otherUser, listKind, SessionText));
    }

    public void GetPopInfo(uint chara, Action<CommResult, GetPopInfoResponse> callback, bool closeIndicatorFirst)
    {
        OperateLinked(chara, OnGetPopInfoLinkedRecord, () => GetPopInfoLinked(UserNumber, ClientText1, ClientText2, chara, SessionText),
                      OnGetPopInfoRecord, () => GetPopInfo(UserNumber, ClientText1, ClientText2, chara, SessionText), callback, closeIndicatorFirst);
    }

    public void GetSupportUserInfo(uint chara, uint supportUser, int classNumber, Action<CommResult, GetSupportUserInfoResponse> callback, bool closeIndicatorFirst, bool quiet)
    {
        Action action = null;
        action = () => {
            QuietIndicator = quiet;
            ShowConnectingIndicator(0, () => SendWith(OnGetSupportUserInfoRecord, callback, closeIndicatorFirst, action, () => GetSupportUserInfo(UserNumber, ClientText1, ClientText2, chara, supportUser, classNumber, SessionText)));
        };
        StartCoroutine(RunRequest(action));
    }

    public void GetQuestList(uint chara, int selector1, int quest, int selector2, Action<CommResult, GetQuestListResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnGetQuestListRecord, callback, closeIndicatorFirst, 0, () => GetQuestList(UserNumber, ClientText1, ClientText2, chara, selector1, quest, selector2, SessionText));
    }

    public void ReceiveQuestOrder(uint chara, uint quest, uint? supportUser, Action<CommResult, ReceiveQuestOrderResponse> callback, bool closeIndicatorFirst, bool quiet)
    {
        Action action = null;
        action = () => {
            QuietIndicator = quiet;
            ShowConnectingIndicator(0, () => {
                bool linked = IsLinkedCharacter(chara);
                if (linked)
                    SendWith(OnReceiveQuestOrderLinkedRecord, callback, closeIndicatorFirst, action, () => ReceiveQuestOrderLinked(UserNumber, ClientText1, ClientText2, chara, quest, supportUser, SessionText));
                else
                    SendWith(OnReceiveQuestOrderRecord, callback, closeIndicatorFirst, action, () => ReceiveQuestOrder(UserNumber, ClientText1, ClientText2, chara, quest, supportUser, SessionText));
            });
        };
        StartCoroutine(RunRequest(action));
    }

    public void CancelQuestOrder(uint chara, int[] orders, Action<CommResult, CancelQuestOrderResponse> callback, bool closeIndicatorFirst, bool quiet)
    {
        QuietIndicator = quiet;
        Operate(OnCancelQuestOrderRecord, callback, closeIndicatorFirst, 0, () => CancelQuestOrder(UserNumber, ClientText1, ClientText2, chara, orders, SessionText));
    }

    public void QuestResult(uint chara, uint resultNumber, int[] orders, Action<CommResult, QuestResultResponse> callback, bool closeIndicatorFirst)
    {
        OperateLinked(chara, OnQuestResultLinkedRecord, () => QuestResultLinked(UserNumber, ClientText1, ClientText2, chara, resultNumber, orders, SessionText),
                      OnQuestResultRecord, () => QuestResult(UserNumber, ClientText1, ClientText2, chara, resultNumber, orders, SessionText), callback, closeIndicatorFirst);
    }

    public void UrgentQuestResult(uint chara, int value1, int value2, Action<CommResult, UrgentQuestResultResponse> callback, bool closeIndicatorFirst)
    {
        OperateLinked(chara, OnUrgentQuestResultLinkedRecord, () => UrgentQuestResultLinked(UserNumber, ClientText1, ClientText2, chara, value1, value2, SessionText),
                      OnUrgentQuestResultRecord, () => UrgentQuestResult(UserNumber, ClientText1, ClientText2, chara, value1, value2, SessionText), callback, closeIndicatorFirst);
    }

    public void ReliefRequest(uint chara, int quest, int[] reliefs, Action<CommResult, ReliefRequestResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnReliefRequestRecord, callback, closeIndicatorFirst, 0, () => ReliefRequest(UserNumber, ClientText1, ClientText2, chara, quest, reliefs, SessionText));
    }

    public void ReceiveUrgentQuestOrder(uint chara, uint quest, int? player, int value, DateTime time, Action<CommResult, ReceiveUrgentQuestOrderResponse> callback, bool closeIndicatorFirst, bool quiet)
    {
        Action action = null;
        action = () => {
            QuietIndicator = quiet;
            ShowConnectingIndicator(0, () => {
                bool linked = IsLinkedCharacter(chara);
                if (linked)
                    SendWith(OnReceiveUrgentQuestOrderLinkedRecord, callback, closeIndicatorFirst, action, () => ReceiveUrgentQuestOrderLinked(UserNumber, ClientText1, ClientText2, chara, quest, player, value, time, SessionText));
                else
                    SendWith(OnReceiveUrgentQuestOrderRecord, callback, closeIndicatorFirst, action, () => ReceiveUrgentQuestOrder(UserNumber, ClientText1, ClientText2, chara, quest, player, value, time, SessionText));
            });
        };
        StartCoroutine(RunRequest(action));
    }

    public void CancelUrgentQuestOrder(uint chara, Action<CommResult, CancelUrgentQuestOrderResponse> callback, bool closeIndicatorFirst, bool quiet)
    {
        QuietIndicator = quiet;
        Operate(OnCancelUrgentQuestOrderRecord, callback, closeIndicatorFirst, 0, () => CancelUrgentQuestOrder(UserNumber, ClientText1, ClientText2, chara, SessionText));
    }

    public void ReleaseUrgentQuestArea(uint chara, Action<CommResult, ReleaseUrgentQuestAreaResponse> callback, bool closeIndicatorFirst, bool quiet)
    {
        QuietIndicator = quiet;
        Operate(OnReleaseUrgentQuestAreaRecord, callback, closeIndicatorFirst, 0, () => ReleaseUrgentQuestArea(UserNumber, ClientText1, ClientText2, chara, SessionText));
    }

    public void GetGachaCategory(uint chara, Action<CommResult, GetGachaCategoryResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnGetGachaCategoryRecord, callback, closeIndicatorFirst, 0, () => GetGachaCategory(UserNumber, chara, ClientText1, ClientText2, SessionText));
    }

    public void DoGachaLinked(uint chara, int g1, int g2, int g3, int g4, int g5, int g6, Action<CommResult, DoGachaResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnDoGachaLinkedRecord, callback, closeIndicatorFirst, 0, () => DoGachaLinked(UserNumber, chara, g1, g2, g3, g4, g5, g6, ClientText1, ClientText2, SessionText));
    }

    public void DoBoxGacha(uint chara, int x1, int x2, int x3, Action<CommResult, DoBoxGachaResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnDoBoxGachaRecord, callback, closeIndicatorFirst, 0, () => DoBoxGacha(UserNumber, chara, x1, x2, x3, ClientText1, ClientText2, SessionText));
    }

    public void AddCharaMag(uint chara, Action<CommResult, AddCharaMagResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnAddCharaMagRecord, callback, closeIndicatorFirst, 0, () => AddCharaMag(UserNumber, ClientText1, ClientText2, chara, SessionText));
    }

    public void ChangeMag(uint chara, long mag, Action<CommResult, ChangeMagResponse> callback, bool closeIndicatorFirst)
    {
        Action action = null;
        action = () => {
            bool linked = IsLinkedCharacter(chara);
            ShowConnectingIndicator(0, () => {
                if (linked)
                    SendWith(OnChangeMagLinkedRecord, callback, closeIndicatorFirst, action, () => ChangeMagLinked(UserNumber, ClientText1, ClientText2, chara, mag, SessionText));
                else
                    SendWith(OnChangeMagRecord, callback, closeIndicatorFirst, action, () => ChangeMag(UserNumber, ClientText1, ClientText2, chara, mag, SessionText));
            });
        };
        StartCoroutine(RunRequest(action));
    }

    public void GiveFoodCharaMag(uint chara, long mag, long item, Action<CommResult, GiveFoodCharaMagResponse> callback, bool closeIndicatorFirst)
    {
        Action action = null;
        action = () => {
            bool linked = IsLinkedCharacter(chara);
            ShowConnectingIndicator(0, () => {
                if (linked)
                    SendWith(OnGiveFoodCharaMagLinkedRecord, callback, closeIndicatorFirst, action, () => GiveFoodCharaMagLinked(UserNumber, ClientText1, ClientText2, chara, mag, item, SessionText));
                else
                    SendWith(OnGiveFoodCharaMagRecord, callback, closeIndicatorFirst, action, () => GiveFoodCharaMag(UserNumber, ClientText1, ClientText2, chara, mag, item, SessionText));
            });
        };
        StartCoroutine(RunRequest(action));
    }

    public void GiveMagDevice(uint chara, long mag, long item, Action<CommResult, GiveMagDeviceResponse> callback, bool closeIndicatorFirst)
    {
        Action action = null;
        action = () => {
            bool linked = IsLinkedCharacter(chara);
            ShowConnectingIndicator(0, () => {
                if (linked)
                    SendWith(OnGiveMagDeviceLinkedRecord, callback, closeIndicatorFirst, action, () => GiveMagDeviceLinked(UserNumber, ClientText1, ClientText2, chara, mag, item, SessionText));
                else
                    SendWith(OnGiveMagDeviceRecord, callback, closeIndicatorFirst, action, () => GiveMagDevice(UserNumber, ClientText1, ClientText2, chara, mag, item, SessionText));
            });
        };
        StartCoroutine(RunRequest(action));
    }

    public void GetExtremePass(uint chara, Action<CommResult, GetExtremePassResponse> callback, bool closeIndicatorFirst)
    {
        Action action = null;
        action = () => {
            if (!IsLinkedCharacter(chara))
            {
                callback(MakeRefusedResult(), null);
                return;
            }
            ShowConnectingIndicator(0, () => SendWith(OnGetExtremePassRecord, callback, closeIndicatorFirst, action, () => GetExtremePass(UserNumber, ClientText1, ClientText2, chara, SessionText)));
        };
        StartCoroutine(RunRequest(action));
    }

    public void GetMainLoginBonus(uint chara, Action<CommResult, GetMainLoginBonusResponse> callback, bool closeIndicatorFirst)
    {
        Action action = null;
        action = () => {
            if (!IsLinkedCharacter(chara))
            {
                callback(MakeRefusedResult(), null);
                return;
            }
            ShowConnectingIndicator(0, () => SendWith(OnGetMainLoginBonusRecord, callback, closeIndicatorFirst, action, () => GetMainLoginBonus(UserNumber, ClientText1, ClientText2, chara, SessionText)));
        };
        StartCoroutine(RunRequest(action));
    }

    public void GrindChip(uint chara, ulong chip, ulong m1, ulong m2, ulong m3, ulong m4, ulong m5, Action<CommResult, GrindChipResponse> callback, bool closeIndicatorFirst)
    {
        OperateLinked(chara, OnGrindChipLinkedRecord, () => GrindChipLinked(UserNumber, ClientText1, ClientText2, chara, chip, m1, m2, m3, m4, m5, SessionText),
                      OnGrindChipRecord, () => GrindChip(UserNumber, ClientText1, ClientText2, chara, chip, m1, m2, m3, m4, m5, SessionText), callback, closeIndicatorFirst);
    }

    public void EvolutionChip(uint chara, ulong chip, ulong m1, ulong m2, ulong m3, ulong m4, ulong m5, Action<CommResult, EvolutionChipResponse> callback, bool closeIndicatorFirst)
    {
        OperateLinked(chara, OnEvolutionChipRecord, () => EvolutionChipLinked(UserNumber, ClientText1, ClientText2, chara, chip, m1, m2, m3, m4, m5, SessionText),
                      OnEvolutionChipRecord, () => EvolutionChip(UserNumber, ClientText1, ClientText2, chara, chip, m1, m2, m3, m4, m5, SessionText), callback, closeIndicatorFirst);
    }

    public void EvolutionChipInfo(uint chara, ulong chip, Action<CommResult, EvolutionChipInfoResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnEvolutionChipInfoRecord, callback, closeIndicatorFirst, 0, () => EvolutionChipInfo(UserNumber, ClientText1, ClientText2, chara, chip, SessionText));
    }

    public void SearchTavo(uint chara, uint number, string text, Action<CommResult, SearchTavoResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnSearchTavoRecord, callback, closeIndicatorFirst, 0, () => SearchTavo(UserNumber, chara, ClientText1, ClientText2, number, text, SessionText));
    }

    public void FriendRequest(uint chara, uint other, string text, Action<CommResult, FriendRequestResponse> callback, bool closeIndicatorFirst, bool quiet)
    {
        QuietIndicator = quiet;
        Operate(OnFriendRequestRecord, callback, closeIndicatorFirst, 0, () => FriendRequest(UserNumber, ClientText1, ClientText2, chara, other, text, SessionText));
    }

    public void CancelFriendRequest(uint chara, uint other, Action<CommResult, CancelFriendRequestResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnCancelFriendRequestRecord, callback, closeIndicatorFirst, 0, () => CancelFriendRequest(UserNumber, ClientText1, ClientText2, chara, other, SessionText));
    }

    public void ReleaseFriend(uint chara, uint friend, Action<CommResult, ReleaseFriendResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnReleaseFriendRecord, callback, closeIndicatorFirst, 0, () => ReleaseFriend(UserNumber, ClientText1, ClientText2, chara, friend, SessionText));
    }

    public void FriendRequestReply(uint chara, uint other, uint answer, Action<CommResult, FriendRequestReplyResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnFriendRequestReplyRecord, callback, closeIndicatorFirst, 0, () => FriendRequestReply(UserNumber, ClientText1, ClientText2, chara, other, answer, SessionText));
    }

    public void GetFriendRequestList(uint chara, Action<CommResult, GetFriendRequestListResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnGetFriendRequestListRecord, callback, closeIndicatorFirst, 0, () => GetFriendRequestList(UserNumber, ClientText1, ClientText2, chara, SessionText));
    }

    public void GetFriendRequestListForMe(uint chara, Action<CommResult, GetFriendRequestListForMeResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnGetFriendRequestListForMeRecord, callback, closeIndicatorFirst, 0, () => GetFriendRequestListForMe(UserNumber, ClientText1, ClientText2, chara, SessionText));
    }

    public void Logout(uint chara, Action<CommResult, LogoutResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnLogoutRecord, callback, closeIndicatorFirst, 0, () => Logout(UserNumber, chara, ClientText1, ClientText2, SessionText));
    }

    public void GetMailList(uint chara, int selector, Action<CommResult, GetMailListResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnGetMailListRecord, callback, closeIndicatorFirst, 0, () => GetMailList(UserNumber, ClientText1, ClientText2, chara, SessionText, selector));
    }

    public void SendMailLinked(uint chara, bool flag, uint number, string mailText1, string mailText2, long item, Action<CommResult, SendMailResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnSendMailLinkedRecord, callback, closeIndicatorFirst, 0, () => SendMailLinked(UserNumber, ClientText1, ClientText2, chara, flag, number, mailText1, mailText2, item, SessionText));
    }

    public void SendMail(uint chara, bool flag, uint number, string mailText1, string mailText2, long item, Action<CommResult, SendMailResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnSendMailRecord, callback, closeIndicatorFirst, 0, () => SendMail(UserNumber, ClientText1, ClientText2, chara, flag, number, mailText1, mailText2, item, SessionText));
    }

    public void DeleteMailLinked(uint chara, bool[] flags, uint[] codes, long[] mails, Action<CommResult, DeleteMailResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnDeleteMailLinkedRecord, callback, closeIndicatorFirst, 0, () => DeleteMailLinked(UserNumber, ClientText1, ClientText2, chara, flags, codes, mails, SessionText));
    }

    public void DeleteMail(uint chara, bool[] flags, uint[] codes, long[] mails, Action<CommResult, DeleteMailResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnDeleteMailRecord, callback, closeIndicatorFirst, 0, () => DeleteMail(UserNumber, ClientText1, ClientText2, chara, flags, codes, mails, SessionText));
    }

    public void GetMailBodyLinked(uint chara, bool flag, uint code, long[] mails, long[] mails2, Action<CommResult, GetMailBodyResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnGetMailBodyLinkedRecord, callback, closeIndicatorFirst, 0, () => GetMailBodyLinked(UserNumber, ClientText1, ClientText2, chara, flag, code, mails, mails2, SessionText));
    }

    public void GetMailBody(uint chara, bool flag, uint code, long[] mails, long[] mails2, Action<CommResult, GetMailBodyResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnGetMailBodyRecord, callback, closeIndicatorFirst, 0, () => GetMailBody(UserNumber, ClientText1, ClientText2, chara, flag, code, mails, mails2, SessionText));
    }

    public void GetMailAttachItem(uint chara, bool flag, long mail, long number2, int kind, Action<CommResult, GetMailAttachItemResponse> callback, bool closeIndicatorFirst)
    {
        OperateLinked(chara, OnGetMailAttachItemLinkedRecord, () => GetMailAttachItemLinked(UserNumber, ClientText1, ClientText2, chara, flag, mail, number2, kind, SessionText),
                      OnGetMailAttachItemRecord, () => GetMailAttachItem(UserNumber, ClientText1, ClientText2, chara, flag, mail, number2, kind, SessionText), callback, closeIndicatorFirst);
    }

    public void PostSimpleB(uint chara, Action<CommResult, Response> callback, bool closeIndicatorFirst)
    {
        Operate(OnPostSimpleBRecord, callback, closeIndicatorFirst, 0, () => PostSimpleB(UserNumber, ClientText1, ClientText2, chara, SessionText));
    }

    public void SearchMyShopItem(uint chara, SearchMyShopItemParam conditions, uint count, Action<CommResult, SearchMyShopItemResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnSearchMyShopItemRecord, callback, closeIndicatorFirst, 0, () => SearchMyShopItem(UserNumber, ClientText1, ClientText2, chara, conditions, count, SessionText));
    }

    public void PurchaseMyShopItem(uint chara, PurchaseMyShopItemParam listing, Action<CommResult, PurchaseMyShopItemResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnPurchaseMyShopItemRecord, callback, closeIndicatorFirst, 0, () => PurchaseMyShopItem(UserNumber, ClientText1, ClientText2, chara, listing, SessionText));
    }

    public void GetUserShopSalesLog(uint chara, Action<CommResult, GetUserShopSalesLogResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnGetUserShopSalesLogRecord, callback, closeIndicatorFirst, 0, () => GetUserShopSalesLog(UserNumber, ClientText1, ClientText2, chara, SessionText));
    }

    public void ChangeCharaJob(uint chara, byte classNumber, Action<CommResult, ChangeCharaJobResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnChangeCharaJobRecord, callback, closeIndicatorFirst, 0, () => ChangeCharaJob(UserNumber, chara, classNumber, ClientText1, ClientText2, SessionText));
    }

    public void SaleItem(uint chara, long[] items, uint[] numbers, Action<CommResult, SaleItemResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnSaleItemRecord, callback, closeIndicatorFirst, 0, () => SaleItem(UserNumber, chara, items, numbers, ClientText1, ClientText2, SessionText));
    }

    public void SaleItemB(uint chara, long[] items, uint[] numbers, Action<CommResult, SaleItemResponse> callback, bool closeIndicatorFirst)
    {
        OperateLinked(chara, OnSaleItemLinkedRecord, () => SaleItemLinked(UserNumber, chara, items, numbers, ClientText1, ClientText2, SessionText),
                      OnSaleItemRecord, () => SaleItem(UserNumber, chara, items, numbers, ClientText1, ClientText2, SessionText), callback, closeIndicatorFirst);
    }

    public void UsePremiumSet(uint chara, long premiumSet, Action<CommResult, UsePremiumSetResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnUsePremiumSetRecord, callback, closeIndicatorFirst, 0, () => UsePremiumSet(UserNumber, chara, premiumSet, ClientText1, ClientText2, SessionText));
    }

    public void GetRecycleShopItemList(uint chara, Action<CommResult, GetRecycleShopItemListResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnGetRecycleShopItemListRecord, callback, closeIndicatorFirst, 0, () => GetRecycleShopItemList(UserNumber, chara, ClientText1, ClientText2, SessionText));
    }

    public void RecycleItem(uint chara, int value, long[] items, int[] numbers, Action<CommResult, RecycleItemResponse> callback, bool closeIndicatorFirst)
    {
        OperateLinked(chara, OnRecycleItemLinkedRecord, () => RecycleItemLinked(UserNumber, chara, ClientText1, ClientText2, SessionText, value, items, numbers),
                      OnRecycleItemRecord, () => RecycleItem(UserNumber, chara, ClientText1, ClientText2, SessionText, value, items, numbers), callback, closeIndicatorFirst);
    }

    public void EditUserProfile(uint chara, string profileText1, string profileText2, byte value, Action<CommResult, EditUserProfileResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnEditUserProfileRecord, callback, closeIndicatorFirst, 0, () => EditUserProfile(UserNumber, chara, profileText1, profileText2, value, ClientText1, ClientText2, SessionText));
    }

    public void GetUserProfile(uint chara, uint selector, Action<CommResult, GetUserProfileResponse> callback, bool closeIndicatorFirst, bool quiet)
    {
        Action action = null;
        action = () => {
            QuietIndicator = quiet;
            ShowConnectingIndicator(0, () => SendWith(OnGetUserProfileRecord, callback, closeIndicatorFirst, action, () => GetUserProfile(UserNumber, chara, selector, ClientText1, ClientText2, SessionText)));
        };
        StartCoroutine(RunRequest(action));
    }

    public void InputItemCode(uint chara, string code, Action<CommResult, InputItemCodeResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnInputItemCodeRecord, callback, closeIndicatorFirst, 0, () => InputItemCode(UserNumber, chara, ClientText1, ClientText2, SessionText, code));
    }

    public void ChangeTutorialStatus(uint chara, string[] statuses, Action<CommResult, ChangeTutorialStatusResponse> callback, bool closeIndicatorFirst, bool quiet)
    {
        QuietIndicator = quiet;
        Operate(OnChangeTutorialStatusRecord, callback, closeIndicatorFirst, 0, () => ChangeTutorialStatus(UserNumber, chara, ClientText1, ClientText2, SessionText, statuses));
    }

    public void GetChipDictionary(uint chara, Action<CommResult, GetChipDictionaryResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnGetChipDictionaryRecord, callback, closeIndicatorFirst, 0, () => GetChipDictionary(UserNumber, chara, ClientText1, ClientText2, SessionText));
    }

    public void GetNewChipMasterNOs(uint chara, Action<CommResult, GetNewChipMasterNOsResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnGetNewChipMasterNOsRecord, callback, closeIndicatorFirst, 0, () => GetNewChipMasterNOs(UserNumber, chara, ClientText1, ClientText2, SessionText));
    }

    public void CheckNewChipInfo(uint chara, Action<CommResult, CheckNewChipInfoResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnCheckNewChipInfoRecord, callback, closeIndicatorFirst, 0, () => CheckNewChipInfo(UserNumber, chara, ClientText1, ClientText2, SessionText));
    }

    public void ChangeChipViewState(uint chara, long[] chips, Action<CommResult, ChangeChipViewStateResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnChangeChipViewStateRecord, callback, closeIndicatorFirst, 0, () => ChangeChipViewState(UserNumber, chara, ClientText1, ClientText2, SessionText, chips));
    }

    public void GetRaidEventInfo(uint chara, int selector, Action<CommResult, GetRaidEventInfoResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnGetRaidEventInfoRecord, callback, closeIndicatorFirst, 0, () => GetRaidEventInfo(UserNumber, chara, ClientText1, ClientText2, SessionText, selector));
    }

    public void GetAchievementReward(uint chara, int[] numbers1, int[] numbers2, DateTime[] times1, DateTime[] times2, Action<CommResult, GetAchievementRewardResponse> callback, bool closeIndicatorFirst)
    {
        OperateLinked(chara, OnGetAchievementRewardLinkedRecord, () => GetAchievementRewardLinked(UserNumber, chara, ClientText1, ClientText2, SessionText, numbers1, numbers2, times1, times2),
                      OnGetAchievementRewardRecord, () => GetAchievementReward(UserNumber, chara, ClientText1, ClientText2, SessionText, numbers1, numbers2, times1, times2), callback, closeIndicatorFirst);
    }

    public void GetSnsState(Action<CommResult, GetSnsStateResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnGetSnsStateRecord, callback, closeIndicatorFirst, 0, () => GetSnsState(UserNumber, ClientText1, ClientText2, SessionText));
    }

    public void Sns(uint chara, string sns1, string sns2, string sns3, string sns4, Action<CommResult, SnsResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnSnsRecord, callback, closeIndicatorFirst, 0, () => Sns(UserNumber, chara, ClientText1, ClientText2, SessionText, sns1, sns2, sns3, sns4));
    }

    public void GetBoxGachaCategory(uint chara, Action<CommResult, GetBoxGachaCategoryResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnGetBoxGachaCategoryRecord, callback, closeIndicatorFirst, 0, () => GetBoxGachaCategory(UserNumber, chara, ClientText1, ClientText2, SessionText));
    }

    public void GetGrindPossibleItemList(uint chara, Action<CommResult, GetGrindPossibleItemListResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnGetGrindPossibleItemListRecord, callback, closeIndicatorFirst, 0, () => GetGrindPossibleItemList(UserNumber, ClientText1, ClientText2, chara, SessionText));
    }

    public void SendPassPhrase(int identityNumber, string account1, string account2, int accountMode, Action<CommResult, SendPassPhraseResponse> callback, bool closeIndicatorFirst)
    {
        Operate(OnSendPassPhraseRecord, callback, closeIndicatorFirst, 0, () => SendPassPhrase(identityNumber, account1, account2, accountMode, UserNumber, ClientText1, ClientText2, SessionText));
    }

    // ---- result callbacks ----

    public override void OnRegistPlayerIDNameA(CommResult result, RegistPlayerIDNameResponse response)
    {
        HandleResult(result, response, CallOf(OnRegistPlayerIDNameARecord), false, true, true);
    }

    public override void OnRegistPlayerIDNameB(CommResult result, RegistPlayerIDNameResponse response)
    {
        HandleResult(result, response, CallOf(OnRegistPlayerIDNameARecord), false, true, true);
    }

    public override void OnMainCharaInitSet(CommResult result, MainCharaInitSetResponse response)
    {
        HandleResult(result, response, CallOf(OnMainCharaInitSetRecord), false, true, true);
    }

    public override void OnGetCharaInfo(CommResult result, GetCharaInfoResponse response)
    {
        HandleResult(result, response, CallOf(OnGetCharaInfoRecord), false, true, true);
    }

    public override void OnAddMobileChara(CommResult result, AddMobileCharaResponse response)
    {
        HandleResult(result, response, CallOf(OnAddMobileCharaRecord), false, true, true);
    }

    public override void OnForwardCharaInfo(CommResult result, ForwardCharaInfoResponse response)
    {
        HandleResult(result, response, CallOf(OnForwardCharaInfoRecord), false, true, true);
    }

    public override void OnGetShipList(CommResult result, GetShipListResponse response)
    {
        HandleResult(result, response, CallOf(OnGetShipListRecord), false, true, true);
    }

    public override void OnDeviceDiscerment(CommResult result, DeviceDiscermentResponse response)
    {
        HandleResult(result, response, CallOf(OnDeviceDiscermentRecord), false, true, true);
    }

    public override void OnGetQoCharaInfo(CommResult result, GetQoCharaInfoResponse response)
    {
        HandleResult(result, response, CallOf(OnGetQoCharaInfoRecord), false, true, true);
    }

    public override void OnCreateQoID(CommResult result, CreateQoIDResponse response)
    {
        HandleResult(result, response, CallOf(OnCreateQoIDRecord), false, true, true);
    }

    public override void OnAddQoChara(CommResult result, AddQoCharaResponse response)
    {
        HandleResult(result, response, CallOf(OnAddQoCharaRecord), false, true, true);
    }

    public override void OnForwardQoDataAlt(CommResult result, ForwardQoDataResponse response)
    {
        HandleResult(result, response, CallOf(OnForwardQoDataAltRecord), false, false, true);
    }

    public override void OnSetPassPhrase(CommResult result, SetPassPhraseResponse response)
    {
        HandleResult(result, response, CallOf(OnSetPassPhraseRecord), false, true, true);
    }

    public override void OnGetPassPhrase(CommResult result, GetPassPhraseResponse response)
    {
        HandleResult(result, response, CallOf(OnGetPassPhraseRecord), false, true, true);
    }

    public override void OnAuthenticateOneTimePassA(CommResult result, AuthenticateOneTimePassResponse response)
    {
        HandleResult(result, response, CallOf(OnAuthenticateOneTimePassARecord), false, true, true);
    }

    public override void OnAuthenticateOneTimePassB(CommResult result, AuthenticateOneTimePassResponse response)
    {
        HandleResult(result, response, CallOf(OnAuthenticateOneTimePassARecord), false, true, true);
    }

    public override void OnChangeDevice(CommResult result, ChangeDeviceResponse response)
    {
        HandleResult(result, response, CallOf(OnChangeDeviceRecord), false, true, true);
    }

    public override void OnSetPushNotificationEnables(CommResult result, SetPushNotificationEnablesResponse response)
    {
        HandleResult(result, response, CallOf(OnSetPushNotificationEnablesRecord), false, true, true);
    }

    public override void OnGetLobbyInfo(CommResult result, GetLobbyInfoResponse response)
    {
        HandleResult(result, response, CallOf(OnGetLobbyInfoRecord), false, true, true);
    }

    public override void OnGetLobbyInfoLinked(CommResult result, GetLobbyInfoResponse response)
    {
        HandleResult(result, response, CallOf(OnGetLobbyInfoLinkedRecord), false, true, true);
    }

    public override void OnChangeEquip(CommResult result, ChangeEquipResponse response)
    {
        HandleResult(result, response, CallOf(OnChangeEquipRecord), false, true, true);
    }

    public override void OnChangeEquipLinked(CommResult result, ChangeEquipResponse response)
    {
        HandleResult(result, response, CallOf(OnChangeEquipLinkedRecord), false, true, true);
    }

    public override void OnChangeMobilePalette(CommResult result, ChangeMobilePaletteResponse response)
    {
        HandleResult(result, response, CallOf(OnChangeMobilePaletteRecord), false, true, true);
    }

    public override void OnChangeItemState(CommResult result, ChangeItemStateResponse response)
    {
        HandleResult(result, response, CallOf(OnChangeItemStateRecord), false, true, true);
    }

    public override void OnChangeItemStateLinked(CommResult result, ChangeItemStateResponse response)
    {
        HandleResult(result, response, CallOf(OnChangeItemStateLinkedRecord), false, true, true);
    }

    public override void OnGetFriendGuestList(CommResult result, GetFriendGuestListResponse response)
    {
        HandleResult(result, response, CallOf(OnGetFriendGuestListRecord), false, true, true);
    }

    public override void OnGetFriendSummaryList(CommResult result, GetFriendSummaryListResponse response)
    {
        HandleResult(result, response, CallOf(OnGetFriendSummaryListRecord), false, true, true);
    }

    public override void OnGetFriendInfo(CommResult result, GetFriendInfoResponse response)
    {
        HandleResult(result, response, CallOf(OnGetFriendInfoRecord), false, true, true);
    }

    public override void OnGetPopInfo(CommResult result, GetPopInfoResponse response)
    {
        HandleResult(result, response, CallOf(OnGetPopInfoRecord), false, true, true);
    }

    public override void OnGetPopInfoLinked(CommResult result, GetPopInfoResponse response)
    {
        HandleResult(result, response, CallOf(OnGetPopInfoLinkedRecord), false, true, true);
    }

    public override void OnGetSupportUserInfo(CommResult result, GetSupportUserInfoResponse response)
    {
        HandleResult(result, response, CallOf(OnGetSupportUserInfoRecord), false, true, true);
    }

    public override void OnGetQuestList(CommResult result, GetQuestListResponse response)
    {
        HandleResult(result, response, CallOf(OnGetQuestListRecord), false, true, true);
    }

    public override void OnReceiveQuestOrder(CommResult result, ReceiveQuestOrderResponse response)
    {
        HandleResult(result, response, CallOf(OnReceiveQuestOrderRecord), false, true, true);
    }

    public override void OnReceiveQuestOrderLinked(CommResult result, ReceiveQuestOrderResponse response)
    {
        HandleResult(result, response, CallOf(OnReceiveQuestOrderLinkedRecord), false, true, true);
    }

    public override void OnCancelQuestOrder(CommResult result, CancelQuestOrderResponse response)
    {
        HandleResult(result, response, CallOf(OnCancelQuestOrderRecord), false, true, true);
    }

    public override void OnQuestResult(CommResult result, QuestResultResponse response)
    {
        HandleResult(result, response, CallOf(OnQuestResultRecord), false, true, false);
    }

    public override void OnQuestResultLinked(CommResult result, QuestResultResponse response)
    {
        HandleResult(result, response, CallOf(OnQuestResultLinkedRecord), false, true, false);
    }

    public override void OnUrgentQuestResult(CommResult result, UrgentQuestResultResponse response)
    {
        HandleResult(result, response, CallOf(OnUrgentQuestResultRecord), false, true, false);
    }

    public override void OnUrgentQuestResultLinked(CommResult result, UrgentQuestResultResponse response)
    {
        HandleResult(result, response, CallOf(OnUrgentQuestResultLinkedRecord), false, true, false);
    }

    public override void OnReliefRequest(CommResult result, ReliefRequestResponse response)
    {
        HandleResult(result, response, CallOf(OnReliefRequestRecord), false, true, true);
    }

    public override void OnReceiveUrgentQuestOrder(CommResult result, ReceiveUrgentQuestOrderResponse response)
    {
        HandleResult(result, response, CallOf(OnReceiveUrgentQuestOrderRecord), false, true, true);
    }

    public override void OnReceiveUrgentQuestOrderLinked(CommResult result, ReceiveUrgentQuestOrderResponse response)
    {
        HandleResult(result, response, CallOf(OnReceiveUrgentQuestOrderLinkedRecord), false, true, true);
    }

    public override void OnCancelUrgentQuestOrder(CommResult result, CancelUrgentQuestOrderResponse response)
    {
        HandleResult(result, response, CallOf(OnCancelUrgentQuestOrderRecord), false, true, true);
    }

    public override void OnReleaseUrgentQuestArea(CommResult result, ReleaseUrgentQuestAreaResponse response)
    {
        HandleResult(result, response, CallOf(OnReleaseUrgentQuestAreaRecord), false, true, true);
    }

    public override void OnGetGachaCategory(CommResult result, GetGachaCategoryResponse response)
    {
        HandleResult(result, response, CallOf(OnGetGachaCategoryRecord), false, true, true);
    }

    public override void OnDoGachaLinked(CommResult result, DoGachaResponse response)
    {
        HandleResult(result, response, CallOf(OnDoGachaLinkedRecord), false, true, true);
    }

    public override void OnDoBoxGacha(CommResult result, DoBoxGachaResponse response)
    {
        HandleResult(result, response, CallOf(OnDoBoxGachaRecord), false, true, true);
    }

    public override void OnAddCharaMag(CommResult result, AddCharaMagResponse response)
    {
        HandleResult(result, response, CallOf(OnAddCharaMagRecord), false, true, true);
    }

    public override void OnChangeMag(CommResult result, ChangeMagResponse response)
    {
        HandleResult(result, response, CallOf(OnChangeMagRecord), false, true, true);
    }

    public override void OnChangeMagLinked(CommResult result, ChangeMagResponse response)
    {
        HandleResult(result, response, CallOf(OnChangeMagLinkedRecord), false, true, true);
    }

    public override void OnGiveFoodCharaMag(CommResult result, GiveFoodCharaMagResponse response)
    {
        HandleResult(result, response, CallOf(OnGiveFoodCharaMagRecord), false, true, true);
    }

    public override void OnGiveFoodCharaMagLinked(CommResult result, GiveFoodCharaMagResponse response)
    {
        HandleResult(result, response, CallOf(OnGiveFoodCharaMagLinkedRecord), false, true, true);
    }

    public override void OnGiveMagDevice(CommResult result, GiveMagDeviceResponse response)
    {
        HandleResult(result, response, CallOf(OnGiveMagDeviceRecord), false, true, true);
    }

    public override void OnGiveMagDeviceLinked(CommResult result, GiveMagDeviceResponse response)
    {
        HandleResult(result, response, CallOf(OnGiveMagDeviceLinkedRecord), false, true, true);
    }

    public override void OnGetExtremePass(CommResult result, GetExtremePassResponse response)
    {
        HandleResult(result, response, CallOf(OnGetExtremePassRecord), false, true, true);
    }

    public override void OnGetMainLoginBonus(CommResult result, GetMainLoginBonusResponse response)
    {
        HandleResult(result, response, CallOf(OnGetMainLoginBonusRecord), false, true, true);
    }

    public override void OnGrindChip(CommResult result, GrindChipResponse response)
    {
        HandleResult(result, response, CallOf(OnGrindChipRecord), false, true, true);
    }

    public override void OnGrindChipLinked(CommResult result, GrindChipResponse response)
    {
        HandleResult(result, response, CallOf(OnGrindChipLinkedRecord), false, true, true);
    }

    public override void OnEvolutionChip(CommResult result, EvolutionChipResponse response)
    {
        HandleResult(result, response, CallOf(OnEvolutionChipRecord), false, true, true);
    }

    public override void OnEvolutionChipInfo(CommResult result, EvolutionChipInfoResponse response)
    {
        HandleResult(result, response, CallOf(OnEvolutionChipInfoRecord), false, true, true);
    }

    public override void OnSearchTavo(CommResult result, SearchTavoResponse response)
    {
        HandleResult(result, response, CallOf(OnSearchTavoRecord), false, true, true);
    }

    public override void OnFriendRequest(CommResult result, FriendRequestResponse response)
    {
        HandleResult(result, response, CallOf(OnFriendRequestRecord), false, true, true);
    }

    public override void OnCancelFriendRequest(CommResult result, CancelFriendRequestResponse response)
    {
        HandleResult(result, response, CallOf(OnCancelFriendRequestRecord), false, true, true);
    }

    public override void OnReleaseFriend(CommResult result, ReleaseFriendResponse response)
    {
        HandleResult(result, response, CallOf(OnReleaseFriendRecord), false, true, true);
    }

    public override void OnFriendRequestReply(CommResult result, FriendRequestReplyResponse response)
    {
        HandleResult(result, response, CallOf(OnFriendRequestReplyRecord), false, true, true);
    }

    public override void OnGetFriendRequestList(CommResult result, GetFriendRequestListResponse response)
    {
        HandleResult(result, response, CallOf(OnGetFriendRequestListRecord), false, true, true);
    }

    public override void OnGetFriendRequestListForMe(CommResult result, GetFriendRequestListForMeResponse response)
    {
        HandleResult(result, response, CallOf(OnGetFriendRequestListForMeRecord), false, true, true);
    }

    public override void OnGetMailList(CommResult result, GetMailListResponse response)
    {
        HandleResult(result, response, CallOf(OnGetMailListRecord), false, true, true);
    }

    public override void OnSendMailLinked(CommResult result, SendMailResponse response)
    {
        HandleResult(result, response, CallOf(OnSendMailLinkedRecord), false, true, true);
    }

    public override void OnSendMail(CommResult result, SendMailResponse response)
    {
        HandleResult(result, response, CallOf(OnSendMailRecord), false, true, true);
    }

    public override void OnDeleteMailLinked(CommResult result, DeleteMailResponse response)
    {
        HandleResult(result, response, CallOf(OnDeleteMailLinkedRecord), false, true, true);
    }

    public override void OnDeleteMail(CommResult result, DeleteMailResponse response)
    {
        HandleResult(result, response, CallOf(OnDeleteMailRecord), false, true, true);
    }

    public override void OnGetMailBodyLinked(CommResult result, GetMailBodyResponse response)
    {
        HandleResult(result, response, CallOf(OnGetMailBodyLinkedRecord), false, true, true);
    }

    public override void OnGetMailBody(CommResult result, GetMailBodyResponse response)
    {
        HandleResult(result, response, CallOf(OnGetMailBodyRecord), false, true, true);
    }

    public override void OnGetMailAttachItem(CommResult result, GetMailAttachItemResponse response)
    {
        HandleResult(result, response, CallOf(OnGetMailAttachItemRecord), false, true, true);
    }

    public override void OnGetMailAttachItemLinked(CommResult result, GetMailAttachItemResponse response)
    {
        HandleResult(result, response, CallOf(OnGetMailAttachItemLinkedRecord), false, true, true);
    }

    public override void OnPostSimpleB(CommResult result, Response response)
    {
        HandleResult(result, response, CallOf(OnPostSimpleBRecord), false, true, true);
    }

    public override void OnSearchMyShopItem(CommResult result, SearchMyShopItemResponse response)
    {
        HandleResult(result, response, CallOf(OnSearchMyShopItemRecord), false, true, true);
    }

    public override void OnPurchaseMyShopItem(CommResult result, PurchaseMyShopItemResponse response)
    {
        HandleResult(result, response, CallOf(OnPurchaseMyShopItemRecord), false, true, true);
    }

    public override void OnGetUserShopSalesLog(CommResult result, GetUserShopSalesLogResponse response)
    {
        HandleResult(result, response, CallOf(OnGetUserShopSalesLogRecord), false, true, true);
    }

    public override void OnChangeCharaJob(CommResult result, ChangeCharaJobResponse response)
    {
        HandleResult(result, response, CallOf(OnChangeCharaJobRecord), false, true, true);
    }

    public override void OnSaleItem(CommResult result, SaleItemResponse response)
    {
        HandleResult(result, response, CallOf(OnSaleItemRecord), false, true, true);
    }

    public override void OnSaleItemLinked(CommResult result, SaleItemResponse response)
    {
        HandleResult(result, response, CallOf(OnSaleItemLinkedRecord), false, true, true);
    }

    public override void OnUsePremiumSet(CommResult result, UsePremiumSetResponse response)
    {
        HandleResult(result, response, CallOf(OnUsePremiumSetRecord), false, true, true);
    }

    public override void OnGetRecycleShopItemList(CommResult result, GetRecycleShopItemListResponse response)
    {
        HandleResult(result, response, CallOf(OnGetRecycleShopItemListRecord), false, true, true);
    }

    public override void OnRecycleItem(CommResult result, RecycleItemResponse response)
    {
        HandleResult(result, response, CallOf(OnRecycleItemRecord), false, true, true);
    }

    public override void OnRecycleItemLinked(CommResult result, RecycleItemResponse response)
    {
        HandleResult(result, response, CallOf(OnRecycleItemLinkedRecord), false, true, true);
    }

    public override void OnEditUserProfile(CommResult result, EditUserProfileResponse response)
    {
        HandleResult(result, response, CallOf(OnEditUserProfileRecord), false, true, true);
    }

    public override void OnGetUserProfile(CommResult result, GetUserProfileResponse response)
    {
        HandleResult(result, response, CallOf(OnGetUserProfileRecord), false, true, true);
    }

    public override void OnInputItemCode(CommResult result, InputItemCodeResponse response)
    {
        HandleResult(result, response, CallOf(OnInputItemCodeRecord), false, true, true);
    }

    public override void OnChangeTutorialStatus(CommResult result, ChangeTutorialStatusResponse response)
    {
        HandleResult(result, response, CallOf(OnChangeTutorialStatusRecord), false, true, true);
    }

    public override void OnGetChipDictionary(CommResult result, GetChipDictionaryResponse response)
    {
        HandleResult(result, response, CallOf(OnGetChipDictionaryRecord), false, true, true);
    }

    public override void OnGetNewChipMasterNOs(CommResult result, GetNewChipMasterNOsResponse response)
    {
        HandleResult(result, response, CallOf(OnGetNewChipMasterNOsRecord), false, true, true);
    }

    public override void OnCheckNewChipInfo(CommResult result, CheckNewChipInfoResponse response)
    {
        HandleResult(result, response, CallOf(OnCheckNewChipInfoRecord), false, true, true);
    }

    public override void OnChangeChipViewState(CommResult result, ChangeChipViewStateResponse response)
    {
        HandleResult(result, response, CallOf(OnChangeChipViewStateRecord), false, true, true);
    }

    public override void OnGetRaidEventInfo(CommResult result, GetRaidEventInfoResponse response)
    {
        HandleResult(result, response, CallOf(OnGetRaidEventInfoRecord), false, true, true);
    }

    public override void OnGetAchievementReward(CommResult result, GetAchievementRewardResponse response)
    {
        HandleResult(result, response, CallOf(OnGetAchievementRewardRecord), false, true, true);
    }

    public override void OnGetAchievementRewardLinked(CommResult result, GetAchievementRewardResponse response)
    {
        HandleResult(result, response, CallOf(OnGetAchievementRewardLinkedRecord), false, true, true);
    }

    public override void OnGetSnsState(CommResult result, GetSnsStateResponse response)
    {
        HandleResult(result, response, CallOf(OnGetSnsStateRecord), false, true, true);
    }

    public override void OnSns(CommResult result, SnsResponse response)
    {
        HandleResult(result, response, CallOf(OnSnsRecord), false, true, true);
    }

    public override void OnGetBoxGachaCategory(CommResult result, GetBoxGachaCategoryResponse response)
    {
        HandleResult(result, response, CallOf(OnGetBoxGachaCategoryRecord), false, true, true);
    }

    public override void OnGrindItem(CommResult result, GrindItemResponse response)
    {
        HandleResult(result, response, CallOf(OnGrindItemRecord), false, true, true);
    }

    public override void OnGrindItemLinked(CommResult result, GrindItemResponse response)
    {
        HandleResult(result, response, CallOf(OnGrindItemLinkedRecord), false, true, true);
    }

    public override void OnGetGrindPossibleItemList(CommResult result, GetGrindPossibleItemListResponse response)
    {
        HandleResult(result, response, CallOf(OnGetGrindPossibleItemListRecord), false, true, true);
    }

    public override void OnSendPassPhrase(CommResult result, SendPassPhraseResponse response)
    {
        HandleResult(result, response, CallOf(OnSendPassPhraseRecord), false, true, true);
    }

    public override void OnGetMobileCharaInfo(CommResult result, GetMobileCharaInfoResponse response)
    {
        HandleResult(result, response, CallOf(OnGetMobileCharaInfoRecord), false, true, true);
    }

    public override void OnDoGacha(CommResult result, DoGachaResponse response)
    {
        HandleResult(result, response, CallOf(OnDoGachaRecord), false, true, true);
    }

    public override void OnGetMailListLinked(CommResult result, GetMailListResponse response)
    {
        HandleResult(result, response, CallOf(OnGetMailListLinkedRecord), false, true, true);
    }
}
