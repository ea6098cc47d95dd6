using System;
using VexilEngine;

// The title's panels, buttons and flags, set from the scene data. inputEnabled gates every menu button; returning
// records a return from a sub-menu.
[Serializable]
public class TitleUI
{
    public GameObject firstGroup;
    public GameObject secondGroup;
    public GameObject choicePanel;
    public GameObject choiceDecoration;
    public GameObject sharedGroupA;
    public GameObject sharedGroupB;
    public GameObject sharedDecoration;
    public GameObject returnPanel;
    public GameObject menuBackground;
    public GameObject menuPanel;
    public GameObject[] menuPanels;
    public GameObject[] menuIndicators;
    public GameObject choiceButtonA;
    public GameObject choiceButtonB;
    public AtlasSprite choiceCaptionA;
    public AtlasSprite choiceCaptionB;
    public ModePagedDialog pagedDialog;
    public GameObject startMenuPanel;
    public GameObject transferPanel;
    public GameObject entryPanel;
    public GameObject oneTimePassPanel;
    public GameObject requestButton;
    public GameObject loginPanel;
    public GameObject loginMenuPanel;
    public GameObject charaListPanel;
    public GameObject mainCharaPanel;
    public GameObject optionsPanel;
    public GameObject pushSettingsPanel;
    public GameObject mainMenuPanel;
    // The numbered list of the log-in menu: its entry prefab, parent and title label.
    public VexilEngine.Object listPrefab;
    public GameObject listParent;
    public TextMesh listTitle;
    public LayoutGroup charaSlotList;
    public UITextField loginIdField;
    public UITextField loginPasswordField;
    public GameObject rememberIdTick;
    public GameObject rememberPasswordTick;
    public GameObject windowButton;
    // The transfer panels' fields: the identifier of the identifier route, and the four pass-phrase parts of the
    // identifier route (A) and of the password route (B).
    public UITextField transferIdField;
    public UITextField oneTimePassField;
    // The start menu's log-in button, locked unless the device is a device account.
    public GameObject startLoginButton;
    public UITextField[] passPhraseFieldsA;
    public UITextField[] passPhraseFieldsB;
    // A log-in into an existing account: no identifier and no character are created.
    public bool transferMode;
    // The character list's slot template, the class buttons with the classes they offer, the class panel's view,
    // the push settings' view and the options panel's two alternative objects.
    public GameObject charaSlotTemplate;
    public GameObject[] classButtons;
    public System.Collections.Generic.List<int> classChoices = new System.Collections.Generic.List<int>();
    public ClassInfoView classInfoView;
    public PushSettingsView pushSettingsView;
    public GameObject optionsAltA;
    public GameObject optionsAltB;
    public byte inputEnabled;
    public byte returning;
    public byte deviceCheckPending;
    public bool autoLogin;
    public bool loginRedirected;
}

// The title's list views.
[Serializable]
public class TitleUI2
{
    public LayoutGroup loginMenuList;
    public LayoutGroup charaList;
    public GameObject selectedButton;
    // The object that carries the slot painter, and the character profile view.
    public CharaSlotView slotView;
    public CharaProfileView profileView;
}
