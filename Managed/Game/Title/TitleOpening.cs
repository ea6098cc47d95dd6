using System;
using System.Collections;
using System.Collections.Generic;
using VexilEngine;

// State 0, the opening: the title music, the logo's entering motions, the touch prompt; a touch plays the leaving
// motions and starts the start sequence, and a second button offers to clear the download cache.
public partial class TitleScene
{
    public const double OpeningHold = (double)2.0333333f;

    [Serializable]
    public class IntroSettings
    {
        public List<MotionAnimator> motions = new List<MotionAnimator>();
        public GameObject touchPrompt;
        public int phase = 1;
        public Typedefine.timer timer;
    }

    void EnterInitialize()
    {
        OfferWallHandler offerWall = OfferWall();
        if (offerWall != null)
            offerWall.SetGuid(System != null ? System.InstallId : "");
        PlatformBinding.Instance.StartTitle();
    }

    void LeaveInitialize() { }

    void UpdateInitialize()
    {
        if (PreviousSceneName == TitleNames.CharaCreateScene)
            return;
        switch (intro.phase)
        {
        case 0:
            StartTitleMusic();
            SetActive(FindBackground(), false);
            SetActive(subMenuRoot, true);
            foreach (MotionAnimator motion in intro.motions)
            {
                if (motion == null)
                    continue;
                motion.PlayOnly(0);
                motion.ApplyBlend();
            }
            SetActive(intro.touchPrompt, false);
            intro.phase = 1;
            intro.timer = new Typedefine.timer(0);
            break;
        case 1:
            intro.timer = Typedefine.timer.Advance(intro.timer);
            if (intro.timer.value >= OpeningHold)
            {
                intro.phase = 2;
                SetActive(intro.touchPrompt, true);
                intro.timer = new Typedefine.timer(0);
            }
            break;
        case 3:
            intro.timer = Typedefine.timer.Advance(intro.timer);
            if (intro.timer.value >= OpeningHold)
            {
                SetActive(subMenuRoot, false);
                intro.phase = 4;
                intro.timer = new Typedefine.timer(0);
            }
            break;
        case 4:
            Title.Reset("Title: the start sequence begins");
            intro.phase = 0;
            stateMachine.ChangeState(StartSequence, 0);
            break;
        }
    }

    void EventInitialize(string name, object sender)
    {
        if (intro.phase != 2)
            return;
        if (name == TitleNames.StartArea)
        {
            if (GameRoot.Audio != null)
                GameRoot.Audio.PlayOneShot(4, 2, 1);
            foreach (MotionAnimator motion in intro.motions)
                if (motion != null)
                    motion.PlayOnly(1);
            SetActive(intro.touchPrompt, false);
            intro.phase = 3;
        }
        else if (name == TitleNames.CacheButton)
        {
            OpenDialog(new QuestionDialogParam {
                title = ContentsDatabase.GetSystemText(TitleNames.CacheTitleKey),
                message = ContentsDatabase.GetSystemText(TitleNames.CacheMessageKey), overlayAlpha = 0.5f,
                onChoice1 = () => {
                    PlaySe(3);
                    StartCoroutine(new ClearCacheRoutine(this));
                },
                onChoice2 = () => PlaySe(3),
                onClosed = () => { },
            });
        }
    }

    // Waits until the dialog has closed, then clears the download cache and the stored download state under the
    // connecting indicator.
    sealed class ClearCacheRoutine : IEnumerator
    {
        readonly TitleScene scene;
        int state;
        object current;

        public ClearCacheRoutine(TitleScene scene) { this.scene = scene; }

        public object Current { get { return current; } }
        public void Reset() { throw new NotSupportedException(); }

        public bool MoveNext()
        {
            int step = state;
            state = -1;
            switch (step)
            {
            case 0:
                current = new WaitForEndOfFrame();
                state = 1;
                return true;
            case 1:
            case 2:
                if (!scene.DialogReady)
                {
                    current = null;
                    state = 2;
                    return true;
                }
                CommHandler comm = GameRoot.Comm;
                if (comm != null)
                    comm.ShowConnectingIndicator(3, () => ClearCache(comm));
                else
                    ClearCache(null);
                return false;
            }
            return false;
        }

        static void ClearCache(CommHandler comm)
        {
            Caching.CleanCache();
            GlobalSystem system = GameRoot.System;
            if (system != null && system.SystemStorage != null)
            {
                SaveData.SystemStorage record = system.SystemStorage.Record;
                record.ExtraDataA = false;
                record.ExtraDataB = false;
                record.ExtraDataC = false;
                record.DataVersion = 0;
                system.SystemStorage.Save();
            }
            if (comm != null)
                comm.HideConnectingIndicator(null);
        }
    }
}
