using System;
using VexilEngine;

// The scene objects of the three-choice scene's result view.
[Serializable]
public class TriChoiceResultRefs
{
    public GameObject resultObjectA;
    public GameObject resultObjectB;
    public AlphaFader resultFader;
}

// The scene objects of the three-choice scene's choice view. optionObjects: 0-2 the option figures, 3-5 their
// partners, 6 the stage, 7 and 8 the two model templates, 9 and 10 two further templates, 11 the object whose parent
// receives the model.
[Serializable]
public class TriChoiceSceneRefs
{
    public GameObject panel;
    public GameObject modelAnchor;
    public GameObject[] optionObjects = new GameObject[12];
    public AlphaFader fader;
    public GameObject hintObject;
    public GameObject[] extraObjects = new GameObject[3];
    public GameObject[] markerObjects = new GameObject[0];
    public GameObject choiceFrame;
    public GameObject resultFrame;
}
