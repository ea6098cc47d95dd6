using System;
using Krel.Common.O.Response;
using VexilEngine;
using K = RequestKeys;
using R = RequestRoutes;

// The character-bound operations: quests, lobby, companions, friends, lotteries, chips, mail, shops, items and
// the profile and social posts. A Linked twin builds the same form as its plain operation (on game server A).
public partial class CommManager
{
    // ---- quests ----

    public virtual Coroutine GetQuestList(uint user, string text1, string text2, uint chara, int selector1,
                                          int quest, int selector2, string session)
    {
        return Run<GetQuestListResponse>(R.GetQuestListBase, R.GetQuestListPath, OnGetQuestList, f => {
            f.Common(user, text1, text2);
            f.Num(K.Character, chara);
            if (selector1 != 0 && quest != 0)
            {
                f.Num(K.ListSelector1, selector1);
                f.Num(K.QuestNumber, quest);
            }
            if (selector2 != 0)
                f.Num(K.ListSelector2, selector2);
            f.Text(K.Session, session);
        });
    }
    public virtual void OnGetQuestList(CommResult result, GetQuestListResponse response) { }

    public virtual Coroutine ReceiveQuestOrderLinked(uint user, string text1, string text2, uint chara, uint quest,
                                                     uint? supportUser, string session)
    {
        return Run<ReceiveQuestOrderResponse>(R.ReceiveQuestOrderLinkedBase, R.ReceiveQuestOrderLinkedPath,
                                              OnReceiveQuestOrderLinked,
                                              QuestOrderFields(user, text1, text2, chara, quest, supportUser, session));
    }
    public virtual void OnReceiveQuestOrderLinked(CommResult result, ReceiveQuestOrderResponse response) { }

    public virtual Coroutine ReceiveQuestOrder(uint user, string text1, string text2, uint chara, uint quest,
                                               uint? supportUser, string session)
    {
        return Run<ReceiveQuestOrderResponse>(R.ReceiveQuestOrderBase, R.ReceiveQuestOrderPath, OnReceiveQuestOrder,
                                              QuestOrderFields(user, text1, text2, chara, quest, supportUser, session));
    }
    public virtual void OnReceiveQuestOrder(CommResult result, ReceiveQuestOrderResponse response) { }

    static Action<WWWForm> QuestOrderFields(uint user, string text1, string text2, uint chara, uint quest,
                                            uint? supportUser, string session)
    {
        return f => {
            f.Common(user, text1, text2);
            f.Num(K.Character, chara);
            f.Num(K.QuestNumber, quest);
            if (supportUser.HasValue)
                f.Num(K.SupportUser, supportUser.Value);
            f.Text(K.Session, session);
        };
    }

    public virtual Coroutine CancelQuestOrder(uint user, string text1, string text2, uint chara, int[] orders,
                                              string session)
    {
        return Run<CancelQuestOrderResponse>(R.CancelQuestOrderBase, R.CancelQuestOrderPath, OnCancelQuestOrder, f => {
            f.Common(user, text1, text2);
            f.Num(K.Character, chara);
            if (orders != null)
                f.List(K.QuestOrderList, orders);
            f.Text(K.Session, session);
        });
    }
    public virtual void OnCancelQuestOrder(CommResult result, CancelQuestOrderResponse response) { }

    public virtual Coroutine QuestResultLinked(uint user, string text1, string text2, uint chara, uint resultNumber,
                                               int[] orders, string session)
    {
        return Run<QuestResultResponse>(R.QuestResultLinkedBase, R.QuestResultLinkedPath, OnQuestResultLinked,
                                        QuestResultFields(user, text1, text2, chara, resultNumber, orders, session));
    }
    public virtual void OnQuestResultLinked(CommResult result, QuestResultResponse response) { }

    public virtual Coroutine QuestResult(uint user, string text1, string text2, uint chara, uint resultNumber,
                                         int[] orders, string session)
    {
        return Run<QuestResultResponse>(R.QuestResultBase, R.QuestResultPath, OnQuestResult,
                                        QuestResultFields(user, text1, text2, chara, resultNumber, orders, session));
    }
    public virtual void OnQuestResult(CommResult result, QuestResultResponse response) { }

    static Action<WWWForm> QuestResultFields(uint user, string text1, string text2, uint chara, uint resultNumber,
                                             int[] orders, string session)
    {
        return f => {
            f.Common(user, text1, text2);
            f.Num(K.Character, chara);
            f.Num(K.ResultNumber, resultNumber);
            if (orders != null)
                f.List(K.QuestOrderList, orders);
            f.Text(K.Session, session);
        };
    }

    public virtual Coroutine UrgentQuestResultLinked(uint user, string text1, string text2, uint chara, int value1,
                                                     int value2, string session)
    {
        return Run<UrgentQuestResultResponse>(R.UrgentQuestResultLinkedBase, R.UrgentQuestResultLinkedPath,
                                              OnUrgentQuestResultLinked,
                                              UrgentResultFields(user, text1, text2, chara, value1, value2, session));
    }
    public virtual void OnUrgentQuestResultLinked(CommResult result, UrgentQuestResultResponse response) { }

    public virtual Coroutine UrgentQuestResult(uint user, string text1, string text2, uint chara, int value1,
                                               int value2, string session)
    {
        return Run<UrgentQuestResultResponse>(R.UrgentQuestResultBase, R.UrgentQuestResultPath, OnUrgentQuestResult,
                                              UrgentResultFields(user, text1, text2, chara, value1, value2, session));
    }
    public virtual void OnUrgentQuestResult(CommResult result, UrgentQuestResultResponse response) { }

    static Action<WWWForm> UrgentResultFields(uint user, string text1, string text2, uint chara, int value1, int value2,
                                              string session)
    {
        return f => {
            f.Common(user, text1, text2);
            f.Num(K.Character, chara);
            f.Num(K.UrgentValue1, value1);
            f.Num(K.UrgentValue2, value2);
            f.Text(K.Session, session);
        };
    }

    public virtual Coroutine ReliefRequest(uint user, string text1, string text2, uint chara, int quest, int[] reliefs,
                                           string session)
    {
        return Run<ReliefRequestResponse>(R.ReliefRequestBase, R.ReliefRequestPath, OnReliefRequest, f => {
            f.Common(user, text1, text2);
            f.Num(K.Character, chara);
            f.Text(K.Session, session);
            f.Num(K.QuestNumber, quest);
            if (reliefs != null)
                f.List(K.ReliefList, reliefs);
        });
    }
    public virtual void OnReliefRequest(CommResult result, ReliefRequestResponse response) { }

    public virtual Coroutine ReceiveUrgentQuestOrderLinked(uint user, string text1, string text2, uint chara,
                                                           uint quest, int? player, int value, DateTime time,
                                                           string session)
    {
        return Run<ReceiveUrgentQuestOrderResponse>(
            R.ReceiveUrgentQuestOrderLinkedBase, R.ReceiveUrgentQuestOrderLinkedPath, OnReceiveUrgentQuestOrderLinked,
            UrgentOrderFields(user, text1, text2, chara, quest, player, value, time, session));
    }
    public virtual void OnReceiveUrgentQuestOrderLinked(CommResult result, ReceiveUrgentQuestOrderResponse response) { }

    public virtual Coroutine ReceiveUrgentQuestOrder(uint user, string text1, string text2, uint chara, uint quest,
                                                     int? player, int value, DateTime time, string session)
    {
        return Run<ReceiveUrgentQuestOrderResponse>(
            R.ReceiveUrgentQuestOrderBase, R.ReceiveUrgentQuestOrderPath, OnReceiveUrgentQuestOrder,
            UrgentOrderFields(user, text1, text2, chara, quest, player, value, time, session));
    }
    public virtual void OnReceiveUrgentQuestOrder(CommResult result, ReceiveUrgentQuestOrderResponse response) { }

    static Action<WWWForm> UrgentOrderFields(uint user, string text1, string text2, uint chara, uint quest,
                                             int? player, int value, DateTime time, string session)
    {
        return f => {
            f.Common(user, text1, text2);
            f.Num(K.Character, chara);
            f.Num(K.QuestNumber, quest);
            if (player.HasValue)
                f.Num(K.SupportUser, player.Value);
            f.Num(K.UrgentOrderValue, value);
            f.Time(K.UrgentOrderTime, time);
            f.Text(K.Session, session);
        };
    }

    public virtual Coroutine CancelUrgentQuestOrder(uint user, string text1, string text2, uint chara, string session)
    {
        return Run<CancelUrgentQuestOrderResponse>(R.CancelUrgentQuestOrderBase, R.CancelUrgentQuestOrderPath,
                                                   OnCancelUrgentQuestOrder, CharaFields(user, text1, text2, chara, session));
    }
    public virtual void OnCancelUrgentQuestOrder(CommResult result, CancelUrgentQuestOrderResponse response) { }

    public virtual Coroutine ReleaseUrgentQuestArea(uint user, string text1, string text2, uint chara, string session)
    {
        return Run<ReleaseUrgentQuestAreaResponse>(R.ReleaseUrgentQuestAreaBase, R.ReleaseUrgentQuestAreaPath,
                                                   OnReleaseUrgentQuestArea, CharaFields(user, text1, text2, chara, session));
    }
    public virtual void OnReleaseUrgentQuestArea(CommResult result, ReleaseUrgentQuestAreaResponse response) { }

    public virtual Coroutine Logout(uint user, uint chara, string text1, string text2, string session)
    {
        return Run<LogoutResponse>(R.LogoutBase, R.LogoutPath, OnLogout, f => {
            f.Common(user, text1, text2);
            f.Text(K.Session, session);
            f.Num(K.Character, chara);
        });
    }
    public virtual void OnLogout(CommResult result, LogoutResponse response) { }

    // ---- lobby, equipment and item state ----

    public virtual Coroutine GetLobbyInfoLinked(uint user, string text1, string text2, uint chara, string session)
    {
        return Run<GetLobbyInfoResponse>(R.GetLobbyInfoLinkedBase, R.GetLobbyInfoLinkedPath, OnGetLobbyInfoLinked,
                                         CharaFields(user, text1, text2, chara, session));
    }
    public virtual void OnGetLobbyInfoLinked(CommResult result, GetLobbyInfoResponse response) { }

    public virtual Coroutine GetLobbyInfo(uint user, string text1, string text2, uint chara, string session)
    {
        return Run<GetLobbyInfoResponse>(R.GetLobbyInfoBase, R.GetLobbyInfoPath, OnGetLobbyInfo,
                                         CharaFields(user, text1, text2, chara, session));
    }
    public virtual void OnGetLobbyInfo(CommResult result, GetLobbyInfoResponse response) { }

    public virtual Coroutine ChangeEquipLinked(uint user, string text1, string text2, uint chara, long equip1,
                                               long equip2, long equip3, long equip4, long equip5, long equip6,
                                               string session)
    {
        return Run<ChangeEquipResponse>(R.ChangeEquipLinkedBase, R.ChangeEquipLinkedPath, OnChangeEquipLinked,
            EquipFields(user, text1, text2, chara, new[] { equip1, equip2, equip3, equip4, equip5, equip6 }, session));
    }
    public virtual void OnChangeEquipLinked(CommResult result, ChangeEquipResponse response) { }

    public virtual Coroutine ChangeEquip(uint user, string text1, string text2, uint chara, long equip1, long equip2,
                                         long equip3, long equip4, long equip5, long equip6, string session)
    {
        return Run<ChangeEquipResponse>(R.ChangeEquipBase, R.ChangeEquipPath, OnChangeEquip,
            EquipFields(user, text1, text2, chara, new[] { equip1, equip2, equip3, equip4, equip5, equip6 }, session));
    }
    public virtual void OnChangeEquip(CommResult result, ChangeEquipResponse response) { }

    static Action<WWWForm> EquipFields(uint user, string text1, string text2, uint chara, long[] equip, string session)
    {
        return f => {
            f.Common(user, text1, text2);
            f.Num(K.Character, chara);
            for (int i = 0; i < equip.Length; ++i)
                f.Num(FormFields.SeriesKey(K.EquipmentPrefix, i + 1), equip[i]);
            f.Text(K.Session, session);
        };
    }

    public virtual Coroutine ChangeItemState(uint user, string text1, string text2, uint chara, long serial,
                                             uint state1, uint state2, string session)
    {
        return Run<ChangeItemStateResponse>(R.ChangeItemStateBase, R.ChangeItemStatePath, OnChangeItemState,
                                            ItemStateFields(user, text1, text2, chara, serial, state1, state2, session));
    }
    public virtual void OnChangeItemState(CommResult result, ChangeItemStateResponse response) { }

    public virtual Coroutine ChangeItemStateLinked(uint user, string text1, string text2, uint chara, long serial,
                                                   uint state1, uint state2, string session)
    {
        return Run<ChangeItemStateResponse>(R.ChangeItemStateLinkedBase, R.ChangeItemStateLinkedPath,
                                            OnChangeItemStateLinked,
                                            ItemStateFields(user, text1, text2, chara, serial, state1, state2, session));
    }
    public virtual void OnChangeItemStateLinked(CommResult result, ChangeItemStateResponse response) { }

    static Action<WWWForm> ItemStateFields(uint user, string text1, string text2, uint chara, long serial, uint state1,
                                           uint state2, string session)
    {
        return f => {
            f.Common(user, text1, text2);
            f.Num(K.Character, chara);
            f.Num(K.ItemSerial, serial);
            f.Num(K.ItemState1, state1);
            f.Num(K.ItemState2, state2);
            f.Text(K.Session, session);
        };
    }

    public virtual Coroutine GetPopInfoLinked(uint user, string text1, string text2, uint chara, string session)
    {
        return Run<GetPopInfoResponse>(R.GetPopInfoLinkedBase, R.GetPopInfoLinkedPath, OnGetPopInfoLinked,
                                       CharaFields(user, text1, text2, chara, session));
    }
    public virtual void OnGetPopInfoLinked(CommResult result, GetPopInfoResponse response) { }

    public virtual Coroutine GetPopInfo(uint user, string text1, string text2, uint chara, string session)
    {
        return Run<GetPopInfoResponse>(R.GetPopInfoBase, R.GetPopInfoPath, OnGetPopInfo,
                                       CharaFields(user, text1, text2, chara, session));
    }
    public virtual void OnGetPopInfo(CommResult result, GetPopInfoResponse response) { }

    // ---- companion ----

    public virtual Coroutine AddCharaMag(uint user, string text1, string text2, uint chara, string session)
    {
        return Run<AddCharaMagResponse>(R.AddCharaMagBase, R.AddCharaMagPath, OnAddCharaMag,
                                        CharaFields(user, text1, text2, chara, session));
    }
    public virtual void OnAddCharaMag(CommResult result, AddCharaMagResponse response) { }

    public virtual Coroutine ChangeMag(uint user, string text1, string text2, uint chara, long mag, string session)
    {
        return Run<ChangeMagResponse>(R.ChangeMagBase, R.ChangeMagPath, OnChangeMag,
                                      MagFields(user, text1, text2, chara, mag, null, session));
    }
    public virtual void OnChangeMag(CommResult result, ChangeMagResponse response) { }

    public virtual Coroutine ChangeMagLinked(uint user, string text1, string text2, uint chara, long mag, string session)
    {
        return Run<ChangeMagResponse>(R.ChangeMagLinkedBase, R.ChangeMagLinkedPath, OnChangeMagLinked,
                                      MagFields(user, text1, text2, chara, mag, null, session));
    }
    public virtual void OnChangeMagLinked(CommResult result, ChangeMagResponse response) { }

    public virtual Coroutine GiveFoodCharaMag(uint user, string text1, string text2, uint chara, long mag, long item,
                                              string session)
    {
        return Run<GiveFoodCharaMagResponse>(R.GiveFoodCharaMagBase, R.GiveFoodCharaMagPath, OnGiveFoodCharaMag,
                                             MagFields(user, text1, text2, chara, mag, item, session));
    }
    public virtual void OnGiveFoodCharaMag(CommResult result, GiveFoodCharaMagResponse response) { }

    public virtual Coroutine GiveFoodCharaMagLinked(uint user, string text1, string text2, uint chara, long mag,
                                                    long item, string session)
    {
        return Run<GiveFoodCharaMagResponse>(R.GiveFoodCharaMagLinkedBase, R.GiveFoodCharaMagLinkedPath,
                                             OnGiveFoodCharaMagLinked, MagFields(user, text1, text2, chara, mag, item, session));
    }
    public virtual void OnGiveFoodCharaMagLinked(CommResult result, GiveFoodCharaMagResponse response) { }

    public virtual Coroutine GiveMagDevice(uint user, string text1, string text2, uint chara, long mag, long item,
                                           string session)
    {
        return Run<GiveMagDeviceResponse>(R.GiveMagDeviceBase, R.GiveMagDevicePath, OnGiveMagDevice,
                                          MagFields(user, text1, text2, chara, mag, item, session));
    }
    public virtual void OnGiveMagDevice(CommResult result, GiveMagDeviceResponse response) { }

    public virtual Coroutine GiveMagDeviceLinked(uint user, string text1, string text2, uint chara, long mag, long item,
                                                 string session)
    {
        return Run<GiveMagDeviceResponse>(R.GiveMagDeviceLinkedBase, R.GiveMagDeviceLinkedPath, OnGiveMagDeviceLinked,
                                          MagFields(user, text1, text2, chara, mag, item, session));
    }
    public virtual void OnGiveMagDeviceLinked(CommResult result, GiveMagDeviceResponse response) { }

    static Action<WWWForm> MagFields(uint user, string text1, string text2, uint chara, long mag, long? item,
                                     string session)
    {
        return f => {
            f.Common(user, text1, text2);
            f.Num(K.Character, chara);
            f.Num(K.ItemSerial, mag);
            if (item.HasValue)
                f.Num(K.GivenItemSerial, item.Value);
            f.Text(K.Session, session);
        };
    }

    public virtual Coroutine GetExtremePass(uint user, string text1, string text2, uint chara, string session)
    {
        return Run<GetExtremePassResponse>(R.GetExtremePassBase, R.GetExtremePassPath, OnGetExtremePass,
                                           CharaFields(user, text1, text2, chara, session));
    }
    public virtual void OnGetExtremePass(CommResult result, GetExtremePassResponse response) { }

    public virtual Coroutine GetMainLoginBonus(uint user, string text1, string text2, uint chara, string session)
    {
        return Run<GetMainLoginBonusResponse>(R.GetMainLoginBonusBase, R.GetMainLoginBonusPath, OnGetMainLoginBonus,
                                              CharaFields(user, text1, text2, chara, session));
    }
    public virtual void OnGetMainLoginBonus(CommResult result, GetMainLoginBonusResponse response) { }

    // Fields: U, T1, T2, C, then 19 palette values (the signed 8-bit one, then three groups of a head value and
    // five array entries), then S. An array of fewer than fifteen entries refuses the request.
    public virtual Coroutine ChangeMobilePalette(uint user, string text1, string text2, uint chara, sbyte palette,
                                                 ulong head1, ulong head2, ulong head3, ulong[] entries, string session)
    {
        if (entries == null || entries.Length < 15)
            return Run<ChangeMobilePaletteResponse>(R.ChangeMobilePaletteBase, R.ChangeMobilePalettePath,
                                                    OnChangeMobilePalette, Refuse("entries"));
        var values = new ulong[18];
        ulong[] heads = { head1, head2, head3 };
        for (int group = 0; group < 3; ++group)
        {
            values[group * 6] = heads[group];
            for (int i = 0; i < 5; ++i)
                values[group * 6 + 1 + i] = entries[group * 5 + i];
        }
        return Run<ChangeMobilePaletteResponse>(R.ChangeMobilePaletteBase, R.ChangeMobilePalettePath,
                                                OnChangeMobilePalette, f => {
            f.Common(user, text1, text2);
            f.Num(K.Character, chara);
            f.Num(K.PaletteValue, (int)palette);
            for (int i = 0; i < values.Length; ++i)
                f.Num(FormFields.SeriesKey(K.PaletteEntryPrefix, i + 1), values[i]);
            f.Text(K.Session, session);
        });
    }
    public virtual void OnChangeMobilePalette(CommResult result, ChangeMobilePaletteResponse response) { }

    // ---- friends and support users ----

    public virtual Coroutine GetFriendGuestList(uint user, string text1, string text2, uint chara, string session)
    {
        return Run<GetFriendGuestListResponse>(R.GetFriendGuestListBase, R.GetFriendGuestListPath, OnGetFriendGuestList,
                                               CharaFields(user, text1, text2, chara, session));
    }
    public virtual void OnGetFriendGuestList(CommResult result, GetFriendGuestListResponse response) { }

    public virtual Coroutine GetFriendSummaryList(uint user, string text1, string text2, uint chara, string session)
    {
        return Run<GetFriendSummaryListResponse>(R.GetFriendSummaryListBase, R.GetFriendSummaryListPath,
                                                 OnGetFriendSummaryList, CharaFields(user, text1, text2, chara, session));
    }
    public virtual void OnGetFriendSummaryList(CommResult result, GetFriendSummaryListResponse response) { }

    public virtual Coroutine GetFriendInfo(uint user, string text1, string text2, uint chara, uint otherUser,
                                           byte listKind, string session)
    {
        return Run<GetFriendInfoResponse>(R.GetFriendInfoBase, R.GetFriendInfoPath, OnGetFriendInfo, f => {
            f.Common(user, text1, text2);
            f.Num(K.Character, chara);
            f.Num(K.OtherUser, otherUser);
            f.Num(K.ListKind, (uint)listKind);
            f.Text(K.Session, session);
        });
    }
    public virtual void OnGetFriendInfo(CommResult result, GetFriendInfoResponse response) { }

    public virtual Coroutine GetSupportUserInfo(uint user, string text1, string text2, uint chara, uint supportUser,
                                                int classNumber, string session)
    {
        return Run<GetSupportUserInfoResponse>(R.GetSupportUserInfoBase, R.GetSupportUserInfoPath, OnGetSupportUserInfo,
                                               f => {
            f.Common(user, text1, text2);
            f.Num(K.Character, chara);
            f.Num(K.SupportUser, supportUser);
            f.Num(K.ClassNumber, classNumber);
            f.Text(K.Session, session);
        });
    }
    public virtual void OnGetSupportUserInfo(CommResult result, GetSupportUserInfoResponse response) { }

    // ---- lotteries ----

    public virtual Coroutine GetGachaCategory(uint user, uint chara, string text1, string text2, string session)
    {
        return Run<GetGachaCategoryResponse>(R.GetGachaCategoryBase, R.GetGachaCategoryPath, OnGetGachaCategory,
                                             CharaFields(user, text1, text2, chara, session));
    }
    public virtual void OnGetGachaCategory(CommResult result, GetGachaCategoryResponse response) { }

    public virtual Coroutine DoGacha(uint user, uint chara, int g1, int g2, int g3, int g4, string text1, string text2,
                                     string session)
    {
        return Run<DoGachaResponse>(R.DoGachaBase, R.DoGachaPath, OnDoGacha, f => {
            f.SessionFirst(text1, text2, session, user, chara);
            GachaFields(f, g1, g2, g3, g4);
        });
    }
    public virtual void OnDoGacha(CommResult result, DoGachaResponse response) { }

    public virtual Coroutine DoGachaLinked(uint user, uint chara, int g1, int g2, int g3, int g4, int g5, int g6,
                                           string text1, string text2, string session)
    {
        return Run<DoGachaResponse>(R.DoGachaLinkedBase, R.DoGachaLinkedPath, OnDoGachaLinked, f => {
            f.SessionFirst(text1, text2, session, user, chara);
            GachaFields(f, g1, g2, g3, g4);
            f.Num(K.GachaG5, g5);
            f.Num(K.BoxGachaX3, g6);
        });
    }
    public virtual void OnDoGachaLinked(CommResult result, DoGachaResponse response) { }

    static void GachaFields(WWWForm f, int g1, int g2, int g3, int g4)
    {
        f.Num(FormFields.SeriesKey(K.GachaPrefix, 1), g1);
        f.Num(FormFields.SeriesKey(K.GachaPrefix, 2), g2);
        f.Num(FormFields.SeriesKey(K.GachaPrefix, 3), g3);
        f.Num(FormFields.SeriesKey(K.GachaPrefix, 4), g4);
    }

    public virtual Coroutine DoBoxGacha(uint user, uint chara, int x1, int x2, int x3, string text1, string text2,
                                        string session)
    {
        return Run<DoBoxGachaResponse>(R.DoBoxGachaBase, R.DoBoxGachaPath, OnDoBoxGacha, f => {
            f.SessionFirst(text1, text2, session, user, chara);
            f.Num(K.BoxGachaX1, x1);
            f.Num(K.BoxGachaX2, x2);
            f.Num(K.BoxGachaX3, x3);
        });
    }
    public virtual void OnDoBoxGacha(CommResult result, DoBoxGachaResponse response) { }

    // ---- chips and item grinding ----

    public virtual Coroutine GrindChipLinked(uint user, string text1, string text2, uint chara, ulong chip, ulong m1,
                                             ulong m2, ulong m3, ulong m4, ulong m5, string session)
    {
        return Run<GrindChipResponse>(R.GrindChipLinkedBase, R.GrindChipLinkedPath, OnGrindChipLinked,
            ChipFields(user, text1, text2, chara, K.GrindBaseChip, chip, new[] { m1, m2, m3, m4, m5 }, session));
    }
    public virtual void OnGrindChipLinked(CommResult result, GrindChipResponse response) { }

    public virtual Coroutine GrindChip(uint user, string text1, string text2, uint chara, ulong chip, ulong m1,
                                       ulong m2, ulong m3, ulong m4, ulong m5, string session)
    {
        return Run<GrindChipResponse>(R.GrindChipBase, R.GrindChipPath, OnGrindChip,
            ChipFields(user, text1, text2, chara, K.GrindBaseChip, chip, new[] { m1, m2, m3, m4, m5 }, session));
    }
    public virtual void OnGrindChip(CommResult result, GrindChipResponse response) { }

    // Both evolution forms deliver to OnEvolutionChip.
    public virtual Coroutine EvolutionChipLinked(uint user, string text1, string text2, uint chara, ulong chip,
                                                 ulong m1, ulong m2, ulong m3, ulong m4, ulong m5, string session)
    {
        return Run<EvolutionChipResponse>(R.EvolutionChipLinkedBase, R.EvolutionChipLinkedPath, OnEvolutionChip,
            ChipFields(user, text1, text2, chara, K.EvolutionBaseChip, chip, new[] { m1, m2, m3, m4, m5 }, session));
    }
    public virtual void OnEvolutionChip(CommResult result, EvolutionChipResponse response) { }

    public virtual Coroutine EvolutionChip(uint user, string text1, string text2, uint chara, ulong chip, ulong m1,
                                           ulong m2, ulong m3, ulong m4, ulong m5, string session)
    {
        return Run<EvolutionChipResponse>(R.EvolutionChipBase, R.EvolutionChipPath, OnEvolutionChip,
            ChipFields(user, text1, text2, chara, K.EvolutionBaseChip, chip, new[] { m1, m2, m3, m4, m5 }, session));
    }

    static Action<WWWForm> ChipFields(uint user, string text1, string text2, uint chara, string baseKey, ulong chip,
                                      ulong[] materials, string session)
    {
        return f => {
            f.Common(user, text1, text2);
            f.Num(K.Character, chara);
            f.Num(baseKey, chip);
            for (int i = 0; i < materials.Length; ++i)
                f.Num(FormFields.SeriesKey(K.MaterialChipPrefix, i + 1), materials[i]);
            f.Text(K.Session, session);
        };
    }

    public virtual Coroutine EvolutionChipInfo(uint user, string text1, string text2, uint chara, ulong chip,
                                               string session)
    {
        return Run<EvolutionChipInfoResponse>(R.EvolutionChipInfoBase, R.EvolutionChipInfoPath, OnEvolutionChipInfo, f => {
            f.Common(user, text1, text2);
            f.Num(K.Character, chara);
            f.Num(K.AskedChip, chip);
            f.Text(K.Session, session);
        });
    }
    public virtual void OnEvolutionChipInfo(CommResult result, EvolutionChipInfoResponse response) { }

    // ---- friend requests and player search ----

    public virtual Coroutine SearchTavo(uint user, uint chara, string text1, string text2, uint number, string text,
                                        string session)
    {
        return Run<SearchTavoResponse>(R.SearchTavoBase, R.SearchTavoPath, OnSearchTavo, f => {
            f.Num(K.User, user);
            f.Num(K.Character, chara);
            f.Text(K.ClientText1, text1);
            f.Text(K.ClientText2, text2);
            f.Num(K.SearchNumber, number);
            f.Text(K.SearchText, text);
            f.Text(K.Session, session);
        });
    }
    public virtual void OnSearchTavo(CommResult result, SearchTavoResponse response) { }

    public virtual Coroutine FriendRequest(uint user, string text1, string text2, uint chara, uint other, string text,
                                           string session)
    {
        return Run<FriendRequestResponse>(R.FriendRequestBase, R.FriendRequestPath, OnFriendRequest, f => {
            f.Common(user, text1, text2);
            f.Num(K.Character, chara);
            f.Num(K.FriendUser, other);
            f.Text(K.FriendText, text);
            f.Text(K.Session, session);
        });
    }
    public virtual void OnFriendRequest(CommResult result, FriendRequestResponse response) { }

    public virtual Coroutine CancelFriendRequest(uint user, string text1, string text2, uint chara, uint other,
                                                 string session)
    {
        return Run<CancelFriendRequestResponse>(R.CancelFriendRequestBase, R.CancelFriendRequestPath,
                                                OnCancelFriendRequest, f => {
            f.Common(user, text1, text2);
            f.Num(K.Character, chara);
            f.Num(K.FriendUser, other);
            f.Text(K.Session, session);
        });
    }
    public virtual void OnCancelFriendRequest(CommResult result, CancelFriendRequestResponse response) { }

    public virtual Coroutine ReleaseFriend(uint user, string text1, string text2, uint chara, uint friend,
                                           string session)
    {
        return Run<ReleaseFriendResponse>(R.ReleaseFriendBase, R.ReleaseFriendPath, OnReleaseFriend, f => {
            f.Common(user, text1, text2);
            f.Num(K.Character, chara);
            f.Num(K.ReleasedFriend, friend);
            f.Text(K.Session, session);
        });
    }
    public virtual void OnReleaseFriend(CommResult result, ReleaseFriendResponse response) { }

    public virtual Coroutine FriendRequestReply(uint user, string text1, string text2, uint chara, uint other,
                                                uint answer, string session)
    {
        return Run<FriendRequestReplyResponse>(R.FriendRequestReplyBase, R.FriendRequestReplyPath, OnFriendRequestReply,
                                               f => {
            f.Common(user, text1, text2);
            f.Num(K.Character, chara);
            f.Num(K.FriendUser, other);
            f.Num(K.FriendAnswer, answer);
            f.Text(K.Session, session);
        });
    }
    public virtual void OnFriendRequestReply(CommResult result, FriendRequestReplyResponse response) { }

    public virtual Coroutine GetFriendRequestList(uint user, string text1, string text2, uint chara, string session)
    {
        return Run<GetFriendRequestListResponse>(R.GetFriendRequestListBase, R.GetFriendRequestListPath,
                                                 OnGetFriendRequestList, CharaFields(user, text1, text2, chara, session));
    }
    public virtual void OnGetFriendRequestList(CommResult result, GetFriendRequestListResponse response) { }

    public virtual Coroutine GetFriendRequestListForMe(uint user, string text1, string text2, uint chara,
                                                       string session)
    {
        return Run<GetFriendRequestListForMeResponse>(R.GetFriendRequestListForMeBase, R.GetFriendRequestListForMePath,
                                                      OnGetFriendRequestListForMe,
                                                      CharaFields(user, text1, text2, chara, session));
    }
    public virtual void OnGetFriendRequestListForMe(CommResult result, GetFriendRequestListForMeResponse response) { }
}
