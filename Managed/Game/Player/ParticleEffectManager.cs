using VexilEngine;

// The particle effects of a scene.
public class ParticleEffectManager : MonoBehaviour
{
}
