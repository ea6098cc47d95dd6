// A dialog whose message stands in a list, written just after the opening motion.
public class LineListDialogParam : DialogParam
{
}
