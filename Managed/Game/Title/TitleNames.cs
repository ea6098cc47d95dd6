// The names the title's code and its scene data share: scenes, parameters, objects and buttons. The stand-in title
// level is described with these names, and a test checks that every one of them exists in it.
public static class TitleNames
{
    public const string TitleScene = Scene.TitleScene;
    public const string LobbyScene = "Lobby";
    public const string CharaCreateScene = "CharaMake";
    public const string BootScene = "Boot";

    // The character creation scene's two parameters: a new player, or another character.
    public const string CharaCreateNew = "NewPlayer";
    public const string CharaCreateAgain = "AddChara";

    // Objects.
    public const string SceneObject = "TitleScene";
    public const string Background = "TitleBackground";
    public const string MenuRoot = "MenuRoot";
    public const string SubMenuRoot = "LogoRoot";
    public const string ThirdObject = "TitleDecoration";
    public const string SharedObject = "SharedObject";
    public const string TouchPrompt = "TouchPrompt";
    public const string OfferWall = "OfferWall";
    public const string VersionLabel = "VersionLabel";

    // Buttons of the opening.
    public const string StartArea = "TouchArea";
    public const string CacheButton = "CacheButton";

    // Buttons of the title menu: the paged dialog's window button under its two names, the two choices and the
    // transfer button.
    public const string WindowButton = "WindowButton";
    public const string TermsNext = "TermsNext";
    public const string RouteNext = "RouteNext";
    public const string ChoiceNewPlayer = "ChoiceNewPlayer";
    public const string ChoiceLogin = "ChoiceLogin";
    public const string TransferButton = "TransferButton";

    // Buttons of the return panel and the main menu.
    public const string ReturnConfirm = "ReturnConfirm";
    public const string ReturnDecline = "ReturnDecline";
    public const string ReturnBack = "ReturnBack";
    public const string MenuStart = "MenuStart";
    public const string MenuBack = "MenuBack";
    public const string MenuOptions = "MenuOptions";

    // Buttons of the account states: the log-in panel, the numbered entries, the character slots (template name and
    // index), the class buttons (offered, previewed), the options and the push switches.
    public const string LoginButton = "LoginButton";
    public const string RememberIdBox = "RememberIdBox";
    public const string RememberPasswordBox = "RememberPasswordBox";
    public const string LoginEntryPrefix = "LoginEntry";
    public const string CharaSlotPrefix = "CharaSlot";
    public const string ClassOfferPrefix = "ClassOffer";
    public const string ClassPickPrefix = "ClassPick";
    public const string OptionA = "OptionWeb";
    public const string OptionB = "OptionInfo";
    public const string OptionC = "OptionPush";
    public const string PushSwitchPrefix = "PushSwitch";
    public const string StartNewButton = "StartNew";
    public const string StartLoginButton = "StartLogin";
    public const string StartTransferButton = "StartTransfer";
    public const string TransferIdRoute = "TransferIdRoute";
    public const string TransferPasswordRoute = "TransferPasswordRoute";
    public const string IdInputButton = "IdInput";
    public const string PassPhraseInputButton = "PassPhraseInput";
    public const string SendButton = "SendButton";
    public const string RequestPassPhraseButton = "RequestPassPhrase";
    public const string PassInputButton = "PassInput";
    // The buttons the dialogs post: yes, no and the second no.
    public const string DialogYes = "DialogButton1";
    public const string DialogNo = "DialogButton2";
    public const string DialogNo2 = "DialogCancel";

    // The back button, as the scene base and the dialog manager post it.
    public const string BackKey = Scene.CommandCancel;

    // Panels of the title UI record.
    public const string FirstGroup = "FirstGroup";
    public const string SecondGroup = "SecondGroup";
    public const string ChoicePanel = "ChoicePanel";
    public const string ChoiceDecoration = "ChoiceDecoration";
    public const string SharedGroupA = "SharedGroupA";
    public const string SharedGroupB = "SharedGroupB";
    public const string SharedDecoration = "SharedDecoration";
    public const string ReturnPanel = "ReturnPanel";
    public const string MenuBackground = "MenuBackground";
    public const string MenuPanel = "MenuPanel";
    public const string MenuPanelLeft = "MenuPanelLeft";
    public const string MenuPanelRight = "MenuPanelRight";
    public const string PagedDialog = "PagedDialog";

    // Every object and button name the title looks for in its level.
    public static readonly string[] LevelObjects = {
        SceneObject, Background, MenuRoot, SubMenuRoot, ThirdObject, SharedObject, TouchPrompt, OfferWall,
        VersionLabel, StartArea, CacheButton, WindowButton, ChoiceNewPlayer, ChoiceLogin, TransferButton,
        ReturnConfirm, ReturnDecline, ReturnBack, MenuStart, MenuBack, MenuOptions, FirstGroup, SecondGroup,
        ChoicePanel, ChoiceDecoration, SharedGroupA, SharedGroupB, SharedDecoration, ReturnPanel, MenuBackground,
        MenuPanel, MenuPanelLeft, MenuPanelRight, PagedDialog,
    };

    // Text keys.
    public const string CacheTitleKey = "TITLE_CACHE_TITLE";
    public const string CacheMessageKey = "TITLE_CACHE_MESSAGE";
    public const string ClosedTitleKey = "TITLE_CLOSED_TITLE";
    public const string ClosedMessageKey = "TITLE_CLOSED_MESSAGE";
    public const string DownloadTitleKey = "TITLE_DOWNLOAD_TITLE";
    public const string DownloadMessageKey = "TITLE_DOWNLOAD_MESSAGE";
    public const string DownloadErrorTitleKey = "TITLE_DOWNLOAD_ERROR_TITLE";
    public const string DownloadErrorMessageKey = "TITLE_DOWNLOAD_ERROR_MESSAGE";
    public const string DecodeErrorTitleKey = "TITLE_DECODE_ERROR_TITLE";
    public const string DecodeErrorMessageKey = "TITLE_DECODE_ERROR_MESSAGE";
    public const string ForwardNoticeKey = "TITLE_FORWARD_NOTICE";
    public const string ForwardDoneTitleKey = "TITLE_FORWARD_DONE_TITLE";
    public const string ForwardDoneMessageKey = "TITLE_FORWARD_DONE_MESSAGE";
    public const string MainMenuHelpKey = "TITLE_MENU_HELP";
    // The download notice collects the text entries whose keys start with one of these.
    public const string NoticePrefix = "TITLE_NOTICE_";
    public const string NoticePrefixVariant = "TITLE_NOTICE_V_";
    public const string NoticeSeparator = "\n";

    public const string VersionPrefix = "Ver. ";

    // The data part names: prefix, part index, separator, 1, extension.
    public const string PartPrefix = "master";
    public const string PartSeparator = "_";
    public const string PartExtension = ".bin";

    public const string NewsAddress = "https://news.vexil.invalid/title";
    // The page the options menu offers to open in the browser.
    public const string OptionsPageAddress = "https://support.vexil.invalid/";

    // Text keys of the account states.
    public const string LoginHelpKey = "TITLE_LOGIN_HELP";
    public const string InvalidInputTitleKey = "TITLE_INVALID_INPUT_TITLE";
    public const string InvalidInputMessageKey = "TITLE_INVALID_INPUT_MESSAGE";
    public const string TransferNoticeTitleKey = "TITLE_TRANSFER_NOTICE_TITLE";
    public const string TransferNoticeMessageKey = "TITLE_TRANSFER_NOTICE_MESSAGE";
    public const string LoginMenuHelpKey = "TITLE_LOGIN_MENU_HELP";
    public const string LoginMenuNoticeKey = "TITLE_LOGIN_MENU_NOTICE";
    public const string CharaListHelpKey = "TITLE_CHARA_LIST_HELP";
    public const string NoCharaTitleKey = "TITLE_NO_CHARA_TITLE";
    public const string NoCharaMessageKey = "TITLE_NO_CHARA_MESSAGE";
    public const string ClassHelpKey = "TITLE_CLASS_HELP";
    public const string ClassLabelPrefix = "TITLE_CLASS_LABEL_";
    public const string ClassNoticeKeys = "TITLE_CLASS_NOTICE_";
    public const string ClassConfirmTitleKey = "TITLE_CLASS_CONFIRM_TITLE";
    public const string ClassConfirmFormatKey = "TITLE_CLASS_CONFIRM_FORMAT";
    public const string OptionsHelpKey = "TITLE_OPTIONS_HELP";
    public const string OptionsWebTitleKey = "TITLE_OPTIONS_WEB_TITLE";
    public const string OptionsWebMessageKey = "TITLE_OPTIONS_WEB_MESSAGE";
    public const string OptionsInfoTitleKey = "TITLE_OPTIONS_INFO_TITLE";
    public const string OptionsInfoMessageKey = "TITLE_OPTIONS_INFO_MESSAGE";
    public const string PushHelpKey = "TITLE_PUSH_HELP";
    public const string StartMenuHelpKey = "TITLE_START_HELP";
    public const string TransferHelpKey = "TITLE_TRANSFER_HELP";
    public const string EntryHelpKey = "TITLE_ENTRY_HELP";
    public const string OneTimePassHelpKey = "TITLE_ONE_TIME_PASS_HELP";
    public const string TransferDoneTitleKey = "TITLE_TRANSFER_DONE_TITLE";
    public const string TransferDoneMessageKey = "TITLE_TRANSFER_DONE_MESSAGE";
    public const string PassPhraseQuestionKey = "TITLE_PASS_PHRASE_QUESTION";
    public const string PassPhraseIssuedKey = "TITLE_PASS_PHRASE_ISSUED";
    public const string InvalidPassTitleKey = "TITLE_INVALID_PASS_TITLE";
    public const string InvalidPassMessageKey = "TITLE_INVALID_PASS_MESSAGE";
    public const string TransferCaptionA = "caption_transfer_id";
    public const string TransferCaptionB = "caption_transfer_password";
}
