using System;
using System.Text;
using VexilEngine;

// The title screen's remote-notification component: registers the device when it starts and hands the device token
// to the title as lower-case hexadecimal text.
public class PushNotifier : MonoBehaviour
{
    public const RemoteNotificationType RequestedTypes =
        RemoteNotificationType.Badge | RemoteNotificationType.Sound | RemoteNotificationType.Alert;

    static PushNotifier instance;

    public static PushNotifier GetInstance()
    {
        if (instance == null)
            instance = (PushNotifier)FindObjectOfType(typeof(PushNotifier));
        return instance;
    }

    void Start() { NotificationServices.RegisterForRemoteNotificationTypes(RequestedTypes); }

    public string GetDeviceTokenText()
    {
        string text;
        try
        {
            text = TokenText(NotificationServices.registrationError, NotificationServices.deviceToken);
        }
        catch (Exception)
        {
            text = null;
        }
        return text ?? "";
    }

    // The token as two lower-case hexadecimal digits per byte; null after a registration error or without a token.
    public static string TokenText(string registrationError, byte[] token)
    {
        if (!string.IsNullOrEmpty(registrationError) || token == null)
            return null;
        var text = new StringBuilder(token.Length * 2);
        foreach (byte b in token)
            text.Append(b.ToString("x2"));
        return text.ToString();
    }
}
