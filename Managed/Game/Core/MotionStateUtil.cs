using VexilEngine;

// Reads and writes the motion channels of a game object: visibility, local position, rotation (Euler degrees) and
// scale, and the colour of its mesh part. Objects without a renderer keep their visibility; objects without a mesh
// part ignore colours.
public static class MotionStateUtil
{
    public static void Capture(CMotion.MotionState state, GameObject target)
    {
        Transform t = target.transform;
        state.visibility = CMotion.MotionState.VisibilityShown;
        Vector3 p = t.localPosition, r = t.localEulerAngles, s = t.localScale;
        state.position.Set(p.x, p.y, p.z);
        state.rotation.Set(r.x, r.y, r.z);
        state.scale.Set(s.x, s.y, s.z);
        MeshPart part = target.GetComponent<MeshPart>();
        Color c = part != null ? part.color : Color.white;
        state.color.r = c.r;
        state.color.g = c.g;
        state.color.b = c.b;
        state.color.a = c.a;
    }

    public static void ApplyChanged(CMotion.MotionState state, GameObject target)
    {
        Apply(state, target, false);
    }

    public static void ApplyAll(CMotion.MotionState state, GameObject target) { Apply(state, target, true); }

    static void Apply(CMotion.MotionState state, GameObject target, bool all)
    {
        Transform t = target.transform;
        if (all || state.positionSet)
            t.localPosition = new Vector3(state.position.x, state.position.y, state.position.z);
        if (all || state.rotationSet)
            t.localRotation = Quaternion.Euler(state.rotation.x, state.rotation.y, state.rotation.z);
        if (all || state.scaleSet)
            t.localScale = new Vector3(state.scale.x, state.scale.y, state.scale.z);
        if (all || state.colorSet)
        {
            MeshPart part = target.GetComponent<MeshPart>();
            if (part != null)
                part.SetColor(new Color(state.color.r, state.color.g, state.color.b, state.color.a));
        }
    }
}
