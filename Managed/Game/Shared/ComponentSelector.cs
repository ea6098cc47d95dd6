// A component that names which of its object's paired components it works with (GameUtil.FindComponentPair).
public interface IComponentSelector
{
    int Selector { get; }
}

// A component that a selector may pass over: it answers true to skip itself for that selector.
public interface IComponentSelectorMatch
{
    bool MatchesSelector(int selector);
}
