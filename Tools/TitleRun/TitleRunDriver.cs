using System;
using System.Collections.Generic;
using System.IO;
using VexilEngine;

// Drives a title scene through a scenario in headless runs (test infrastructure, not shipped). Each line of a
// scenario is "press <button name>", which is posted as the button's event once the scene accepts input, or
// "answer", which presses the button of the dialog that opens next. Blank lines and lines starting with # are
// skipped.
public class TitleRunDriver : MonoBehaviour
{
    public TitleScene scene;
    // Whether a dialog is open, and how its button is pressed: the dialog manager's in a player, a stand-in's in tests.
    public Func<bool> dialogOpen = () => Scene.Dialog != null && Scene.Dialog.currentParam != null;
    public Action answerDialog = () => Scene.Dialog.Close();
    public readonly List<string> steps = new List<string>();
    public readonly List<string> done = new List<string>();
    int waitFrames;

    public static List<string> ReadScenario(string path)
    {
        var steps = new List<string>();
        foreach (string raw in File.ReadAllLines(path))
        {
            string line = raw.Trim();
            if (line.Length == 0 || line.StartsWith("#", StringComparison.Ordinal))
                continue;
            if (line != "answer" && !line.StartsWith("press ", StringComparison.Ordinal))
                throw new InvalidDataException(path + ": \"" + line + "\" is neither a press nor an answer");
            steps.Add(line);
        }
        return steps;
    }

    public bool Finished { get { return steps.Count == 0; } }

    // The opening takes its touch in its waiting phase; every other state while its input is enabled.
    bool AcceptsInput()
    {
        if (scene.CurrentState == TitleScene.Initialize)
            return scene.intro.phase == 2;
        return scene.ui.inputEnabled != 0;
    }

    protected void Update()
    {
        if (scene == null || steps.Count == 0)
            return;
        // One action per frame, and a frame for the scene to take it.
        if (waitFrames > 0)
        {
            --waitFrames;
            return;
        }
        string step = steps[0];
        if (step == "answer")
        {
            if (!dialogOpen())
                return;
            answerDialog();
        }
        else
        {
            if (dialogOpen() || !AcceptsInput())
                return;
            Scene.PostEvent(step.Substring(6), null, false);
        }
        done.Add(step);
        steps.RemoveAt(0);
        waitFrames = 2;
    }
}
