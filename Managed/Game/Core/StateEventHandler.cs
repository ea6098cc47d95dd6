// The event handler of one state: takes an event name and its sender.
public delegate void StateEventHandler(string name, object sender);
