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

    // The character lists of a character-information answer.
    public class CharaInfoRecord
    {
        public List<object> first = new List<object>();
        public Response response = new Response();
        public List<object> second = new List<object>();
        public List<object> third = new List<object>();
        public List<object> fourth = new List<object>();
    }

    public IdentifierRecord Identifier = new IdentifierRecord();
    public string LoginValueB;
    public List<object> CharaList = new List<object>();
    public object SelectedChara;
    public CharaInfoRecord CharaInfo = new CharaInfoRecord();
    public LoginInputRecord LoginInput = new LoginInputRecord();
    public readonly string[] SavedLoginValues = new string[6];
    // 0 identifier log-in, 1 identifier-and-password log-in, -1 none.
    public int LoginKind = -1;
    public int EntryNumber;
    public int SelectedIndex;
    public byte ChosenClass;
    public int UserNumber;
    public bool Redirected;
    // Left by the character creation scene: 0 backed out, 1 created, -1 nothing set.
    public int ResultCode = -1;
    public bool loggedIn;

    public void Reset()
    {
        Identifier = new IdentifierRecord();
        LoginValueB = null;
        CharaList = new List<object>();
        SelectedChara = null;
        CharaInfo = new CharaInfoRecord();
        LoginInput = new LoginInputRecord();
        for (int i = 0; i < SavedLoginValues.Length; ++i)
            SavedLoginValues[i] = null;
        LoginKind = -1;
        EntryNumber = 0;
        SelectedIndex = 0;
        ChosenClass = 0;
        UserNumber = 0;
        Redirected = false;
        ResultCode = -1;
        loggedIn = false;
    }

    public void Reset(string line)
    {
        Debug.Log(line);
        Reset();
    }
}
