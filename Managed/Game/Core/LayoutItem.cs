using System;
using VexilEngine;

// One laid-out item of a layout group and its size in the content's local units.
[Serializable]
public class LayoutItem
{
    public GameObject gameObject;
    public float width;
    public float height;
}
