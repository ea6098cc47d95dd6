// The guided tutorial.
public class GlobalTutorial
{
    // Offers a UI event to the tutorial: true when it took it.
    public static bool HandleSceneEvent(string name, object sender) { return false; }
}
