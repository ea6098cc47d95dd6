using System;
using System.Collections.Generic;
using System.IO;
using VexilEngine;

// Drives a title scene through a scenario in headless runs (test infrastructure, not shipped). Each line of a
// scenario is "press <button name>", which is posted as the button's event once the scene accepts input; "answer",
// which presses the button of the dialog that opens next; or "type <text>", which the keyboard stand-in hands to
// the next text input the game opens. Blank lines and lines starting with # are skipped. In a player the driver
// lives on a persistent object and follows the title scene across level loads.
public class TitleRunDriver : MonoBehaviour
{
    public const string PressStep = "press ";
    public const string TypeStep = "type ";
    public const string AnswerStep = "answer";

    public TitleScene scene;
    // Follows the current title scene when true (a player run); tests hand in their scene and leave it false.
    public bool followScene;
    // Whether a dialog is open, and how its button is pressed: the dialog manager's in a player (a window that has
    // finished opening: the manager keeps its last parameter after closing), a stand-in's in tests.
    public Func<bool> dialogOpen = () => Scene.Dialog != null && Scene.Dialog.currentWindow != null &&
                                         Scene.Dialog.IsReady();
    public Action answerDialog = () => Scene.Dialog.Close();
    public readonly List<string> steps = new List<string>();
    public readonly List<string> done = new List<string>();
    int waitFrames;
    // The keyboard stand-in's open text input: the game's callback waiting for the typed text.
    Action<string> pendingInput;

    public static List<string> ReadScenario(string path)
    {
        var steps = new List<string>();
        foreach (string raw in File.ReadAllLines(path))
        {
            string line = raw.Trim();
            if (line.Length == 0 || line.StartsWith("#", StringComparison.Ordinal))
                continue;
            if (line != AnswerStep && !line.StartsWith(PressStep, StringComparison.Ordinal) &&
                !line.StartsWith(TypeStep, StringComparison.Ordinal))
                throw new InvalidDataException(path + ": \"" + line + "\" is neither a press, an answer nor a typed text");
            steps.Add(line);
        }
        return steps;
    }

    public bool Finished { get { return steps.Count == 0; } }

    // Whether the game has opened a text input that waits for the next typed text.
    public bool InputPending { get { return pendingInput != null; } }

    // Makes this driver the keyboard: the game's text inputs wait for the scenario's next "type" step.
    public void UseAsKeyboard()
    {
        CommonUtils.TextInputOpener = callback => {
            Debug.Log("Title run: text input opened");
            pendingInput = callback;
        };
    }

    // The opening takes its touch in its waiting phase; every other state while its input is enabled.
    bool AcceptsInput()
    {
        if (scene.CurrentState == TitleScene.Initialize)
            return scene.intro.phase == 2;
        return scene.ui.inputEnabled != 0;
    }

    protected void Update()
    {
        if (steps.Count == 0)
            return;
        // One action per frame, and a frame for the scene to take it.
        if (waitFrames > 0)
        {
            --waitFrames;
            return;
        }
        string step = steps[0];
        if (step.StartsWith(TypeStep, StringComparison.Ordinal))
        {
            if (pendingInput == null)
                return;
            Action<string> input = pendingInput;
            pendingInput = null;
            input(step.Substring(TypeStep.Length));
        }
        else
        {
            if (followScene && scene == null)
                scene = Scene.Current as TitleScene;
            if (scene == null)
                return;
            if (step == AnswerStep)
            {
                if (!dialogOpen())
                    return;
                answerDialog();
            }
            else
            {
                if (dialogOpen() || !AcceptsInput())
                    return;
                Scene.PostEvent(step.Substring(PressStep.Length), null, false);
            }
        }
        Debug.Log("Title run: " + (step.StartsWith(TypeStep, StringComparison.Ordinal) ? "typed a text" : step));
        done.Add(step);
        steps.RemoveAt(0);
        waitFrames = 2;
    }
}
