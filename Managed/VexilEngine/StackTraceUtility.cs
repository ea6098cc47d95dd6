using System;
using System.Diagnostics;
using System.Reflection;
using System.Text;

namespace VexilEngine
{
    // Turns managed exceptions and call stacks into the text that goes with log messages. The engine looks up
    // SetProjectFolder, ExtractStackTrace, ExtractStringFromExceptionInternal and PostprocessStacktrace by name.
    public class StackTraceUtility
    {
        static string projectFolder = "";

        // Text that introduces a frame's location; the engine's stack-trace parser looks for it.
        const string kLocationOpener = " (at ";

        static readonly string[] kSystemTypePrefixes =
        {
            "System.", "Mono.", "VexilEngine.", "VexilEditor.", "VexilEditorInternal.", "Microsoft.",
        };

        const string kDropPrefix = "VexilEngine.Debug:Internal_Log";
        const string kStopPrefix = "VexilEngine.SetupCoroutine:InvokeMember";
        const string kSystemFrameCut = " [0x";
        const string kExcludeOwnFrames = "VexilEngine.StackTraceUtility";
        const string kExcludeWrapper = "(wrapper ";
        const string kKeepWrapper = "(wrapper delegate-invoke)";
        const string kFrameLead = "at ";
        const string kOffsetStart = "[0x";
        const string kOffsetEnd = "]";
        const string kUnknownFileMarker = " in <";
        const string kLocationMarker = "] in ";

        internal static void SetProjectFolder(string folder)
        {
            projectFolder = folder ?? "";
        }

        public static string ExtractStackTrace()
        {
            StackTrace trace = new StackTrace(1, true);
            return ExtractFormattedStackTrace(trace);
        }

        static bool IsSystemStacktraceType(object name)
        {
            string text = name as string;
            if (text == null)
                return false;
            foreach (string prefix in kSystemTypePrefixes)
            {
                if (text.StartsWith(prefix, StringComparison.Ordinal))
                    return true;
            }
            return false;
        }

        public static string ExtractStringFromException(object exception)
        {
            string message;
            string stackTrace;
            ExtractStringFromExceptionInternal(exception, out message, out stackTrace);
            return message + "\n" + stackTrace;
        }

        internal static void ExtractStringFromExceptionInternal(object exceptionObject, out string message,
                                                                out string stackTrace)
        {
            if (exceptionObject == null)
                throw new ArgumentException("ExtractStringFromExceptionInternal called with a null exception");
            Exception exception = exceptionObject as Exception;
            if (exception == null)
                throw new ArgumentException("ExtractStringFromExceptionInternal called with an object that is not an exception");

            string outerTrace = exception.StackTrace;
            StringBuilder builder = new StringBuilder(outerTrace == null ? 512 : outerTrace.Length * 2);
            message = "";
            string traceText = "";
            while (exception != null)
            {
                string ownTrace = exception.StackTrace ?? "";
                if (traceText.Length == 0)
                    traceText = ownTrace;
                else
                    traceText = ownTrace + "\n" + traceText;

                string thisMessage = exception.GetType().Name;
                string exceptionMessage = exception.Message ?? "";
                if (exceptionMessage.Trim().Length != 0)
                    thisMessage = thisMessage + ": " + exceptionMessage;
                message = thisMessage;
                if (exception.InnerException != null)
                    traceText = "Rethrow as " + thisMessage + "\n" + traceText;
                exception = exception.InnerException;
            }
            builder.Append(traceText);
            builder.Append("\n");
            builder.Append(ExtractStackTrace());
            stackTrace = builder.ToString();
        }

        internal static string PostprocessStacktrace(string oldString, bool stripEngineInternalInformation)
        {
            if (oldString == null)
                return String.Empty;
            string[] lines = oldString.Split('\n');
            StringBuilder builder = new StringBuilder(oldString.Length);
            for (int i = 0; i < lines.Length; i++)
                lines[i] = lines[i].Trim();

            for (int i = 0; i < lines.Length; i++)
            {
                string line = lines[i];
                if (line.Length == 0 || line[0] == '\n' || line.StartsWith(kDropPrefix, StringComparison.Ordinal))
                    continue;
                if (stripEngineInternalInformation && line.StartsWith(kStopPrefix, StringComparison.Ordinal))
                    break;

                if (stripEngineInternalInformation && i < lines.Length - 1 && IsSystemStacktraceType(FrameText(line)))
                {
                    if (IsSystemStacktraceType(FrameText(lines[i + 1])))
                        continue;
                    int cut = line.IndexOf(kSystemFrameCut, StringComparison.Ordinal);
                    if (cut != -1)
                        line = line.Substring(0, cut);
                }

                if (line.IndexOf(kExcludeOwnFrames, StringComparison.Ordinal) != -1)
                    continue;
                if (line.IndexOf(kExcludeWrapper, StringComparison.Ordinal) != -1 &&
                    line.IndexOf(kKeepWrapper, StringComparison.Ordinal) == -1)
                    continue;
                if (stripEngineInternalInformation && line.StartsWith("<", StringComparison.Ordinal) &&
                    line.EndsWith(">", StringComparison.Ordinal))
                    continue;

                builder.Append(RewriteFrame(line));
                builder.Append("\n");
            }
            return builder.ToString();
        }

        static string FrameText(string line)
        {
            return line.StartsWith(kFrameLead, StringComparison.Ordinal) ? line.Substring(kFrameLead.Length) : line;
        }

        static string RewriteFrame(string line)
        {
            line = FrameText(line);

            // A frame without symbols has no location worth keeping.
            int unknown = line.IndexOf(kUnknownFileMarker, StringComparison.Ordinal);
            if (unknown != -1)
            {
                int offset = line.IndexOf(kOffsetStart, StringComparison.Ordinal);
                line = line.Substring(0, offset != -1 && offset < unknown ? offset : unknown).TrimEnd();
            }

            int start = line.IndexOf(kOffsetStart, StringComparison.Ordinal);
            if (start != -1)
            {
                int end = line.IndexOf(kOffsetEnd, start, StringComparison.Ordinal);
                if (end != -1)
                    line = line.Remove(start, end - start);
            }

            if (projectFolder.Length != 0)
                line = line.Replace(projectFolder, "");
            line = line.Replace('\\', '/');

            int location = line.LastIndexOf(kLocationMarker, StringComparison.Ordinal);
            if (location != -1)
            {
                line = line.Remove(location, kLocationMarker.Length).Insert(location, kLocationOpener.TrimStart());
                line = line + ")";
            }
            return line;
        }

        public static string ExtractFormattedStackTrace(StackTrace stackTrace)
        {
            StringBuilder builder = new StringBuilder(255);
            for (int i = 0; i < stackTrace.FrameCount; i++)
            {
                StackFrame frame = stackTrace.GetFrame(i);
                MethodBase method = frame.GetMethod();
                if (method == null)
                    continue;
                Type classType = method.DeclaringType;
                if (classType == null)
                    continue;

                string ns = classType.Namespace;
                if (!String.IsNullOrEmpty(ns))
                {
                    builder.Append(ns);
                    builder.Append(".");
                }
                builder.Append(classType.Name);
                builder.Append(":");
                builder.Append(method.Name);
                builder.Append("(");
                ParameterInfo[] parameters = method.GetParameters();
                for (int j = 0; j < parameters.Length; j++)
                {
                    if (j != 0)
                        builder.Append(", ");
                    builder.Append(parameters[j].ParameterType.Name);
                }
                builder.Append(")");

                string fileName = frame.GetFileName();
                bool isDebugLog = classType.Name == "Debug" && classType.Namespace == "VexilEngine";
                if (fileName != null && !isDebugLog)
                {
                    builder.Append(kLocationOpener);
                    if (projectFolder.Length != 0 && fileName.Replace('\\', '/').StartsWith(projectFolder, StringComparison.Ordinal))
                        fileName = fileName.Substring(projectFolder.Length);
                    builder.Append(fileName);
                    builder.Append(":");
                    builder.Append(frame.GetFileLineNumber().ToString());
                    builder.Append(")");
                }
                builder.Append("\n");
            }
            return builder.ToString();
        }
    }
}
