using System.Globalization;
using System.Text;
using VexilEngine;

// The stand-in lobby level of the title run (test infrastructure, not shipped): logs "lobby reached" with what the
// title left on the device, read through the game's own holders, and quits.
public class LobbyStandIn : Scene
{
    protected override void OnSceneStart()
    {
        Debug.Log("lobby reached");
        Debug.Log("Title run: " + Report());
        Application.Quit();
    }

    static string Slot(string value) { return string.IsNullOrEmpty(value) ? "-" : value; }

    // One line of key=value pairs: the account storage's six slots, the system storage's flag bits and data version,
    // the user storage's file and owner, and whether the verified device copy exists.
    public static string Report()
    {
        var stored = new AccountStorageHolder();
        stored.Load();
        SaveData.AccountStorage a = stored.Record;
        string[] slots = { a.LoginValue1, a.LoginValue2, a.LoginValue3, a.LoginValue4, a.LoginValue5, a.LoginValue6 };
        var text = new StringBuilder();
        for (int i = 0; i < slots.Length; ++i)
            text.Append("slot").Append(i).Append('=').Append(Slot(slots[i])).Append(' ');
        GlobalSystem system = GameRoot.System;
        SaveData.SystemStorage record = system != null ? system.SystemStorage.Record : null;
        if (record != null)
            text.Append("flags=").Append((record.StartFlags & 3).ToString(CultureInfo.InvariantCulture))
                .Append(" dataVersion=").Append(record.DataVersion.ToString(CultureInfo.InvariantCulture)).Append(' ');
        if (system != null && system.UserStorage != null)
            text.Append("userStorage=").Append(system.UserStorage.PrimaryName)
                .Append(" userStorageSaved=").Append(system.UserStorage.Exists() ? 1 : 0).Append(' ');
        GlobalTitle title = GameRoot.Title;
        if (title != null)
            text.Append("user=").Append(title.UserNumber.ToString(CultureInfo.InvariantCulture)).Append(' ');
        text.Append("deviceCopy=").Append(ContentStampHolder.Exists() ? 1 : 0);
        return text.ToString();
    }
}
