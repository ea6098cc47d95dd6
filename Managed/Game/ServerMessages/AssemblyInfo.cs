using System.Runtime.CompilerServices;

[assembly: InternalsVisibleTo("CommDLL.Tests")]
