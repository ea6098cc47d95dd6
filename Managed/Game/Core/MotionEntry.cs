using System;

// One entry of a motion animator: which predefined motion, its parameter, and whether it plays at start.
[Serializable]
public class MotionEntry
{
    public int motionId;
    public int parameter;
    public bool playOnStart;
}
