using System.Runtime.CompilerServices;

[assembly: InternalsVisibleTo("VexilEngine.Tests")]
[assembly: InternalsVisibleTo("VexilMono.EngineTests")]
[assembly: InternalsVisibleTo("VexilExport.EngineTests")]
[assembly: InternalsVisibleTo("Assembly-CSharp")]
