namespace VexilEngine
{
    internal class SendMouseEvents
    {
        static void DoSendMouseEvents(int mouseUsed, int skipRTCameras)
        {
        }
    }
}
