using System.Runtime.CompilerServices;

[assembly: InternalsVisibleTo("Assembly-CSharp.Tests")]
[assembly: InternalsVisibleTo("Assembly-CSharp.EngineTests")]
[assembly: InternalsVisibleTo("VexilFuzzGameDecoders")]
[assembly: InternalsVisibleTo("VexilFuzzCommCompletion")]
[assembly: InternalsVisibleTo("VexilFuzzSaveRecords")]
[assembly: InternalsVisibleTo("VexilBenchGameDecoding")]
