using System.Collections.Generic;
using Krel.Common.O.Response;
using VexilEngine;

// The title's session record: what the device check answered, the log-in values typed or remembered, the character
// list and choice, and what another scene leaves for the title when it comes back to it.
public class GlobalTitle
{
    // The device check's answer as the title keeps it.
    public class IdentifierRecord
    {
        public string sessionText;
        public int number;
        public string firstText;
        public string accountText;
        // 1 a device account, 0 a new player, -1 undecided.
        public int mode = -1;
        public bool firstLaunch;
        // Set by the device check: the title offers the return panel once.
        public bool returnPanel;
        public bool hasIdentifier;
    }

    // Six texts the log-in menus fill (index 1 to 6) and the two remember ticks.
    public class LoginInputRecord
    {
        public readonly string[] texts = new string[7];
        public bool rememberIdentifier;
        public bool rememberPassword;
    }

    public IdentifierRecord Identifier = new IdentifierRecord();
    public string LoginValueB;
    // The characters the server listed, the one chosen and its full information.
    public List<CharaLookParam> CharaList = new List<CharaLookParam>();
    public CharaLookParam SelectedChara;
    public CharaInfoParam CharaInfo;
    // What character creation chose for the new character, sent when the account's first character is added.
    public MobileCharaParam CreationRecord;
    public LoginInputRecord LoginInput = new LoginInputRecord();
    public readonly string[] SavedLoginValues = new string[6];
    // 0 identifier log-in, 1 identifier-and-password log-in, -1 none.
    public int LoginKind = -1;
    public int EntryNumber;
    public int SelectedIndex;
    public byte ChosenClass;
    public int UserNumber;
    public bool Redirected;
    // The log-in answer's own text and number (log-in value B is the text).
    public int LoginNumber;
    // Left by the character creation scene: 0 backed out, 1 created, -1 nothing set.
    public int ResultCode = -1;
    public bool loggedIn;

    public void Reset()
    {
        Identifier = new IdentifierRecord();
        LoginValueB = null;
        CharaList = new List<CharaLookParam>();
        SelectedChara = null;
        CharaInfo = null;
        CreationRecord = null;
        LoginInput = new LoginInputRecord();
        for (int i = 0; i < SavedLoginValues.Length; ++i)
            SavedLoginValues[i] = null;
        LoginKind = -1;
        EntryNumber = 0;
        SelectedIndex = 0;
        ChosenClass = 0;
        UserNumber = 0;
        Redirected = false;
        LoginNumber = 0;
        ResultCode = -1;
        loggedIn = false;
    }

    public void Reset(string line)
    {
        Debug.Log(line);
        Reset();
    }
}
