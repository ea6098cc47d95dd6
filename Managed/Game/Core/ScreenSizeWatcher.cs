using System;
using System.Collections;
using VexilEngine;

// Tells its owner when the screen's size changes: the watch routine calls back at once and then on each change,
// once per frame, until watching is cleared.
public class ScreenSizeWatcher
{
    public int knownWidth = -1;
    public int knownHeight = -1;
    public bool watching;

    public IEnumerator WatchRoutine(Action callback)
    {
        watching = true;
        while (watching)
        {
            int width = Screen.width, height = Screen.height;
            if (width != knownWidth || height != knownHeight)
            {
                knownWidth = width;
                knownHeight = height;
                if (callback != null)
                    callback();
            }
            yield return null;
        }
    }
}
