using System;

// Settings of the installation (server addresses, the save store's key, the connection's time-outs): each has a
// built-in default and may be replaced through the environment variable of its name. Values are never logged.
public static class GameSettings
{
    public static string Get(string name, string builtIn)
    {
        string value = Environment.GetEnvironmentVariable(name);
        return string.IsNullOrEmpty(value) ? builtIn : value;
    }
}
