using System;
using System.IO;

// The content serializer's side of the cross-check against an independent Protocol Buffers implementation:
//   ContentsPeerTool.exe write <sample>   writes the sample record's bytes to standard output
//   ContentsPeerTool.exe read <sample>    reads standard input as the sample's type and writes it again
static class ContentsPeerTool
{
    static int Main(string[] args)
    {
        if (args.Length != 2)
        {
            Console.Error.WriteLine("usage: ContentsPeerTool.exe write|read <sample>");
            return 2;
        }
        object sample = Sample(args[1]);
        if (sample == null)
        {
            Console.Error.WriteLine("unknown sample " + args[1]);
            return 2;
        }
        var model = new ContentsTypeModel();
        object record = sample;
        if (args[0] == "read")
        {
            var input = new MemoryStream();
            Console.OpenStandardInput().CopyTo(input);
            input.Position = 0;
            record = model.Deserialize(input, null, RootOf(sample));
        }
        else if (args[0] != "write")
        {
            Console.Error.WriteLine("unknown command " + args[0]);
            return 2;
        }
        var output = new MemoryStream();
        model.Serialize(output, record);
        using (Stream stdout = Console.OpenStandardOutput())
            output.WriteTo(stdout);
        return 0;
    }

    static Type RootOf(object sample)
    {
        Type type = sample.GetType();
        while (type.BaseType != typeof(object) && type.BaseType != typeof(ValueType))
            type = type.BaseType;
        return type;
    }

    static object Sample(string name)
    {
        switch (name)
        {
            case "headed":
                return new Table100
                {
                    Stamp = -7,
                    Label = "chips/",
                    Rows = new[]
                    {
                        new Table100Record { Value1 = -5, Id = 4000000000, Name = "A\u00e9", Value4 = 300 },
                        null,
                        new Table100Record { Id = 1 },
                    },
                };
            case "list":
                return new Table213
                {
                    Rows = new[]
                    {
                        new Table213Record { Level = 200, Experience = new[] { 0, -1, 300 }, NextExperience = new int[0] },
                    },
                };
            case "keyed":
                return new TextTable
                {
                    Rows = new[]
                    {
                        new TextRecord { Key = new NumberKey { Value = -2 }, Text = "" },
                        new TextRecord { Key = new NameKey { Value = "name" }, Text = "t" },
                        new TextRecord { Key = new QuintKey { Values = new[] { 1, 0, -3 } } },
                    },
                };
            case "figure":
                return new FigureData
                {
                    Bodies = new[] { new FigureSectionB { Value1 = 3, Value2 = "body", Value15 = -1.5f, Value19 = -9 } },
                    Colors = new[] { new FigureSectionD { Value1 = 1, Value2 = new[] { 0, 0, 5 }, Value4 = new[] { -1 } } },
                };
            case "palette":
                return new ColorPalette
                {
                    Palette0 = new[] { new ColorValue { A = 1f, R = 0.5f }, new ColorValue() },
                    Palette1 = new[] { new ColorValue { B = 3.25e-3f, G = float.MaxValue } },
                };
        }
        return null;
    }
}
