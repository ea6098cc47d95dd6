using System;
using System.IO;

// MasterDataBuilder package|device|text <description> <output>: a package file, a device copy (written under the
// output folder as the game stores it) or a system-text file.
static class Program
{
    static int Main(string[] args)
    {
        if (args.Length != 3 || (args[0] != "package" && args[0] != "device" && args[0] != "text"))
        {
            Console.Error.WriteLine("usage: MasterDataBuilder package|device|text <description> <output>");
            return 2;
        }
        try
        {
            string description = File.ReadAllText(args[1]);
            if (args[0] == "package")
                File.WriteAllBytes(args[2], MasterDataText.BuildPackage(description));
            else if (args[0] == "text")
                File.WriteAllBytes(args[2], MasterDataText.BuildTextFile(description));
            else
                MasterDataText.WriteDeviceCopy(description, args[2]);
            return 0;
        }
        catch (Exception e)
        {
            Console.Error.WriteLine(args[1] + ": " + e.Message);
            return 1;
        }
    }
}
