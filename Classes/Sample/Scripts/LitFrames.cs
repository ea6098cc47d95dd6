using VexilEngine;

namespace Sample
{
    // The lit level's script: captures the frame at frame 3 ("LitFrame.png"), turns the light 60 degrees about y,
    // captures again at frame 6 ("LitFrameTurned.png"), turns the GUI square on, captures it at frame 9
    // ("LitSquare.png") and ends the game.
    public class LitFrames : MonoBehaviour
    {
        public Light lamp;
        public GUITexture square;
        int frame;

        void Update()
        {
            frame++;
            if (frame == 3)
                Application.CaptureScreenshot("LitFrame.png");
            else if (frame == 4 && lamp != null)
                lamp.transform.rotation = Quaternion.Euler(0, 60, 0);
            else if (frame == 6)
                Application.CaptureScreenshot("LitFrameTurned.png");
            else if (frame == 7 && square != null)
                square.enabled = true;
            else if (frame == 9)
                Application.CaptureScreenshot("LitSquare.png");
            else if (frame == 11)
                Application.Quit();
        }
    }
}
