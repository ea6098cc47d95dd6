using VexilEngine;

// A touchable element as the touch dispatcher knows it: its name, its object (the messages' target) and the parts
// whose touch areas make up its hit region.
public class TouchRegistration
{
    public string name;
    public GameObject gameObject;
    public UIPart[] targets;

    public TouchRegistration(string name, GameObject gameObject, UIPart[] targets)
    {
        this.name = name;
        this.gameObject = gameObject;
        this.targets = targets;
    }
}
