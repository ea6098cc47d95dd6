using VexilEngine;

// The game's sound facade.
public class MainAudio : MonoBehaviour
{
    public void PlaySeCue0() { }
    public void PlaySeCue1() { }
    public void PlaySeCue3() { }
    public void PlaySeCue5() { }
    public void PlaySeCue6() { }
    public void PlaySeCue7() { }
    public void StopMusic() { }
    public void StopTrack1() { }
    public void StopTrack2() { }
    public void StopTrack3() { }
}
