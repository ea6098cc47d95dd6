// A scene with no behaviour of its own.
public class EmptyScene : Scene
{
    public EmptyScene() { }
}
