using VexilEngine;

// The player figures of a scene.
public class PlayerManager : MonoBehaviour
{
    public void SetPlayersActive(bool main, bool others, bool third) { }
    public void DeactivateAllPlayers() { }

    public void SetActive(bool active) { gameObject.SetActive(active); }
}
