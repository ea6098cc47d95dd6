using System;
using System.Collections.Generic;

namespace CMotion
{
    // The clock of one track: a time that runs over a duration (forwards or backwards), with a start delay, a speed
    // factor and optional looping with a wait between passes and a limit of extra passes.
    public class Player
    {
        public struct PlayInformation
        {
            public bool updated;
            public bool reachedEnd;
            public bool finished;

            public PlayInformation(bool updated, bool reachedEnd, bool finished)
            {
                this.updated = updated;
                this.reachedEnd = reachedEnd;
                this.finished = finished;
            }
        }

        bool playing;
        bool paused;
        bool finished;
        float time;
        float delayRemaining;
        float loopWaitRemaining;
        int loopCount;
        bool active;
        bool changed = true;
        float duration = 1f;
        bool reverse;
        float speed = 1f;
        float delay;
        bool loop;
        float loopInterval;
        int loopLimit;

        public Player()
        {
            duration = 1f;
            Init();
            Stop();
        }

        public bool Playing { get { return playing; } set { playing = value; } }
        public bool Paused { get { return paused; } set { paused = value; } }
        public bool Finished { get { return finished; } set { finished = value; } }
        public float Time { get { return time; } set { time = value; } }
        public float DelayRemaining { get { return delayRemaining; } set { delayRemaining = value; } }
        public float LoopWaitRemaining { get { return loopWaitRemaining; } set { loopWaitRemaining = value; } }
        public int LoopCount { get { return loopCount; } set { loopCount = value; } }
        public bool Active { get { return active; } set { active = value; } }
        public bool Changed { get { return changed; } set { changed = value; } }
        public float Duration { get { return duration; } set { duration = value; } }
        public bool Reverse { get { return reverse; } set { reverse = value; } }
        public float Speed { get { return speed; } set { speed = value; } }
        public float Delay { get { return delay; } set { delay = value; } }
        public bool Loop { get { return loop; } set { loop = value; } }
        public float LoopInterval { get { return loopInterval; } set { loopInterval = value; } }
        public int LoopLimit { get { return loopLimit; } set { loopLimit = value; } }

        public void SetDuration(float seconds) { duration = seconds; }

        public void Init()
        {
            speed = 1f;
            reverse = false;
            delay = 0f;
            delayRemaining = 0f;
            SetLoop(false, 0f, 0);
        }

        public void SetLoop(bool loop, float interval, int limit)
        {
            this.loop = loop;
            loopInterval = interval;
            loopLimit = limit;
        }

        public void SetSpeed(float speed, bool reverse)
        {
            this.speed = speed;
            this.reverse = reverse;
        }

        public void SetDelay(float d)
        {
            delay = d;
            delayRemaining = d;
        }

        // An endless loop counts as finished as soon as it plays, so nobody waiting for all tracks waits forever.
        void ApplyEndlessLoopRule()
        {
            if (loop && loopLimit <= 0)
                finished = true;
        }

        public void Play()
        {
            active = true;
            changed = true;
            playing = true;
            paused = false;
            finished = false;
            ApplyEndlessLoopRule();
        }

        public void Pause()
        {
            active = false;
            changed = true;
            playing = true;
            paused = true;
            finished = false;
            ApplyEndlessLoopRule();
        }

        public void Finish()
        {
            active = false;
            changed = true;
            playing = true;
            paused = true;
            finished = true;
        }

        public void Stop()
        {
            active = false;
            changed = true;
            playing = false;
            paused = false;
            finished = false;
            Rewind();
            active = false;
            changed = true;
        }

        public void Rewind()
        {
            active = true;
            changed = true;
            ResetTime();
            delayRemaining = delay;
            loopWaitRemaining = 0f;
            loopCount = 0;
        }

        public void ResetTime()
        {
            active = true;
            changed = true;
            time = reverse ? duration : 0f;
        }

        public void SetEndTime()
        {
            active = true;
            changed = true;
            time = reverse ? 0f : duration;
        }

        public float GetProgress()
        {
            double q = (double)time / duration;
            if (double.IsNaN(q) || double.IsInfinity(q))
                return 0f;
            return (float)q;
        }

        public bool ShouldLoop()
        {
            if (!loop)
                return false;
            if (loopLimit > 0)
                return loopCount < loopLimit;
            return true;
        }

        public PlayInformation Advance(float dt)
        {
            if (!active)
                changed = false;
            if (!playing || paused)
                return new PlayInformation(false, false, false);
            float step = dt * speed;
            if (delayRemaining > 0f)
            {
                delayRemaining -= step;
                if (delayRemaining > 0f)
                    return new PlayInformation(false, false, false);
                step = Math.Abs(delayRemaining);
            }
            if (loopWaitRemaining > 0f)
            {
                loopWaitRemaining -= step;
                if (loopWaitRemaining > 0f)
                    return new PlayInformation(false, false, false);
                step = Math.Abs(loopWaitRemaining);
            }
            bool reachedEnd;
            float overshoot;
            if (!reverse)
            {
                time += step;
                reachedEnd = time >= duration;
                overshoot = time - duration;
            }
            else
            {
                time -= step;
                reachedEnd = time <= 0f;
                overshoot = time;
            }
            bool done = false;
            if (reachedEnd)
            {
                if (ShouldLoop())
                {
                    loopCount += 1;
                    loopWaitRemaining = loopInterval;
                    ResetTime();
                    // The overshoot carries into the next pass (negative when running backwards).
                    time += overshoot;
                }
                else
                {
                    SetEndTime();
                    Finish();
                    done = true;
                }
            }
            return new PlayInformation(true, reachedEnd, done);
        }
    }

    // Base of every code-defined track: a clock, an output state and two parameter states.
    public class Track
    {
        Player player;
        MotionState state;
        MotionState startState;
        MotionState endState;
        float turns;

        public Track()
        {
            player = new Player();
            state = new MotionState();
            startState = new MotionState();
            endState = new MotionState();
            OnCreate();
        }

        public Player Player { get { return player; } set { player = value; } }
        public MotionState State { get { return state; } set { state = value; } }
        public MotionState StartState { get { return startState; } set { startState = value; } }
        public MotionState EndState { get { return endState; } set { endState = value; } }
        public float Turns { get { return turns; } set { turns = value; } }

        public virtual void OnFinish() {}
        public virtual void OnReachEnd(bool loop, int loopLimit, int loopCount) {}
        public virtual void Evaluate(float t) {}
        public virtual void OnCreate() {}

        public void Update(float dt)
        {
            Player.PlayInformation info = player.Advance(dt);
            if (info.updated)
                Evaluate(player.GetProgress());
            if (info.reachedEnd)
                OnReachEnd(player.Loop, player.LoopLimit, player.LoopCount);
            if (info.finished)
                OnFinish();
        }

        public void ApplyCurrent()
        {
            Evaluate(player.GetProgress());
        }

        public static double RadToDeg(double x)
        {
            return x * 57.29578;
        }

        // The wave weight of the swinging tracks: the sine of (360 x turns x t) x 57.29578, with the product formed
        // in single precision. The code-defined motions' lengths and turn counts are tuned for this form.
        public float Periodic(float t)
        {
            float phase = 360f * turns * t;
            return (float)Math.Sin(RadToDeg(phase));
        }
    }

    // A motion: tracks played together whose outputs combine into one state each frame.
    public class MotionSet
    {
        List<Track> tracks = new List<Track>();
        MotionState state = new MotionState();
        bool initialized;
        int parameter;
        bool masked;
        bool playing;
        bool finished;
        bool changed = true;

        public bool Playing { get { return playing; } set { playing = value; } }
        public bool Finished { get { return finished; } set { finished = value; } }
        public MotionState State { get { return state; } set { state = value; } }
        public bool Changed { get { return changed; } set { changed = value; } }
        public bool Masked { set { masked = value; } }
        public int Parameter { get { return parameter; } }
        public bool Initialized { get { return initialized; } }
        public List<Track> Tracks { get { return tracks; } }

        public virtual void OnInitialize() {}

        public void Initialize(int parameter)
        {
            if (initialized)
                return;
            initialized = true;
            this.parameter = parameter;
            OnInitialize();
            Recompute();
            changed = true;
        }

        public void Clear()
        {
            tracks.Clear();
            initialized = false;
            changed = true;
        }

        public void AddTrack(Track track)
        {
            tracks.Add(track);
        }

        public void Play()
        {
            playing = true;
            changed = true;
            foreach (Track t in tracks)
                if (t != null)
                    t.Player.Play();
        }

        public void Pause()
        {
            playing = true;
            changed = true;
            foreach (Track t in tracks)
                if (t != null)
                    t.Player.Pause();
        }

        public void Stop()
        {
            playing = false;
            changed = true;
            foreach (Track t in tracks)
                if (t != null)
                    t.Player.Stop();
        }

        public void Rewind()
        {
            changed = true;
            foreach (Track t in tracks)
                if (t != null)
                    t.Player.Rewind();
        }

        void Combine(Track t)
        {
            if (masked)
                state.CombineMasked(t.State);
            else
                state.CombineAll(t.State);
        }

        public void Recompute()
        {
            changed = true;
            state.Reset();
            foreach (Track t in tracks)
            {
                if (t == null)
                    continue;
                t.ApplyCurrent();
                if (t.Player.Playing)
                    Combine(t);
            }
        }

        public void CheckFinished()
        {
            int count = 0;
            foreach (Track t in tracks)
                if (t != null && t.Player.Finished)
                    count++;
            finished = count >= tracks.Count;
        }

        public void Update(float dt)
        {
            bool any = false;
            foreach (Track t in tracks)
            {
                if (t == null)
                    continue;
                if (!masked || t.Player.Changed)
                {
                    any = true;
                    t.Update(dt);
                }
            }
            if (!any)
            {
                changed = false;
                // A motion without tracks (a placeholder or an unhandled variant) ends at its first update, so
                // whoever waits for it goes on.
                if (tracks.Count == 0 && !finished)
                    CheckFinished();
                return;
            }
            changed = true;
            state.Reset();
            foreach (Track t in tracks)
                if (t != null && t.Player.Playing)
                    Combine(t);
            if (!finished)
                CheckFinished();
        }
    }
}
