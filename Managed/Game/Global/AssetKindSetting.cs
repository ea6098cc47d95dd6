// Where one resource kind is loaded from, and whether the debug environment may choose instead.
public class AssetKindSetting
{
    int source = (int)AssetSource.Bundle;
    bool overrideAllowed;

    public int GetSource() { return source; }
    public void SetSource(int value) { source = value; }
    public bool GetOverrideAllowed() { return overrideAllowed; }
    public void SetOverrideAllowed(bool value) { overrideAllowed = value; }
}
