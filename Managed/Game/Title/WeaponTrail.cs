using VexilEngine;

// A weapon's trail that the showcase switches on and off: on shows the renderers of its object and children.
public class WeaponTrail : MonoBehaviour
{
    public bool isOn;

    public void SetTrail(bool on)
    {
        isOn = on;
        foreach (Renderer r in GetComponentsInChildren<Renderer>())
            r.enabled = on;
    }
}
