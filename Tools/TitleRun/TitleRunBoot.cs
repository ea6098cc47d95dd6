using System;
using System.Collections;
using System.IO;
using VexilEngine;

// The first level of the title run bundle (test infrastructure, not shipped): stands in for what the game's boot
// scene takes from resources this bundle does not have (the system texts, the request handler, the dialog windows),
// starts the scenario driver as the keyboard, and loads the title.
public class TitleRunBoot : MonoBehaviour
{
    // The scenario, a file beside the bundle's data unless the setting names another.
    public const string ScenarioSetting = "VEXIL_TITLE_SCENARIO";
    public string scenario = "NewAccount.txt";
    public string dialogWindowBundle = "dialogwindow.vexil3d";

    static GameObject s_Window;

    protected void Awake()
    {
        ContentsDatabase.ResourceReader = ReadResource;
        if (!GameRoot.IsInitialized)
            new GameObject("GameRoot").AddComponent<GameRoot>();

        var handlerObject = new GameObject("CommHandler");
        var indicator = new GameObject("ConnectingIndicator");
        indicator.transform.parent = handlerObject.transform;
        indicator.SetActive(false);
        DontDestroyOnLoad(handlerObject);
        CommHandler handler = handlerObject.AddComponent<CommHandler>();
        handler.ConnectingIndicator = indicator;
        GameRoot.Comm = handler;

        string path = Environment.GetEnvironmentVariable(ScenarioSetting);
        if (string.IsNullOrEmpty(path))
            path = Path.Combine(Application.dataPath, scenario);
        var driverObject = new GameObject("TitleRunDriver");
        DontDestroyOnLoad(driverObject);
        TitleRunDriver driver = driverObject.AddComponent<TitleRunDriver>();
        driver.followScene = true;
        driver.UseAsKeyboard();
        try
        {
            driver.steps.AddRange(TitleRunDriver.ReadScenario(path));
            Debug.Log("Title run: scenario " + Path.GetFileName(path) + ", " + driver.steps.Count + " steps");
        }
        catch (Exception e)
        {
            Debug.LogError("Title run: the scenario cannot be read: " + e.Message);
            Application.Quit();
        }
    }

    // The system texts: the bundle's own files when it has them, else empty tables.
    static byte[] ReadResource(string path)
    {
        string file = Path.Combine(Path.Combine(Application.dataPath, "TitleRunTexts"), Path.GetFileName(path) + ".bytes");
        if (File.Exists(file))
            return File.ReadAllBytes(file);
        var stream = new MemoryStream();
        new ContentsTypeModel().Serialize(stream, new TextTable());
        return stream.ToArray();
    }

    protected IEnumerator Start()
    {
        string file = Path.Combine(Application.dataPath, dialogWindowBundle);
        if (s_Window == null && File.Exists(file))
        {
            AssetBundleCreateRequest request = AssetBundle.CreateFromMemory(File.ReadAllBytes(file));
            while (!request.isDone)
                yield return null;
            if (request.assetBundle != null)
                s_Window = request.assetBundle.mainAsset as GameObject;
        }
        if (s_Window != null)
            DialogManager.WindowLoader = prefab => {
                var window = (GameObject)Instantiate(s_Window);
                window.name = prefab;
                return window;
            };
        else
            Debug.LogError("Title run: no dialog window in " + file);
        Scene.PreviousSceneName = TitleNames.BootScene;
        Application.LoadLevel(TitleNames.TitleScene);
    }
}
