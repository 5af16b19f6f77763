// Rawbridge from C#, through P/Invoke: the library's exports with the
// Windows API calling convention (__stdcall on Windows, the C convention
// elsewhere) and ANSI strings. A call that fails throws RawbridgeException,
// which carries the library's reason (RawbridgeLastError).
using System;
using System.Runtime.InteropServices;

namespace Rawbridge
{
    public class RawbridgeException : Exception
    {
        public RawbridgeException(string function, int result, string reason)
            : base(function + ": " + reason)
        {
            Function = function;
            Result = result;
            Reason = reason;
        }

        public string Function { get; }
        public int Result { get; }
        public string Reason { get; }
    }

    [StructLayout(LayoutKind.Sequential, CharSet = CharSet.Ansi)]
    public struct SaveRequest
    {
        public string Title, Filter, DefaultExt, ProposedName, InitialDir;
    }

    public enum PointNameAnswer { Cancel = 0, KeepNames = 1, Renumber = 2 }

    public static class Library
    {
        const string Dll = "rawbridge"; // rawbridge.dll, librawbridge.so

        [UnmanagedFunctionPointer(CallingConvention.Winapi, CharSet = CharSet.Ansi)]
        public delegate void ErrorBoxFn(string text, IntPtr context);
        [UnmanagedFunctionPointer(CallingConvention.Winapi, CharSet = CharSet.Ansi)]
        public delegate int SaveDialogFn(IntPtr request, IntPtr chosen, uint chosenSize,
                                         IntPtr context);
        [UnmanagedFunctionPointer(CallingConvention.Winapi)]
        public delegate int PointNameDialogFn(IntPtr context);

        [DllImport(Dll, CallingConvention = CallingConvention.Winapi, CharSet = CharSet.Ansi)]
        public static extern int NikonToDCFile(string inputFile, string outputFile);
        [DllImport(Dll, CallingConvention = CallingConvention.Winapi, CharSet = CharSet.Ansi)]
        public static extern int NikonToKELFile(string inputFile, string outputFile);
        [DllImport(Dll, CallingConvention = CallingConvention.Winapi, CharSet = CharSet.Ansi)]
        public static extern int NikonToFieldLedgerFile(string inputFile, string outputFile,
                                                        int version);
        [DllImport(Dll, CallingConvention = CallingConvention.Winapi, CharSet = CharSet.Ansi)]
        public static extern short DCFileToNikon(string inputFile, string outputFile);
        [DllImport(Dll, CallingConvention = CallingConvention.Winapi)]
        public static extern void RawbridgeSetDialogs(ErrorBoxFn errorBox, SaveDialogFn saveDialog,
                                                      PointNameDialogFn pointNameDialog,
                                                      IntPtr context);
        // The text belongs to the library: read it, never free it.
        [DllImport(Dll, CallingConvention = CallingConvention.Winapi)]
        static extern IntPtr RawbridgeLastError();

        public static string LastError()
        {
            return Marshal.PtrToStringAnsi(RawbridgeLastError()) ?? "";
        }
    }

    // The exports as methods that throw on failure, and dialogs as C# functions.
    public static class Converter
    {
        static void Check(string function, int result, int ok)
        {
            if (result != ok)
                throw new RawbridgeException(function, result, Library.LastError());
        }

        // Without an output name the save dialog asks.
        public static void NikonToDC(string input, string output = null)
        {
            Check("NikonToDCFile", Library.NikonToDCFile(input, output), -1);
        }

        public static void NikonToKEL(string input, string output = null)
        {
            Check("NikonToKELFile", Library.NikonToKELFile(input, output), -1);
        }

        public static void NikonToFieldLedger(string input, string output = null, int version = 1130)
        {
            Check("NikonToFieldLedgerFile", Library.NikonToFieldLedgerFile(input, output, version), -1);
        }

        // Result 2: no usable point in the DC file; 0: failed or cancelled.
        public static void DCToNikon(string input, string output)
        {
            Check("DCFileToNikon", Library.DCFileToNikon(input, output), 1);
        }

        // Kept here so that the collector leaves them while the library holds them.
        static Library.ErrorBoxFn errorBox;
        static Library.SaveDialogFn saveDialog;
        static Library.PointNameDialogFn pointNameDialog;

        // null restores the library's default of that dialog. The save dialog
        // returns the chosen name, or null to cancel.
        public static void SetDialogs(Action<string> showError, Func<SaveRequest, string> chooseOutput,
                                      Func<PointNameAnswer> askPointNames)
        {
            errorBox = showError == null ? null : new Library.ErrorBoxFn((text, _) => showError(text));
            saveDialog = chooseOutput == null ? null : new Library.SaveDialogFn(
                (request, chosen, size, _) => {
                    try {
                        string name = chooseOutput(Marshal.PtrToStructure<SaveRequest>(request));
                        return name == null ? 0 : CopyAnsi(name, chosen, size);
                    } catch (Exception) {
                        return 0; // nothing may unwind into the library: a cancel
                    }
                });
            pointNameDialog = askPointNames == null ? null
                : new Library.PointNameDialogFn(_ => (int)askPointNames());
            Library.RawbridgeSetDialogs(errorBox, saveDialog, pointNameDialog, IntPtr.Zero);
        }

        // Writes name and its terminating zero to the library's buffer: 1, or 0 when it does not fit.
        static int CopyAnsi(string name, IntPtr buffer, uint size)
        {
            IntPtr ansi = Marshal.StringToHGlobalAnsi(name);
            try {
                int length = 0;
                while (Marshal.ReadByte(ansi, length) != 0)
                    ++length;
                if (length >= size)
                    return 0;
                byte[] bytes = new byte[length + 1];
                Marshal.Copy(ansi, bytes, 0, length + 1);
                Marshal.Copy(bytes, 0, buffer, length + 1);
                return 1;
            } finally {
                Marshal.FreeHGlobal(ansi);
            }
        }
    }
}
