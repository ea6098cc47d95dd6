using VexilEngine;

// The player figures of a scene.
public class PlayerManager : MonoBehaviour
{
    public void DeactivateAllPlayers() { }
}
