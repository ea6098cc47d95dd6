using VexilEngine;

// A full-screen background on its object: one of a list of materials from the scene data, or a given texture through
// a material of the component's own, always over the whole 960 x 640 reference screen.
public class BackgroundImage : MonoBehaviour
{
    // The shader of the component's own material.
    public const string ShaderName = "Unlit/Texture";

    public Material[] Materials;
    public Material OwnMaterial;

    // Shows the material at index of the list; an index outside the list changes nothing.
    public void ShowMaterial(int index)
    {
        if (Materials == null || index < 0 || index >= Materials.Length)
            return;
        Show(Materials[index]);
    }

    // Shows the texture through the component's own material, made on first use.
    public void ShowTexture(Texture texture)
    {
        if (texture == null)
            return;
        if (OwnMaterial == null)
        {
            Shader shader = Shader.Find(ShaderName);
            if (shader == null)
                return;
            OwnMaterial = new Material(shader);
        }
        OwnMaterial.mainTexture = texture;
        Show(OwnMaterial);
    }

    void Show(Material material)
    {
        Renderer target = GetComponent<Renderer>();
        if (target != null)
            target.sharedMaterial = material;
        MeshPart part = GetComponent<MeshPart>();
        if (part != null)
            part.SetRect(0, 0, 960, 640);
    }

    protected void OnDestroy()
    {
        if (OwnMaterial != null)
        {
            Destroy(OwnMaterial);
            OwnMaterial = null;
        }
    }
}
