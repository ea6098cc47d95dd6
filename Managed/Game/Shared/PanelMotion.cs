using System;
using System.Collections;
using VexilEngine;

// Opens (motion 0) or closes (motion 1) a panel through its motion animator and calls back once the motion ended.
public class PanelMotion : MonoBehaviour
{
    public void ShowOpened()
    {
        var animator = GetComponent<MotionAnimator>();
        if (animator == null)
            return;
        animator.PlayOnly(0);
        animator.ApplyBlend();
        animator.CompleteEntry(0);
    }

    public void PlayOpen(Action callback) { StartCoroutine(PlayRoutine(0, callback)); }
    public void PlayClose(Action callback) { StartCoroutine(PlayRoutine(1, callback)); }

    IEnumerator PlayRoutine(int entry, Action callback)
    {
        var animator = GetComponent<MotionAnimator>();
        if (animator != null)
        {
            animator.PlayOnly(entry);
            animator.ApplyBlend();
            while (!animator.IsFinished(entry))
                yield return null;
        }
        if (callback != null)
            callback();
    }
}
