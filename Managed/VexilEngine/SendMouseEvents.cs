namespace VexilEngine
{
    // Turns the primary mouse button into messages on the scene objects under the mouse: GUI elements through each
    // camera's GUI layer (slot 0), colliders through ray casts (slot 1).
    internal class SendMouseEvents
    {
        const string kPress = "OnMouseDown";
        const string kClick = "OnMouseUpAsButton";
        const string kRelease = "OnMouseUp";
        const string kDrag = "OnMouseDrag";
        const string kEnter = "OnMouseEnter";
        const string kOver = "OnMouseOver";
        const string kExit = "OnMouseExit";

        struct HitInfo
        {
            public GameObject target;
            public Camera camera;

            public void SendMessage(string name)
            {
                target.SendMessage(name, null, SendMessageOptions.DontRequireReceiver);
            }

            public static implicit operator bool(HitInfo info)
            {
                return info.target != null && info.camera != null;
            }

            public static bool Compare(HitInfo lhs, HitInfo rhs)
            {
                return lhs.target == rhs.target && lhs.camera == rhs.camera;
            }
        }

        static readonly HitInfo[] m_LastHit = { new HitInfo(), new HitInfo() };
        static readonly HitInfo[] m_MouseDownHit = { new HitInfo(), new HitInfo() };
        static readonly RaycastHit2D[] m_RaycastHits2D = new RaycastHit2D[1];

        internal static void DoSendMouseEvents(int mouseUsed, int skipRTCameras)
        {
            var current = new HitInfo[2];
            Vector3 mousePosition = Input.mousePosition;
            Camera[] cameras = Camera.allCameras;
            if (mouseUsed == 0)
            {
                foreach (Camera camera in cameras)
                {
                    if (skipRTCameras != 0 && camera.targetTexture != null)
                        continue;
                    if (!camera.pixelRect.Contains(mousePosition))
                        continue;
                    GUILayer layer = camera.GetComponent<GUILayer>();
                    if (layer)
                    {
                        GUIElement element = layer.HitTest(mousePosition);
                        if (element)
                        {
                            current[0].target = element.gameObject;
                            current[0].camera = camera;
                        }
                    }
                    if (camera.eventMask == 0)
                        continue;
                    if (camera.farClipPlane > 0)
                    {
                        Ray ray = camera.ScreenPointToRay(mousePosition);
                        float distance = camera.farClipPlane;
                        int mask = camera.cullingMask & camera.eventMask & -5;
                        RaycastHit hit;
                        if (Physics.Raycast(ray, out hit, distance, mask))
                        {
                            current[1].camera = camera;
                            current[1].target = hit.rigidbody ? hit.rigidbody.gameObject : hit.collider.gameObject;
                            continue;
                        }
                        if (Physics2D.GetRayIntersectionNonAlloc(ray, m_RaycastHits2D, distance, mask) == 1)
                        {
                            current[1].camera = camera;
                            current[1].target = m_RaycastHits2D[0].rigidbody
                                ? m_RaycastHits2D[0].rigidbody.gameObject
                                : m_RaycastHits2D[0].collider.gameObject;
                        }
                        continue;
                    }
                    if (camera.clearFlags == CameraClearFlags.Skybox || camera.clearFlags == CameraClearFlags.SolidColor)
                    {
                        current[1].target = null;
                        current[1].camera = null;
                    }
                }
            }
            for (int i = 0; i < 2; ++i)
                SendEvents(i, current[i]);
        }

        static void SendEvents(int i, HitInfo hit)
        {
            bool down = Input.GetMouseButtonDown(0);
            bool held = Input.GetMouseButton(0);
            if (down)
            {
                if (hit)
                {
                    m_MouseDownHit[i] = hit;
                    m_MouseDownHit[i].SendMessage(kPress);
                }
            }
            else if (!held)
            {
                if (m_MouseDownHit[i])
                {
                    if (HitInfo.Compare(hit, m_MouseDownHit[i]))
                        m_MouseDownHit[i].SendMessage(kClick);
                    m_MouseDownHit[i].SendMessage(kRelease);
                    m_MouseDownHit[i] = new HitInfo();
                }
            }
            else if (m_MouseDownHit[i])
                m_MouseDownHit[i].SendMessage(kDrag);

            if (HitInfo.Compare(hit, m_LastHit[i]))
            {
                if (hit)
                    hit.SendMessage(kOver);
            }
            else
            {
                if (m_LastHit[i])
                    m_LastHit[i].SendMessage(kExit);
                if (hit)
                {
                    hit.SendMessage(kEnter);
                    hit.SendMessage(kOver);
                }
            }
            m_LastHit[i] = hit;
        }
    }
}
