// The ad-measurement singleton, started last at boot.
public class GlobalAdMeasure
{
    public void Start() { }
}
