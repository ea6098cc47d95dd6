using System.Collections;

namespace VexilEngineInternal
{
    // The immediate-mode GUI's stacks of layout state.
    public class GenericStack : Stack
    {
        public GenericStack()
        {
        }
    }
}
