// Converts a Nikon raw job with the Rawbridge library: to a DC file named
// through the save dialog, to a KEL file, and the DC file on to a Nikon point
// upload file with the points renumbered. A failure prints the reason.
//
// usage: mono convert.exe JOB.raw OUTPUT-FOLDER
// writes OUTPUT-FOLDER/JOB.dc, JOB.kel and JOB.txt
using System;
using System.IO;
using Rawbridge;

static class Program
{
    static int Main(string[] args)
    {
        if (args.Length != 2) {
            Console.Error.WriteLine("usage: convert.exe JOB.raw OUTPUT-FOLDER");
            return 2;
        }
        string job = args[0], folder = args[1], dc = null;
        Converter.SetDialogs(
            text => Console.Error.WriteLine("error box: " + text),
            request => dc = Path.Combine(folder, request.ProposedName), // JOB.dc in the folder
            () => PointNameAnswer.Renumber);
        try {
            Converter.NikonToDC(job); // no output name: the save dialog names it
            string stem = dc.Substring(0, dc.Length - ".dc".Length);
            Converter.NikonToKEL(job, stem + ".kel");
            Converter.DCToNikon(dc, stem + ".txt");
            Console.WriteLine(dc + "\n" + stem + ".kel\n" + stem + ".txt");
            return 0;
        } catch (RawbridgeException e) {
            Console.Error.WriteLine(e.Function + " failed: " + e.Reason);
            return 1;
        } finally {
            Converter.SetDialogs(null, null, null);
        }
    }
}
