using System;
using System.Collections;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace VexilEngine
{
    // A modular particle effect: play and pause it (with the particle systems below it, by default), ask whether
    // it has stopped and whether it loops, and set the colour new particles start with.
    public sealed class ParticleSystem : Component
    {
        public extern bool isStopped { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        public extern bool loop { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        public Color startColor
        {
            set { INTERNAL_set_startColor(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void INTERNAL_set_startColor(ref Color value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void Internal_Play(ParticleSystem self);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void Internal_Pause(ParticleSystem self);

        public void Play()
        {
            Play(true);
        }

        public void Play(bool withChildren)
        {
            if (!withChildren)
            {
                Internal_Play(this);
                return;
            }
            foreach (ParticleSystem system in GetParticleSystems(this))
                Internal_Play(system);
        }

        public void Pause()
        {
            Pause(true);
        }

        public void Pause(bool withChildren)
        {
            if (!withChildren)
            {
                Internal_Pause(this);
                return;
            }
            foreach (ParticleSystem system in GetParticleSystems(this))
                Internal_Pause(system);
        }

        // The root and every particle system reached through children that have one, depth first; null for a
        // missing root.
        internal static ParticleSystem[] GetParticleSystems(ParticleSystem root)
        {
            if (!root)
                return null;
            List<ParticleSystem> systems = new List<ParticleSystem>();
            systems.Add(root);
            GetDirectParticleSystemChildrenRecursive(root.transform, systems);
            return systems.ToArray();
        }

        private static void GetDirectParticleSystemChildrenRecursive(Transform transform, List<ParticleSystem> particleSystems)
        {
            IEnumerator children = transform.GetEnumerator();
            try
            {
                while (children.MoveNext())
                {
                    Transform child = (Transform)children.Current;
                    ParticleSystem system = child.gameObject.GetComponent<ParticleSystem>();
                    if (system != null)
                    {
                        particleSystems.Add(system);
                        GetDirectParticleSystemChildrenRecursive(child, particleSystems);
                    }
                }
            }
            finally
            {
                IDisposable disposable = children as IDisposable;
                if (disposable != null)
                    disposable.Dispose();
            }
        }
    }
}
