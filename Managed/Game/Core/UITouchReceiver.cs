// A touchable with no reactions of its own: other components on its object may answer the messages.
public class UITouchReceiver : UITouchable
{
}
