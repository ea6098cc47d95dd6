using VexilEngine;

// The stand-in character-creation level of the title run (test infrastructure, not shipped): asks for the name
// through the platform's text input, fills the title's creation record with it and the level's choices, and goes
// back to the title with result 1 (created).
public class CharaCreateStandIn : Scene
{
    public const int NameLength = 16;
    public int job;
    public int type;
    public int gender;

    protected override void OnSceneStart()
    {
        Debug.Log("Title run: character creation (" + SceneParameter + ")");
        CommonUtils.OpenTextInput(Create, false, NameLength);
    }

    void Create(string name)
    {
        GlobalTitle title = GameRoot.Title;
        if (title == null)
            GameRoot.Title = title = new GlobalTitle();
        title.CreationRecord = new MobileCharaParam {
            Name = name, Job = (byte)job, Type = (byte)type, Gender = (byte)gender,
        };
        title.ResultCode = 1;
        Debug.Log("Title run: character created");
        LoadSceneAsync(TitleNames.TitleScene, true);
    }
}
