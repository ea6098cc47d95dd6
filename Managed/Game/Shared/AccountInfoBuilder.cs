using System;
using System.Collections.Generic;
using Parameter.Account;

// The player's account record: a placeholder until the server answers, then the record built from the lobby
// response. Both builders stamp the time of the last account update.
public static class AccountInfoBuilder
{
    const string kPlaceholderName = "----";
    const string kGroupTitleA = "Notice";
    const string kGroupTitleB = "Update";
    const string kPairText = "-";

    public static AccountInfo CreatePlaceholder()
    {
        return new AccountInfo
        {
            Text = kPlaceholderName,
            EntryList = new List<AccountEntry>(),
            ThirdList = new List<object>(),
            GroupList = new List<AccountGroup>
            {
                PlaceholderGroup(kGroupTitleA, false),
                PlaceholderGroup(kGroupTitleB, true),
            },
            ValueA = 100, ValueB = 100, ValueC = 100,
            ValueE = 1, ValueF = 1, ValueG = 1, ValueH = 1,
            RecoverySecondsA = 100, RecoverySecondsB = 100,
            ValueK = 100, ValueL = 100, ValueM = 100, ValueN = 100, ValueO = 100,
            ValueQ = 80,
        };
    }

    static AccountGroup PlaceholderGroup(string title, bool flag)
    {
        return new AccountGroup
        {
            Title = title,
            Flag = flag,
            Pairs = new List<TextPair>
            {
                new TextPair { First = kPairText, Second = kPairText },
                new TextPair { First = kPairText, Second = kPairText },
            },
        };
    }

    static int HeldEntryCount()
    {
        GlobalSystem system = GameRoot.System;
        return system != null && system.HeldEntries != null ? system.HeldEntries.Count : 0;
    }

    // The pending count: the server's count less what the device holds, never below 0.
    internal static int PendingCount(uint serverCount, int held)
    {
        uint heldCount = unchecked((uint)held);
        return serverCount > heldCount ? unchecked((int)(serverCount - heldCount)) : 0;
    }

    public static AccountInfo FromServer(Krel.Common.O.Response.GetLobbyInfoResponse element)
    {
        var info = new AccountInfo();
        info.Text = element.text1;
        info.EntryList = ConvertEntries(element.banners ?? new List<InfoLinkParam>());
        info.ValueA = element.counterA;
        info.ValueB = element.counterB;
        info.ValueC = element.counterC;
        info.FlagA = element.value6 != 0;
        info.ValueI = element.value7;
        info.PendingCount = PendingCount(element.value10, HeldEntryCount());
        info.ValueJ = unchecked((int)element.value11);
        info.RecoverySecondsA = unchecked((int)element.recoverySecondsA);
        info.RecoverySecondsB = unchecked((int)element.recoverySecondsB);
        info.StampSyncTime();
        info.GroupList = ConvertGroups(element.infoEntries);
        GameRoot.lastAccountUpdateTicks = AccountInfo.Now().Ticks;
        info.ValueK = element.value15;
        info.ValueL = element.value17;
        info.ValueM = element.value18;
        info.ValueN = element.value19;
        info.ValueO = unchecked((int)element.counterD);
        info.FlagB = element.flag21;
        info.FlagC = element.flag22;
        info.FlagD = element.flag29;
        info.FlagE = element.flag30;
        info.ThirdList = element.textEntries;
        info.ValueQ = element.value33;
        info.FlagF = element.flag37;
        info.ValueR = element.value38;
        info.ValueE = element.smallCounterA;
        info.ValueG = element.smallCounterB;
        info.ValueH = element.smallCounterC;
        info.ValueF = element.smallCounterD;
        return info;
    }

    // One entry per element whose text is not empty.
    public static List<AccountEntry> ConvertEntries(List<InfoLinkParam> list)
    {
        if (list == null)
            throw new ArgumentNullException("list");
        var entries = new List<AccountEntry>();
        foreach (InfoLinkParam element in list)
        {
            if (element == null || string.IsNullOrEmpty(element.Text1))
                continue;
            entries.Add(new AccountEntry { Text = element.Text1, Number = element.Byte3, Flag = element.Byte3 != 0 });
        }
        return entries;
    }

    public static List<AccountGroup> ConvertGroups(List<InfoListParam> list)
    {
        List<AccountGroup> groups = null;
        if (list != null)
        {
            groups = new List<AccountGroup>();
            foreach (InfoListParam element in list)
            {
                if (element == null)
                    continue;
                var group = new AccountGroup { Title = element.Text2, Number = element.Int1, Flag = element.Byte3 != 0 };
                if (element.Entries != null)
                {
                    group.Pairs = new List<TextPair>();
                    foreach (InfoTextPairParam pair in element.Entries)
                    {
                        if (pair != null)
                            group.Pairs.Add(new TextPair { First = pair.Text1, Second = pair.Text2 });
                    }
                }
                groups.Add(group);
            }
        }
        GameRoot.lastAccountUpdateTicks = AccountInfo.Now().Ticks;
        return groups;
    }
}

// A default enemy spawn entry.
public static class EnemySpawnEntryFactory
{
    public static QuestStage CreateDefault()
    {
        return new QuestStage { StageId = 0, StageNumber = 0, IsNineStage = false, StageDigit = 0, StageValue = 1 };
    }
}
