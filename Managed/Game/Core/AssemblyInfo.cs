using System.Runtime.CompilerServices;

[assembly: InternalsVisibleTo("Assembly-CSharp.Tests")]
[assembly: InternalsVisibleTo("Assembly-CSharp.EngineTests")]
