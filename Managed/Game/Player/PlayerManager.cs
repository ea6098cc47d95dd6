using System.Collections.Generic;
using VexilEngine;

// The player objects of a scene: the main player and the others, switched on and off together, and the preview of
// the main player that the title shows. Figures are not built here yet: the preview asks for the character's data
// and shows or hides the main player object.
public class PlayerManager : MonoBehaviour
{
    public GameObject mainPlayer;
    public List<GameObject> otherPlayers = new List<GameObject>();
    // Set while the preview's character data is on its way.
    public bool loading;
    // 3 after a figure reset.
    public int figureMode;

    // The manager with its players (the main player's figure follows the manager's object).
    public void SetActive(bool active) { gameObject.SetActive(active); }

    // The main player with the first flag, every other player with the second.
    public void SetPlayersActive(bool main, bool others, bool third)
    {
        if (mainPlayer != null)
            mainPlayer.SetActive(main);
        foreach (GameObject other in otherPlayers)
            if (other != null)
                other.SetActive(others);
    }

    // Every other player, then the main player.
    public void DeactivateAllPlayers()
    {
        foreach (GameObject other in otherPlayers)
            if (other != null)
                other.SetActive(false);
        if (mainPlayer != null)
            mainPlayer.SetActive(false);
    }

    // Asks for the selected character's data again; loading stays set until a successful answer.
    public void RequestPreview()
    {
        if (GameRoot.Comm == null || GameRoot.System == null)
            return;
        loading = true;
        ContentsUtil.ReloadCharaInfo(() => loading = false);
    }

    // Shows the main player as the preview figure.
    public void UpdatePreviewFigure()
    {
        if (mainPlayer != null)
            mainPlayer.SetActive(true);
    }

    public void ResetFigure()
    {
        figureMode = 3;
        SetPlayersActive(true, true, true);
    }

    // Leaves the preview: the main player object is hidden.
    public void CleanUpPreview()
    {
        if (mainPlayer != null)
            mainPlayer.SetActive(false);
    }
}
