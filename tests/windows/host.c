/* A Win32 test host for rawbridge.dll, run under Wine.
 *
 * It loads the DLL the way an office application does (LoadLibrary, then
 * GetProcAddress by the undecorated names), calls every export with small
 * files written to a temporary folder and checks the results. With "dialogs"
 * on the command line it also drives the real dialogs from a second thread:
 * the point name dialog, the error box and the save dialog.
 *
 * usage: rawbridge_host [PATH\rawbridge.dll] [basic|dialogs|all]
 * Prints one line per check and a closing "N passed, M failed"; the exit
 * status is non-zero when a check failed.
 * (rawbridge_host PATH\rawbridge.dll convert INPUT OUTPUT is the child that
 * the host ends in the middle of a conversion: it prints nothing.) */
#define _WIN32_WINNT 0x0601
#include <windows.h>

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "host_common.h"

/* main fills these through GetProcAddress before a check runs and ends with status 1 when one is
   null, so the checks, the hooks and the window procedure call them without testing. */
static NikonExportFn pNikonToDCFile, pNikonToKELFile;
static FieldLedgerExportFn pNikonToFieldLedgerFile;
static UploadExportFn pDCFileToNikon;
static SetDialogsFn pRawbridgeSetDialogs;

/* Plain integers are enough because two threads do not call Check at once: the layout checks run
   on the script thread while the main thread sits inside the export. ConcurrentWorker, which does
   run in parallel, counts in ThreadFailures instead. */
static int Passed, Failed;
/* Set once in main before the first PathOf call; the files the host writes go below this folder. */
static char Dir[MAX_PATH];

/* C fixes no order between evaluating ok and the values to print. A value that the tested call
   changes must therefore be settled in an earlier statement, as NikonChecks does by keeping the
   result in r before it prints ErrorBoxCalls. */
static void Check(int ok, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    printf("%s: ", ok ? "PASS" : "FAIL");
    vprintf(fmt, ap);
    printf("\n");
    /* Flushed line by line, so the results so far are still seen if a later call takes the process
       down. */
    fflush(stdout);
    va_end(ap);
    if (ok)
        ++Passed;
    else
        ++Failed;
}

/* ---- files ---------------------------------------------------------- */

static const char *PathOf(const char *name)
{
    /* A few rotating buffers per thread, so one call may name several files. */
    static _Thread_local char buffers[8][MAX_PATH * 2];
    /* Thread-local because ConcurrentWorker builds paths on two threads at once. A ninth call on
       the same thread reuses the first buffer, so a path that must last longer is copied, as
       SaveChoice and SavePick are. Nested calls from hooks and messages draw on the same eight
       while the outer call still holds its two. */
    static _Thread_local int next;
    char *b = buffers[next++ % 8];
    snprintf(b, MAX_PATH * 2, "%s\\%s", Dir, name);
    return b;
}

/* The length comes from strlen, so the content ends at the first null byte, and an empty string
   makes an empty file. A file that cannot be written ends the host with status 2, since the checks
   after it would mean nothing. */
static void WriteBytes(const char *path, const char *bytes)
{
    /* Binary mode keeps "\r\n" as the two bytes given; text mode would turn it into "\r\r\n" and
       the comparisons in SameText would fail. */
    FILE *f = fopen(path, "wb");
    if (!f) {
        printf("cannot write %s\n", path);
        exit(2);
    }
    fwrite(bytes, 1, strlen(bytes), f);
    fclose(f);
}

/* The whole file, or NULL when it does not exist; free() it. */
static char *ReadBytes(const char *path)
{
    FILE *f = fopen(path, "rb");
    if (!f)
        return NULL;
    /* Seeking to the end gives the size. The extra byte holds a terminator, placed after the bytes
       really read, so that callers can use strcmp and strncmp on the content. */
    fseek(f, 0, SEEK_END);
    long n = ftell(f);
    fseek(f, 0, SEEK_SET);
    char *b = malloc((size_t)n + 1);
    size_t got = fread(b, 1, (size_t)n, f);
    b[got] = '\0';
    fclose(f);
    return b;
}

/* A missing file counts as different and prints nothing; a file with other content is printed next
   to the expected text. The caller decides through Check whether a difference is a failure. */
static int SameText(const char *path, const char *expected)
{
    char *got = ReadBytes(path);
    int same = got && strcmp(got, expected) == 0;
    if (got && !same)
        printf("  %s holds:\n%s\n  expected:\n%s\n", path, got, expected);
    free(got);
    return same;
}

/* Files in the folder whose names start with the temporary prefix. */
static int TemporaryFilesLeft(void)
{
    WIN32_FIND_DATAA fd;
    /* The search covers the test folder itself, where the outputs are written too. A conversion
       that is still running shows up here, which KillChecks uses to time its kill. */
    HANDLE h = FindFirstFileA(PathOf("~rawbridge-*"), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    int n = 0;
    /* FindFirstFile has already delivered the first match, so it is counted before the next one is
       asked for. */
    do
        ++n;
    while (FindNextFileA(h, &fd));
    FindClose(h);
    return n;
}

/* ---- inputs ----------------------------------------------------------- */

static const char NikonRaw[] = "CO,Nikon RAW data format V2.00\r\n"
                               "CO,HOSTJOB\r\n"
                               "CO,Dist Units: METRES\r\n"
                               "CO,Angle Units: DDDMMSS\r\n"
                               "ST,1,,2,,1.500,0.0000,0.0000\r\n"
                               "SS,3,1.600,25.000,90.0000,90.0000,10:00:00,CP\r\n";

/* One DC line: type and kind, then name, north, east, elevation and code in
 * 16-character fields. */
static void DcPoint(char *out, size_t size, const char *kind, const char *name, const char *north,
                    const char *east, const char *elevation, const char *code)
{
    /* The widths are minimums: a value longer than 16 characters would push the later fields out
       of their columns. With values that fit, the line has 4 + 5 * 16 characters and "\r\n", 86 in
       all. Name and code are left-aligned, the numbers right-aligned. */
    snprintf(out, size, "%-4s%-16s%16s%16s%16s%-16s\r\n", kind, name, north, east, elevation, code);
}

/* A DC file: a header with north first (character 45 is '1') and points. */
static void WriteDcFile(const char *path, const char *const names[], int count)
{
    /* The header is padded to 44 characters, which puts the '1' at character 45. */
    char text[4096], line[256];
    snprintf(text, sizeof text, "%-44s1\r\n", "00NMTH V10-70");
    for (int i = 0; i < count; ++i) {
        /* Point i lies at north 1000 + i and east 2000.5 + i, and points with an odd i have
           neither elevation nor code. For i = 1 the fields are "1001.0", "2001.50" and two blanks.
           ExpectedUpload repeats this rule, so the two must change together. */
        char north[32], east[32];
        snprintf(north, sizeof north, "%.1f", 1000.0 + i);
        snprintf(east, sizeof east, "%.2f", 2000.5 + i);
        DcPoint(line, sizeof line, "08KI", names[i], north, east, i % 2 ? "" : "10.5",
                i % 2 ? "" : "CP");
        /* The bound is the room left in text, less one for the terminator, because strncat adds
           its own null byte after the characters it copies. */
        strncat(text, line, sizeof text - strlen(text) - 1);
    }
    WriteBytes(path, text);
}

/* The upload lines for the points of WriteDcFile under the given names. */
static void ExpectedUpload(char *out, size_t size, const char *const names[], int count)
{
    /* Emptied first because the lines are appended. For the name "007" at i = 1 the line is
       "007,1001.000,2001.500,,": three decimals for the coordinates, and empty fields where the DC
       file had blanks. The even points end in ",10.500,CP". */
    out[0] = '\0';
    for (int i = 0; i < count; ++i) {
        char line[256];
        snprintf(line, sizeof line, "%s,%.3f,%.3f,%s,%s\r\n", names[i], 1000.0 + i, 2000.5 + i,
                 i % 2 ? "" : "10.500", i % 2 ? "" : "CP");
        strncat(out, line, size - strlen(out) - 1);
    }
}

/* A raw file whose angle factor overflows: it converts, and a host whose
 * floating-point exceptions are unmasked must not notice. */
static const char HostileRaw[] = "CO,Nikon RAW data format V2.00\r\n"
                                 "CO,HOSTILE\r\n"
                                 "CO,Downloaded: 12-Mar-03 14:38\r\n"
                                 "CO,Angle Units: Mils 1e-300\r\n"
                                 "ST,1,,2,,1.500,1e10,1e10\r\n"
                                 "SS,3,1.500,50.000,1e10,1e10,09:01:00,\r\n";

/* ---- dialog hooks ------------------------------------------------------- */

static int ErrorBoxCalls;
/* The hooks copy what they are shown into these buffers, so a check can look at the text after the
   export has returned. */
static char LastErrorText[256];
static int SaveDialogCalls;
static char LastTitle[256], LastFilter[256], LastExt[64], LastProposed[256];
static char LastInitialDir[MAX_PATH * 2];
/* Result that SaveDialogHook gives back: 1 confirms and hands over SaveChoice, 0 cancels.
   InstallHooks does not reset it, so a check that reaches the save dialog sets it first. */
static int SaveAnswer;
static char SaveChoice[MAX_PATH * 2];
static int PointNameCalls;
static int PointNameAnswer;
/* Set to re-enter the library from inside a hook. */
static int ReenterFromHook;
/* 12345 is a value the checks do not expect from an export. A later 0 therefore proves that the
   nested call was made and refused, rather than not made at all. */
static int NestedResult = 12345;

/* The nested conversion writes into the existing test folder. If it were let in, it would succeed
   and leave nested.dc behind, which LockChecks looks for. */
static void RAWBRIDGE_CALL ErrorBoxHook(const char *text, void *context)
{
    (void)context;
    ++ErrorBoxCalls;
    snprintf(LastErrorText, sizeof LastErrorText, "%s", text ? text : "(null)");
    if (ReenterFromHook)
        NestedResult = pNikonToDCFile(PathOf("job.raw"), PathOf("nested.dc"));
}

/* Null strings in the request are recorded as empty ones, so the checks can compare without
   testing for null. The buffer for the chosen name is written only for the answer 1; on a cancel
   it is left as it came. */
static int RAWBRIDGE_CALL SaveDialogHook(const RawbridgeSaveRequest *request, char *chosen,
                                         unsigned chosenSize, void *context)
{
    (void)context;
    ++SaveDialogCalls;
    snprintf(LastTitle, sizeof LastTitle, "%s", request->title ? request->title : "");
    snprintf(LastFilter, sizeof LastFilter, "%s", request->filter ? request->filter : "");
    snprintf(LastExt, sizeof LastExt, "%s", request->defaultExt ? request->defaultExt : "");
    snprintf(LastProposed, sizeof LastProposed, "%s",
             request->proposedName ? request->proposedName : "");
    snprintf(LastInitialDir, sizeof LastInitialDir, "%s",
             request->initialDir ? request->initialDir : "");
    if (SaveAnswer == 1)
        snprintf(chosen, chosenSize, "%s", SaveChoice);
    return SaveAnswer;
}

/* Answers as the dialog would: 0 cancels, 1 keeps the names, 2 renumbers them. The nested call
   uses numeric.dc, whose names raise no question, so this hook would not be entered again even if
   that call were let in. */
static int RAWBRIDGE_CALL PointNameHook(void *context)
{
    ++PointNameCalls;
    /* InstallHooks passes the address of PointNameCalls as the context. With another pointer the
       answer is a cancel, which makes the checks that expect 1 from the upload fail. */
    if (context != (void *)&PointNameCalls)
        return 0; /* the context must come back as given */
    if (ReenterFromHook)
        NestedResult = pDCFileToNikon(PathOf("numeric.dc"), PathOf("nested.txt"));
    return PointNameAnswer;
}

static void InstallHooks(void)
{
    /* Resets the counters and the last error text, so a group of checks can compare with absolute
       numbers. The prepared answers and ReenterFromHook keep their values from one group to the
       next. */
    ErrorBoxCalls = SaveDialogCalls = PointNameCalls = 0;
    LastErrorText[0] = '\0';
    pRawbridgeSetDialogs(ErrorBoxHook, SaveDialogHook, PointNameHook, &PointNameCalls);
}

/* ---- a message-only window of the host ---------------------------------- */

#define WM_NESTED_NIKON (WM_APP + 1)
/* Posted by PressEnterOnForm while the point name dialog is up; the upload it starts is expected
   to be refused. */
#define WM_NESTED_UPLOAD (WM_APP + 2)

static HWND HostWindow;
/* Set after PumpedResult has been stored, so a thread that sees the flag can read the result.
   PressEnterOnForm polls it from the script thread. */
static volatile LONG PumpedNested;
static volatile LONG PumpedResult = 12345;

/* Runs on the main thread, which created the window, whenever something there dispatches messages:
   the pump inside an export or the loop of a dialog. That makes its conversions calls into the
   library from within another call. */
static LRESULT CALLBACK HostWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_NESTED_NIKON) {
        PumpedResult = pNikonToDCFile(PathOf("job.raw"), PathOf("pumped.dc"));
        InterlockedExchange(&PumpedNested, 1);
        return 0;
    }
    if (msg == WM_NESTED_UPLOAD) {
        PumpedResult = pDCFileToNikon(PathOf("numeric.dc"), PathOf("pumped.txt"));
        InterlockedExchange(&PumpedNested, 1);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

static void CreateHostWindow(void)
{
    /* HWND_MESSAGE gives a window that is not shown and serves only to receive messages. It
       belongs to the thread that creates it, so this must run on the thread that calls the
       exports. */
    WNDCLASSA wc;
    memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = HostWindowProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "RawbridgeHostWindow";
    RegisterClassA(&wc);
    HostWindow = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL,
                                 wc.hInstance, NULL);
}

/* ---- checks without windows --------------------------------------------- */

static const char *const NumericNames[] = {"1", "007", "12"};
/* One numeric name between two others: it shows that renumbering leaves "7" alone and that its
   place uses up no new number. */
static const char *const AlphaNames[] = {"A", "7", "B"};
/* AlphaNames after renumbering: "A" becomes 1000, "7" stays, "B" becomes 1001. */
static const char *const RenumberedNames[] = {"1000", "7", "1001"};

static void NikonChecks(void)
{
    InstallHooks();
    /* The raw exports report success as -1 and failure as 0, while DCFileToNikon uses 1 for
       success. The && makes sure that the file is looked for after the call. */
    Check(pNikonToDCFile(PathOf("job.raw"), PathOf("job.dc")) == -1 && Exists(PathOf("job.dc")),
          "NikonToDCFile converts a raw file (-1, output file written)");
    Check(pNikonToKELFile(PathOf("job.raw"), PathOf("job.kel")) == -1 && Exists(PathOf("job.kel")),
          "NikonToKELFile converts a raw file (-1, output file written)");
    Check(pNikonToFieldLedgerFile(PathOf("job.raw"), PathOf("job.xml"), 1130) == -1 &&
              Exists(PathOf("job.xml")),
          "NikonToFieldLedgerFile converts a raw file (-1, output file written)");
    Check(pNikonToDCFile(NULL, NULL) == 0, "NikonToDCFile with null names returns 0");

    Check(pNikonToDCFile(PathOf("empty.raw"), PathOf("empty.dc")) == 0 &&
              !Exists(PathOf("empty.dc")),
          "an empty input returns 0 and writes nothing");
    /* The counters run since InstallHooks, so the zeros also cover the call with two null names
       above. The input is judged before a name is asked for: nobody has to pick a file for a job
       that holds nothing. */
    Check(pNikonToKELFile(PathOf("empty.raw"), NULL) == 0 && SaveDialogCalls == 0 &&
              ErrorBoxCalls == 0,
          "an empty input with no output name shows no dialog");
    Check(pNikonToFieldLedgerFile(PathOf("missing.raw"), PathOf("missing.xml"), 3) == 0 &&
              !Exists(PathOf("missing.xml")),
          "a missing input returns 0 and writes nothing");

    /* Set to zero here because the check wants exactly one message from this call. */
    ErrorBoxCalls = 0;
    int r = pNikonToDCFile(PathOf("job.raw"), PathOf("no-such-folder\\job.dc"));
    Check(r == 0 && ErrorBoxCalls == 1 && strcmp(LastErrorText, "Error creating output file") == 0,
          "an output folder that does not exist returns 0 with the error box "
          "\"Error creating output file\" (got %d call(s), \"%s\")",
          ErrorBoxCalls, LastErrorText);

    /* An empty output name asks for the save dialog just as a null one does. The check for
       temporary files shows that a cancelled conversion clears up after itself. */
    SaveAnswer = 0;
    SaveDialogCalls = 0;
    Check(pNikonToDCFile(PathOf("job.raw"), "") == 0 && SaveDialogCalls == 1 &&
              TemporaryFilesLeft() == 0,
          "cancelling the save dialog returns 0 and leaves nothing behind");
    /* Looks at what the hook recorded during the cancelled call above, so it must come before the
       next conversion that opens the dialog and overwrites these strings. The proposed name is the
       input's, with the extension changed: job.raw gives job.dc. */
    Check(strcmp(LastTitle, "SDR33 File to Save") == 0 &&
              strcmp(LastFilter, "DC files (*.dc)|*.dc") == 0 && strcmp(LastExt, "*.dc") == 0 &&
              strcmp(LastProposed, "job.dc") == 0,
          "the save dialog is asked with title, filter, extension and proposed name "
          "(\"%s\", \"%s\", \"%s\", \"%s\")",
          LastTitle, LastFilter, LastExt, LastProposed);
    SaveAnswer = 1;
    /* Copied, because the buffer of PathOf may be reused before the hook hands the name over. */
    snprintf(SaveChoice, sizeof SaveChoice, "%s", PathOf("chosen.kel"));
    Check(pNikonToKELFile(PathOf("job.raw"), NULL) == -1 && Exists(PathOf("chosen.kel")),
          "a name confirmed in the save dialog receives the output");
    /* Back to cancelling, so that a later call without an output name does not write to
       SaveChoice. */
    SaveAnswer = 0;
}

static void UploadChecks(void)
{
    char expected[4096];
    InstallHooks();

    /* SameText compares the complete file, so a changed number format, line end or point order
       fails here as well. PointNameCalls must still be 0: names made of digits raise no question,
       not even "007" with its leading zeros. */
    ExpectedUpload(expected, sizeof expected, NumericNames, 3);
    Check(pDCFileToNikon(PathOf("numeric.dc"), PathOf("numeric.txt")) == 1 &&
              SameText(PathOf("numeric.txt"), expected) && PointNameCalls == 0,
          "DCFileToNikon writes the upload file of numeric names without asking");

    /* From here on the same input, alpha.dc, is run with the three answers 2, 1 and 0, each into
       its own output file. PointNameCalls is compared with 1, so this has to be the first upload
       since InstallHooks that asks. */
    PointNameAnswer = 2;
    ExpectedUpload(expected, sizeof expected, RenumberedNames, 3);
    Check(pDCFileToNikon(PathOf("alpha.dc"), PathOf("renumbered.txt")) == 1 &&
              PointNameCalls == 1 && SameText(PathOf("renumbered.txt"), expected),
          "alphanumeric names renumbered from 1000 when the dialog answers 2");

    PointNameAnswer = 1;
    ExpectedUpload(expected, sizeof expected, AlphaNames, 3);
    Check(pDCFileToNikon(PathOf("alpha.dc"), PathOf("kept.txt")) == 1 &&
              SameText(PathOf("kept.txt"), expected),
          "alphanumeric names kept when the dialog answers 1");

    /* The target exists beforehand, which shows that a cancel neither empties nor removes it. An
       output opened for writing before the question was answered would fail this check. */
    PointNameAnswer = 0;
    WriteBytes(PathOf("earlier.txt"), "earlier\r\n");
    Check(pDCFileToNikon(PathOf("alpha.dc"), PathOf("earlier.txt")) == 0 &&
              SameText(PathOf("earlier.txt"), "earlier\r\n") && TemporaryFilesLeft() == 0,
          "cancelling the point name dialog returns 0 and leaves an earlier file as it was");

    /* The result 2 tells a readable DC file without points from the failures that return 0. The
       input holds a header and a job line only. */
    Check(pDCFileToNikon(PathOf("nopoints.dc"), PathOf("nopoints.txt")) == 2 &&
              !Exists(PathOf("nopoints.txt")),
          "a DC file without a usable point returns 2 and writes nothing");
    Check(pDCFileToNikon(PathOf("missing.dc"), PathOf("missing.txt")) == 0 &&
              !Exists(PathOf("missing.txt")),
          "DCFileToNikon with a missing input returns 0");
    /* Unlike the raw exports, which show the error box for such a folder, the upload reports this
       failure by its result alone. */
    ErrorBoxCalls = 0;
    Check(pDCFileToNikon(PathOf("numeric.dc"), PathOf("no-such-folder\\up.txt")) == 0 &&
              ErrorBoxCalls == 0,
          "DCFileToNikon into a folder that does not exist returns 0 without a message");
}

/* ---- the output is never the input; a killed host leaves nothing ------- */

static void InputChecks(void)
{
    /* The inputs are written afresh because each one doubles as an output here, and the later
       comparisons need their exact content. */
    InstallHooks();
    WriteBytes(PathOf("self.raw"), NikonRaw);
    WriteBytes(PathOf("self.dc"), "00NMTH V10-70                               1\r\n");
    /* The && chain fixes the order: a conversion, a look at the input, the next conversion. Damage
       done by the first call is thus not hidden by the second. */
    int ok = pNikonToDCFile(PathOf("self.raw"), PathOf("self.raw")) == 0 &&
             SameText(PathOf("self.raw"), NikonRaw) &&
             pNikonToKELFile(PathOf("self.raw"), PathOf("self.raw")) == 0 &&
             SameText(PathOf("self.raw"), NikonRaw);
    Check(ok && TemporaryFilesLeft() == 0,
          "a conversion whose output is its input returns 0 and leaves the input as it was");
    char through[MAX_PATH * 2];
    /* Goes up from the folder and back in by its last part: C:\T\x becomes C:\T\x\..\x\self.raw.
       The text differs from the input's path but names the same file, so comparing the strings
       would not be enough to refuse it. */
    snprintf(through, sizeof through, "%s\\..\\%s\\self.raw", Dir, strrchr(Dir, '\\') + 1);
    Check(pNikonToFieldLedgerFile(PathOf("self.raw"), through, 1130) == 0 &&
              SameText(PathOf("self.raw"), NikonRaw),
          "the same file through \"..\" is refused too (%s)", through);
    /* A hard link is the same file under another name. */
    DeleteFileA(PathOf("hard.xml"));
    /* The link is deleted first because CreateHardLink fails when the name exists. A file system
       without hard links gives a printed note and no failure. Here the two paths differ even when
       fully resolved, so the files themselves must be compared. */
    if (CreateHardLinkA(PathOf("hard.xml"), PathOf("self.raw"), NULL))
        Check(pNikonToFieldLedgerFile(PathOf("self.raw"), PathOf("hard.xml"), 1100) == 0 &&
                  SameText(PathOf("self.raw"), NikonRaw),
              "a hard link to the input is refused");
    else
        printf("skipped: no hard links here (%lu)\n", (unsigned long)GetLastError());
    Check(pDCFileToNikon(PathOf("self.dc"), PathOf("self.dc")) == 0 &&
              SameText(PathOf("self.dc"), "00NMTH V10-70                               1\r\n"),
          "DCFileToNikon into its own input returns 0 and leaves it as it was");
}

/* The child: one FieldLedger conversion, ended by the host half-way. */
static int ConvertChild(const char *dllPath, const char *input, const char *output)
{
    /* No hooks are installed in the child; both names are given on the command line, so no save
       dialog is needed. The exit status is 0 for a conversion, 2 for a failed one and 3 when the
       DLL or the export cannot be loaded, all different from the 9 used by KillChecks. */
    HMODULE dll = LoadLibraryA(dllPath);
    FieldLedgerExportFn convert =
        dll ? (FieldLedgerExportFn)(void (*)(void))GetProcAddress(dll, "NikonToFieldLedgerFile")
            : NULL;
    if (!convert)
        return 3;
    return convert(input, output, 1130) == -1 ? 0 : 2;
}

/* A job of many lines, long enough to be ended half-way. */
static void WriteLargeJob(const char *path, int observations)
{
    FILE *f = fopen(path, "wb");
    if (!f) {
        printf("cannot write %s\n", path);
        exit(2);
    }
    fputs("CO,Nikon RAW data format V2.00\r\n"
          "CO,LARGE <JOB> Created 12-Mar-2003 14:38:20\r\n"
          "ST,1,,2,,1.550,45.0000,0.0000\r\n",
          f);
    /* The point numbers count up from 1000. A line takes 53 to 55 bytes, so the 400000 lines of
       KillChecks make a file of about 22 MB. */
    for (int i = 0; i < observations; ++i)
        fprintf(f, "SS,%d,1.500,25.340,123.4530,91.1230,14:41:10,EDGE\r\n", 1000 + i);
    fclose(f);
}

/* The host ends a process in the middle of a large conversion, as the task
 * manager or a crash would: the temporary output, marked for deletion while
 * it is open, goes with the process, and the earlier output stays. */
static void KillChecks(const char *dllPath)
{
    WriteLargeJob(PathOf("large.raw"), 400000);
    /* Stands for the result of an earlier run. It must survive the kill, and it must be gone after
       the conversion that is allowed to finish. */
    WriteBytes(PathOf("large.xml"), "earlier\r\n");
    char exe[MAX_PATH], command[MAX_PATH * 8];
    GetModuleFileNameA(NULL, exe, sizeof exe);
    /* The host starts itself again in its "convert" mode. The paths are quoted because the
       temporary folder may contain spaces. */
    snprintf(command, sizeof command, "\"%s\" \"%s\" convert \"%s\" \"%s\"", exe, dllPath,
             PathOf("large.raw"), PathOf("large.xml"));
    STARTUPINFOA si;
    PROCESS_INFORMATION pi;
    memset(&si, 0, sizeof si);
    si.cb = sizeof si;
    if (!CreateProcessA(NULL, command, NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi)) {
        Check(0, "the converting child starts (%lu)", (unsigned long)GetLastError());
        return;
    }
    /* The moment: its temporary output is there and growing. */
    int seen = 0, running = 1;
    /* Each round waits up to a millisecond for the child to end and counts the rounds in which its
       temporary file is there. The 200th such round leaves the loop with running still 1. If the
       child finishes first, running becomes 0 and the check below fails, because nothing was
       interrupted. */
    for (int i = 0; i < 60000 && running; ++i) {
        if (TemporaryFilesLeft() > 0 && ++seen == 200)
            break;
        running = WaitForSingleObject(pi.hProcess, 1) == WAIT_TIMEOUT;
    }
    Check(running && seen >= 200, "the child's conversion is under way (its temporary file is "
                                  "there) when the host ends it");
    /* TerminateProcess returns before the process is gone, so the wait must come before the exit
       code is read; until then the code would be STILL_ACTIVE. Finding 9 afterwards proves that
       the child was ended here and did not finish by itself. */
    TerminateProcess(pi.hProcess, 9);
    WaitForSingleObject(pi.hProcess, 30000);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    /* The system closes the ended process's handles: a moment, at most. */
    int left = TemporaryFilesLeft();
    /* Waits up to 100 * 50 ms, five seconds, and stops as soon as the folder holds no temporary
       file. */
    for (int i = 0; i < 100 && left > 0; ++i) {
        Sleep(50);
        left = TemporaryFilesLeft();
    }
    Check(code == 9 && left == 0 && SameText(PathOf("large.xml"), "earlier\r\n"),
          "a process ended in the middle of a conversion leaves no temporary file and the "
          "earlier output as it was (exit code %lu, %d temporary file(s) left)",
          (unsigned long)code, left);
    DeleteFileA(PathOf("large.raw"));

    /* Not ended, the same conversion keeps its file. */
    WriteLargeJob(PathOf("small.raw"), 1000);
    /* Runs in the host's own process and writes over the "earlier" file the kill left in place.
       Finding "<?xml" at the start therefore shows that the new output really took its place. */
    int converted = pNikonToFieldLedgerFile(PathOf("small.raw"), PathOf("large.xml"), 1130);
    char *written = ReadBytes(PathOf("large.xml"));
    int replaced = written && strncmp(written, "<?xml", 5) == 0;
    free(written);
    Check(converted == -1 && replaced && TemporaryFilesLeft() == 0,
          "a conversion that ends well keeps its output, the temporary file unmarked");
}

/* ---- one conversion at a time ------------------------------------------- */

static volatile LONG ThreadFailures;

/* Thread 0 uploads numeric names and does not reach the hook; thread 1 uploads names that need it
   and gets the answer 2. Their expected files differ, so state mixed up between two conversions
   would show as wrong content. Each thread writes its own outputs, while job.raw is shared for
   reading. */
static DWORD WINAPI ConcurrentWorker(LPVOID arg)
{
    int id = (int)(INT_PTR)arg;
    char dcOut[64], upOut[64], expected[4096];
    snprintf(dcOut, sizeof dcOut, "thread%d.dc", id);
    snprintf(upOut, sizeof upOut, "thread%d.txt", id);
    const char *input = id == 0 ? "numeric.dc" : "alpha.dc";
    ExpectedUpload(expected, sizeof expected, id == 0 ? NumericNames : RenumberedNames, 3);
    for (int i = 0; i < 25; ++i) {
        /* Failures are counted with an interlocked increment because both threads may add at the
           same moment. The main thread reads the total after both have ended. */
        if (pNikonToDCFile(PathOf("job.raw"), PathOf(dcOut)) != -1)
            InterlockedIncrement(&ThreadFailures);
        if (pDCFileToNikon(PathOf(input), PathOf(upOut)) != 1 || !SameText(PathOf(upOut), expected))
            InterlockedIncrement(&ThreadFailures);
    }
    return 0;
}

static void LockChecks(void)
{
    InstallHooks();
    /* Set before the threads start, since thread 1 expects the renumbered names. */
    PointNameAnswer = 2;
    HANDLE threads[2];
    for (int i = 0; i < 2; ++i)
        threads[i] = CreateThread(NULL, 0, ConcurrentWorker, (LPVOID)(INT_PTR)i, 0, NULL);
    WaitForMultipleObjects(2, threads, TRUE, INFINITE);
    CloseHandle(threads[0]);
    CloseHandle(threads[1]);
    Check(ThreadFailures == 0 && TemporaryFilesLeft() == 0,
          "two threads converting at once both get correct outputs (%ld failure(s))",
          (long)ThreadFailures);

    /* From here the hooks call back into the library. The outer calls must still come to their
       normal end, 1 for the upload and 0 for the bad folder, while the inner ones are refused
       without waiting; waiting would block the thread for good. */
    ReenterFromHook = 1;
    NestedResult = 12345;
    PointNameAnswer = 1;
    int r = pDCFileToNikon(PathOf("alpha.dc"), PathOf("outer.txt"));
    Check(r == 1 && NestedResult == 0 && !Exists(PathOf("nested.txt")),
          "a call from inside the point name dialog returns 0 at once (nested %d)", NestedResult);
    /* Put back to 12345, because the 0 left by the first nested call would otherwise pass for the
       result of the second. */
    NestedResult = 12345;
    r = pNikonToDCFile(PathOf("job.raw"), PathOf("no-such-folder\\x.dc"));
    Check(r == 0 && NestedResult == 0 && !Exists(PathOf("nested.dc")),
          "a call from inside the error box returns 0 at once (nested %d)", NestedResult);
    ReenterFromHook = 0;

    /* The lock is let go before the message pump runs, so a conversion
     * started by a message handled there runs normally. */
    PumpedNested = 0;
    PumpedResult = 12345;
    /* Posted rather than sent, so it stays in this thread's queue until something fetches
       messages. The host does not do so before the check, so a set PumpedNested shows that the
       export itself ran the pump. */
    PostMessageA(HostWindow, WM_NESTED_NIKON, 0, 0);
    r = pNikonToDCFile(PathOf("job.raw"), PathOf("outer.dc"));
    Check(r == -1 && PumpedNested && PumpedResult == -1 && Exists(PathOf("pumped.dc")),
          "the host's pending messages are processed before the export returns, "
          "and a conversion from there succeeds (%ld)",
          (long)PumpedResult);
    MSG msg;
    /* Takes what is still queued, so that no message of this group is handled during a later one. */
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

/* ---- registry -------------------------------------------------------------- */

static const char PathsKey[] = "Software\\Corvane\\Plotwright\\1.6\\Paths";
/* When both keys hold a value, this one wins over the "Paths" key, and \Checkin is appended to it.
   RegistryChecks tests that order. */
static const char RecentKey[] = "Software\\Corvane\\Plotwright\\1.6\\Plotwright\\Recent File List";

static int SetString(HKEY root, const char *key, const char *name, const char *value)
{
    HKEY h;
    if (RegCreateKeyExA(root, key, 0, NULL, 0, KEY_WRITE, NULL, &h, NULL) != ERROR_SUCCESS)
        return 0;
    /* The length of a REG_SZ value includes the terminating null, hence the + 1. */
    LONG rc = RegSetValueExA(h, name, 0, REG_SZ, (const BYTE *)value, (DWORD)strlen(value) + 1);
    RegCloseKey(h);
    return rc == ERROR_SUCCESS;
}

/* Used to store a number where the library expects a string. */
static int SetDword(HKEY root, const char *key, const char *name, DWORD value)
{
    HKEY h;
    if (RegCreateKeyExA(root, key, 0, NULL, 0, KEY_WRITE, NULL, &h, NULL) != ERROR_SUCCESS)
        return 0;
    LONG rc = RegSetValueExA(h, name, 0, REG_DWORD, (const BYTE *)&value, sizeof value);
    RegCloseKey(h);
    return rc == ERROR_SUCCESS;
}

static void ClearRegistry(void)
{
    /* Removes the whole key for the user and for the machine, whatever it held before. A key that
       does not exist is no problem, as the results are ignored. */
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Corvane");
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\Corvane");
}

/* The save dialog's initial folder, as the host's hook sees it. */
static const char *InitialFolder(void)
{
    /* One static buffer that the next call overwrites: a result has to be checked before
       InitialFolder is called again. */
    static char folder[MAX_PATH * 2];
    InstallHooks();
    SaveAnswer = 0;
    folder[0] = '\0';
    /* The null output name forces the save dialog, and the hook records the folder and cancels.
       "(no dialog)" matches none of the expected folders, so a conversion that stopped before the
       dialog cannot pass as one with an empty folder. */
    if (pNikonToDCFile(PathOf("job.raw"), NULL) == 0 && SaveDialogCalls == 1)
        snprintf(folder, sizeof folder, "%s", LastInitialDir);
    else
        snprintf(folder, sizeof folder, "(no dialog)");
    return folder;
}

static void RegistryChecks(void)
{
    const char *folder;
    ClearRegistry();
    folder = InitialFolder();
    Check(strcmp(folder, "") == 0, "no registry keys: the initial folder is empty (\"%s\")",
          folder);

    SetString(HKEY_CURRENT_USER, PathsKey, "Project Home Path", "C:\\Projects\\Home");
    folder = InitialFolder();
    Check(strcmp(folder, "C:\\Projects\\Home") == 0,
          "only \"Paths\": the project home folder unchanged (\"%s\")", folder);

    /* "Project Home Path" is still set from the step before, so this also shows that the recent
       file list goes first. */
    SetString(HKEY_CURRENT_USER, RecentKey, "File1", "C:\\Projects\\Recent");
    folder = InitialFolder();
    Check(strcmp(folder, "C:\\Projects\\Recent\\Checkin") == 0,
          "a recent file list: \"File1\" followed by \\Checkin (\"%s\")", folder);

    ClearRegistry();
    /* Writing machine-wide can be refused for lack of rights. The result goes into the check, so
       that case fails there and is not mistaken for a wrong lookup. */
    int written = SetString(HKEY_LOCAL_MACHINE, RecentKey, "File1", "D:\\Machine");
    folder = InitialFolder();
    Check(written && strcmp(folder, "D:\\Machine\\Checkin") == 0,
          "a key present only machine-wide is read from there (\"%s\")", folder);

    /* Now the user's key exists but has no "File1". The fallback has to work for the single value
       and not just for a missing key. */
    SetString(HKEY_CURRENT_USER, RecentKey, "Other", "x");
    folder = InitialFolder();
    Check(strcmp(folder, "D:\\Machine\\Checkin") == 0,
          "a value missing from the user's key is read machine-wide (\"%s\")", folder);

    ClearRegistry();
    SetDword(HKEY_CURRENT_USER, PathsKey, "Project Home Path", 7);
    InstallHooks();
    /* An output name is given, so no dialog would be needed. The result 0 shows that the folder is
       read, and a wrong type refused, in that case too. */
    Check(pNikonToDCFile(PathOf("job.raw"), PathOf("dword.dc")) == 0 && !Exists(PathOf("dword.dc")),
          "a folder value that is not a string fails the conversion");
    ClearRegistry();
}

/* ---- the real dialogs -------------------------------------------------- */

static DWORD MainThreadId;

/* The scripted user: waits for a window with this caption on the main
 * thread, checks it and answers it. */
typedef struct {
    const char *Caption;
    void (*Act)(HWND window);
    volatile LONG Found;
    volatile LONG CallReturned; /* the call came back without showing it */
} Script;

/* Turns a size at 96 pixels per inch into the screen's. MulDiv rounds to the nearest pixel: at 120
   per inch 392 becomes 490, and 75, being 93.75, becomes 94. */
static int Scaled(int v)
{
    HDC dc = GetDC(NULL);
    int ppi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(NULL, dc);
    return MulDiv(v, ppi, 96);
}

static HWND ChildWithText(HWND parent, const char *text)
{
    /* Looks at direct children only. Asking another thread's control for its text sends it a
       message, so the call returns once the main thread's dialog loop has answered. */
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char buf[512];
        GetWindowTextA(c, buf, sizeof buf);
        if (strcmp(buf, text) == 0)
            return c;
    }
    return NULL;
}

/* The control's rectangle in its dialog's client pixels. */
static RECT ClientRectOf(HWND dialog, HWND control)
{
    RECT r;
    GetWindowRect(control, &r);
    /* A rectangle is two points, so both corners are converted from screen to client coordinates
       in one call. */
    MapWindowPoints(NULL, dialog, (POINT *)&r, 2);
    return r;
}

/* Sends a key to the control that has the focus on the main thread, as the
 * keyboard would. */
static void PressKey(HWND dialog, WPARAM key)
{
    GUITHREADINFO gui;
    memset(&gui, 0, sizeof gui);
    gui.cbSize = sizeof gui;
    HWND target = dialog;
    /* GetFocus would report the focus of the calling script thread, so the main thread is asked by
       its id. Without a focused control the key goes to the dialog itself. */
    if (GetGUIThreadInfo(MainThreadId, &gui) && gui.hwndFocus)
        target = gui.hwndFocus;
    /* Posted, because Enter and Esc are turned into OK and Cancel by the message loop of the
       dialog; a sent message would go past that loop. The last argument carries a repeat count of
       1 and, for the release, the two top bits that mark a key going up. */
    PostMessageA(target, WM_KEYDOWN, key, 1);
    PostMessageA(target, WM_KEYUP, key, 0xC0000001);
}

static BOOL CALLBACK CloseThreadWindow(HWND hwnd, LPARAM lp)
{
    (void)lp;
    /* Answers a window as its Cancel button would. Returning TRUE below lets the enumeration go on
       to the thread's other windows. */
    if (IsWindowVisible(hwnd))
        PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return TRUE;
}

static DWORD WINAPI ScriptThread(LPVOID arg)
{
    Script *s = arg;
    /* Up to 400 rounds of 50 ms, about 20 seconds. FinishScript sets CallReturned, which ends the
       wait early when the export came back without showing the window. */
    for (int i = 0; i < 400 && !s->CallReturned; ++i) {
        HWND w = FindWindowA(NULL, s->Caption);
        /* The caption alone is not enough: another program may have a window called "Error". The
           thread id limits the match to a window of the host's own main thread. */
        if (w && IsWindowVisible(w) && GetWindowThreadProcessId(w, NULL) == MainThreadId) {
            InterlockedExchange(&s->Found, 1);
            Sleep(200); /* let it settle, as a user would */
            s->Act(w);
            return 0;
        }
        Sleep(50);
    }
    /* Nothing with that caption: close whatever the main thread shows, so
     * the run ends. */
    if (!s->CallReturned)
        EnumThreadWindows(MainThreadId, CloseThreadWindow, 0);
    return 0;
}

static HANDLE StartScript(Script *s)
{
    /* Must be called before the export, which does not return while its dialog is up. The script
       lives on the caller's stack and the thread keeps a pointer to it, so FinishScript has to
       follow before the script goes out of scope. */
    s->Found = 0;
    s->CallReturned = 0;
    return CreateThread(NULL, 0, ScriptThread, s, 0, NULL);
}

static void FinishScript(Script *s, HANDLE thread)
{
    /* The flag goes first so that a thread still searching stops, then the wait makes sure that
       the thread no longer uses the script or the shared name buffers. */
    InterlockedExchange(&s->CallReturned, 1);
    WaitForSingleObject(thread, 30000);
    CloseHandle(thread);
}

/* Positions and sizes at 96 pixels per inch, relative to the client area; CheckFormLayout passes
   them through Scaled. */
typedef struct {
    const char *Text;
    int Left, Top, Width, Height; /* Width 0: sized to its text */
} ExpectedControl;

static const ExpectedControl FormControls[] = {
    {"One or more of the points being uploaded have alphanumeric names.", 16, 8, 0, 0},
    {"Some instruments (e.g. DTM-350/332/352/520/522 and NPL-352/332) support alphanumeric "
     "point names. ",
     16, 32, 337, 41},
    {"Renumber setting", 16, 76, 361, 73},
    {"Use the existing alphanumeric point names", 32, 97, 257, 17},
    {"Renumber any alphanumeric point names", 32, 121, 257, 17},
    {"OK", 104, 160, 75, 25},
    {"Cancel", 208, 160, 75, 25},
};

/* Runs on the script thread while the main thread is inside the export, showing the form. The
   window queries that send messages are answered by the form's own loop. */
static void CheckFormLayout(HWND form)
{
    RECT client, frame;
    GetClientRect(form, &client);
    GetWindowRect(form, &frame);
    Check(client.right == Scaled(392) && client.bottom == Scaled(192),
          "the form's client area is 392 x 192 (%ld x %ld)", client.right, client.bottom);
    LONG style = GetWindowLongA(form, GWL_STYLE), ex = GetWindowLongA(form, GWL_EXSTYLE);
    /* WS_CAPTION consists of two bits, so it is compared as a whole; a test for non-zero would
       also accept a window with a plain border. */
    Check((style & WS_CAPTION) == WS_CAPTION && !(style & WS_SYSMENU) && !(style & WS_THICKFRAME) &&
              !(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) && (ex & WS_EX_DLGMODALFRAME),
          "fixed dialog border, caption, no system menu or boxes");
    /* Halving an odd size drops half a pixel, so the centres may differ by one. */
    int cx = (frame.left + frame.right) / 2, cy = (frame.top + frame.bottom) / 2;
    int sx = GetSystemMetrics(SM_CXSCREEN) / 2, sy = GetSystemMetrics(SM_CYSCREEN) / 2;
    Check(abs(cx - sx) <= 1 && abs(cy - sy) <= 1, "centred on the screen (%d,%d vs %d,%d)", cx, cy,
          sx, sy);

    int placed = 1;
    /* Goes on after a missing or misplaced control, so one run lists all of them; placed gathers
       them into a single check. */
    for (size_t i = 0; i < sizeof FormControls / sizeof FormControls[0]; ++i) {
        const ExpectedControl *e = &FormControls[i];
        HWND c = ChildWithText(form, e->Text);
        if (!c) {
            printf("  missing control \"%s\"\n", e->Text);
            placed = 0;
            continue;
        }
        RECT r = ClientRectOf(form, c);
        int ok = r.left == Scaled(e->Left) && r.top == Scaled(e->Top) &&
                 (e->Width == 0 ||
                  (r.right - r.left == Scaled(e->Width) && r.bottom - r.top == Scaled(e->Height)));
        if (!ok) {
            printf("  \"%s\" at %ld,%ld size %ld x %ld\n", e->Text, r.left, r.top, r.right - r.left,
                   r.bottom - r.top);
            placed = 0;
        }
    }
    Check(placed, "every text and control of the form in its place");

    HWND useAlpha = ChildWithText(form, "Use the existing alphanumeric point names");
    HWND renumber = ChildWithText(form, "Renumber any alphanumeric point names");
    HWND ok = ChildWithText(form, "OK"), cancel = ChildWithText(form, "Cancel");
    Check(useAlpha && renumber && SendMessageA(useAlpha, BM_GETCHECK, 0, 0) == BST_CHECKED &&
              SendMessageA(renumber, BM_GETCHECK, 0, 0) == BST_UNCHECKED,
          "keeping the names is checked when the form opens");
    /* The low four bits of a button's style hold its type, so they are masked out before the
       comparison. */
    Check(ok && cancel && (GetWindowLongA(ok, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON,
          "OK is the default button");
    /* Radio buttons share one tab stop, the checked one. The way from OK thus leads over "Use the
       existing" straight to Cancel and back to OK. */
    Check(ok && GetNextDlgTabItem(form, ok, FALSE) == useAlpha &&
              GetNextDlgTabItem(form, useAlpha, FALSE) == cancel &&
              GetNextDlgTabItem(form, cancel, FALSE) == ok,
          "tab order OK, the radio buttons, Cancel");

    HFONT font = (HFONT)SendMessageA(form, WM_GETFONT, 0, 0);
    LOGFONTA lf;
    /* Cleared first, so that a form without a font of its own gives an empty name and fails the
       check. */
    memset(&lf, 0, sizeof lf);
    if (font)
        GetObjectA(font, sizeof lf, &lf);
    Check(strcmp(lf.lfFaceName, "MS Sans Serif") == 0, "font MS Sans Serif (\"%s\")",
          lf.lfFaceName);

    /* Activation may lag behind the window becoming visible, so it gets up to 40 * 50 ms, two
       seconds. */
    int front = 0;
    for (int i = 0; i < 40 && !front; ++i) {
        front = GetForegroundWindow() == form;
        if (!front)
            Sleep(50);
    }
    Check(front, "the form comes to the foreground");
}

static volatile LONG LayoutChecked;

static void PressEnterOnForm(HWND form)
{
    /* The exchange lets the layout be checked the first time through and skipped afterwards. */
    if (!InterlockedExchange(&LayoutChecked, 1))
        CheckFormLayout(form);
    /* A host window's message arrives while the form is up: the library
     * is busy and refuses the nested call. */
    PumpedNested = 0;
    PumpedResult = 12345;
    /* The window belongs to the main thread, so the form's loop dispatches this. Enter is pressed
       only after the nested call has run or two seconds have passed; closing the form earlier
       could let the message arrive when the library is free again. */
    PostMessageA(HostWindow, WM_NESTED_UPLOAD, 0, 0);
    for (int i = 0; i < 100 && !PumpedNested; ++i)
        Sleep(20);
    PressKey(form, VK_RETURN);
}

static void PressEscOnForm(HWND form)
{
    PressKey(form, VK_ESCAPE);
}

static void RenumberOnForm(HWND form)
{
    HWND renumber = ChildWithText(form, "Renumber any alphanumeric point names");
    /* Sent and not posted, so the choice has been made by the time Enter is queued. */
    if (renumber)
        SendMessageA(renumber, BM_CLICK, 0, 0);
    PressKey(form, VK_RETURN);
}

static void PressEnterOnBox(HWND box)
{
    HWND text = ChildWithText(box, "Error creating output file");
    if (!text)
        printf("  the error box does not show the text\n");
    PressKey(box, VK_RETURN);
}

static char SaveDialogName[MAX_PATH * 2];
static char SavePick[MAX_PATH * 2];

/* The file name field of the save dialog: the combo box of newer dialogs or
 * the edit field of older ones. */
static HWND FileNameField(HWND dialog)
{
    HWND f = GetDlgItem(dialog, 0x47C); /* cmb13 */
    if (!f)
        f = GetDlgItem(dialog, 0x480); /* edt1 */
    return f;
}

static void ConfirmSaveDialog(HWND dialog)
{
    HWND field = FileNameField(dialog);
    SaveDialogName[0] = '\0';
    if (field) {
        /* The proposed name is read before it is replaced, and the main thread compares it after
           FinishScript. */
        GetWindowTextA(field, SaveDialogName, sizeof SaveDialogName);
        SetWindowTextA(field, SavePick);
    }
    /* Posted, so the script thread does not wait inside the dialog while the conversion goes on. */
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 (LPARAM)GetDlgItem(dialog, IDOK));
}

static void CancelSaveDialog(HWND dialog)
{
    HWND field = FileNameField(dialog);
    SaveDialogName[0] = '\0';
    if (field)
        GetWindowTextA(field, SaveDialogName, sizeof SaveDialogName);
    PressKey(dialog, VK_ESCAPE);
}

static void DialogChecks(void)
{
    char expected[4096];
    /* Null hooks bring back the library's own dialogs; those left by earlier groups would
       otherwise answer in their place. */
    pRawbridgeSetDialogs(NULL, NULL, NULL, NULL);
    PumpedNested = 0;
    PumpedResult = 12345;

    Script keep = {"Point Name Handling", PressEnterOnForm, 0, 0};
    HANDLE t = StartScript(&keep);
    short r = pDCFileToNikon(PathOf("alpha.dc"), PathOf("dialog-keep.txt"));
    FinishScript(&keep, t);
    ExpectedUpload(expected, sizeof expected, AlphaNames, 3);
    Check(keep.Found, "the point name dialog \"Point Name Handling\" is shown");
    Check(r == 1 && SameText(PathOf("dialog-keep.txt"), expected),
          "Enter keeps the alphanumeric names (result %d)", r);
    /* PressEnterOnForm posted this call while the form was open. PumpedNested shows that it took
       place, and the 0 that it was turned away. */
    Check(PumpedNested && PumpedResult == 0,
          "a call from a message handled while the dialog is up returns 0 at once (%ld)",
          (long)PumpedResult);

    Script renumber = {"Point Name Handling", RenumberOnForm, 0, 0};
    t = StartScript(&renumber);
    r = pDCFileToNikon(PathOf("alpha.dc"), PathOf("dialog-renumber.txt"));
    FinishScript(&renumber, t);
    ExpectedUpload(expected, sizeof expected, RenumberedNames, 3);
    Check(renumber.Found && r == 1 && SameText(PathOf("dialog-renumber.txt"), expected),
          "choosing renumbering and OK renumbers the names (result %d)", r);

    Script esc = {"Point Name Handling", PressEscOnForm, 0, 0};
    t = StartScript(&esc);
    r = pDCFileToNikon(PathOf("alpha.dc"), PathOf("dialog-esc.txt"));
    FinishScript(&esc, t);
    Check(esc.Found && r == 0 && !Exists(PathOf("dialog-esc.txt")),
          "Esc cancels: result 0 and no file (result %d)", r);

    Script box = {"Error", PressEnterOnBox, 0, 0};
    t = StartScript(&box);
    int n = pNikonToDCFile(PathOf("job.raw"), PathOf("no-such-folder\\job.dc"));
    FinishScript(&box, t);
    Check(box.Found && n == 0, "the error box is shown without a host window and Enter closes it");

    /* The save dialog: the proposed name, then a name typed without its
     * extension gets ".dc". */
    Script save = {"SDR33 File to Save", ConfirmSaveDialog, 0, 0};
    /* Filled before the script thread starts, because that thread reads it. */
    snprintf(SavePick, sizeof SavePick, "%s", PathOf("picked"));
    t = StartScript(&save);
    n = pNikonToDCFile(PathOf("job.raw"), NULL);
    FinishScript(&save, t);
    Check(save.Found && strcmp(SaveDialogName, "job.dc") == 0,
          "the save dialog \"SDR33 File to Save\" proposes job.dc (\"%s\")", SaveDialogName);
    Check(n == -1 && Exists(PathOf("picked.dc")),
          "confirming the save dialog writes the chosen file with the .dc extension (%d)", n);

    Script cancel = {"SDR33 File to Save", CancelSaveDialog, 0, 0};
    t = StartScript(&cancel);
    n = pNikonToKELFile(PathOf("job.raw"), NULL);
    FinishScript(&cancel, t);
    Check(cancel.Found && n == 0 && TemporaryFilesLeft() == 0,
          "Esc in the save dialog returns 0 and writes nothing (%d)", n);

    /* The real dialogs inside a call of a host with Delphi's state: the
     * system's dialog code runs masked, the conversion after it too, and
     * the host has its state back. */
    FpState host = ReadFp();
    Script delphiSave = {"SDR33 File to Save", ConfirmSaveDialog, 0, 0};
    snprintf(SavePick, sizeof SavePick, "%s", PathOf("hostile-picked.dc"));
    t = StartScript(&delphiSave);
    /* The state belongs to the thread, so the script thread started above is not affected. It is
       entered just before the call and read back straight after it, and the host's own state
       returns before checks and printing run. */
    FpState before = EnterDelphiState();
    n = pNikonToDCFile(PathOf("hostile.raw"), NULL);
    FpState after = ReadFp();
    WriteFp(host.ControlWord, host.Mxcsr);
    FinishScript(&delphiSave, t);
    Check(delphiSave.Found && n == -1 && Exists(PathOf("hostile-picked.dc")) &&
              SameFp(before, after),
          "under Delphi's state a hostile job through the real save dialog converts (%d) and "
          "the state is kept (control word 0x%04X, MXCSR 0x%04X after)",
          n, after.ControlWord, after.Mxcsr);

    Script delphiForm = {"Point Name Handling", RenumberOnForm, 0, 0};
    t = StartScript(&delphiForm);
    before = EnterDelphiState();
    r = pDCFileToNikon(PathOf("alpha.dc"), PathOf("dialog-delphi.txt"));
    after = ReadFp();
    WriteFp(host.ControlWord, host.Mxcsr);
    FinishScript(&delphiForm, t);
    ExpectedUpload(expected, sizeof expected, RenumberedNames, 3);
    Check(delphiForm.Found && r == 1 && SameText(PathOf("dialog-delphi.txt"), expected) &&
              SameFp(before, after),
          "under Delphi's state the point name dialog works and the state is kept "
          "(result %d, control word 0x%04X, MXCSR 0x%04X after)",
          r, after.ControlWord, after.Mxcsr);
}

/* ---- main -------------------------------------------------------------- */

static FARPROC Find(HMODULE dll, const char *name)
{
    FARPROC p = GetProcAddress(dll, name);
    Check(p != NULL, "export %s found by its undecorated name", name);
    return p;
}

int main(int argc, char **argv)
{
    const char *dllPath = argc > 1 ? argv[1] : "rawbridge.dll";
    const char *mode = argc > 2 ? argv[2] : "all";
    /* Handled before the first Check and before the test folder is set up: the child prints
       nothing and leaves the folder of the host that started it alone. */
    if (strcmp(mode, "convert") == 0 && argc > 4)
        return ConvertChild(dllPath, argv[3], argv[4]);
    /* A mode other than the two words, such as "all", runs both groups. */
    int basic = strcmp(mode, "dialogs") != 0, dialogs = strcmp(mode, "basic") != 0;
    /* Must be known before a script starts, since the scripts recognise the dialogs by this
       thread. */
    MainThreadId = GetCurrentThreadId();

    HMODULE dll = LoadLibraryA(dllPath);
    Check(dll != NULL, "LoadLibrary(%s)", dllPath);
    if (!dll) {
        printf("0 passed, 1 failed\n");
        return 1;
    }
    pNikonToDCFile = (NikonExportFn)(void (*)(void))Find(dll, "NikonToDCFile");
    pNikonToKELFile = (NikonExportFn)(void (*)(void))Find(dll, "NikonToKELFile");
    pNikonToFieldLedgerFile =
        (FieldLedgerExportFn)(void (*)(void))Find(dll, "NikonToFieldLedgerFile");
    pDCFileToNikon = (UploadExportFn)(void (*)(void))Find(dll, "DCFileToNikon");
    pRawbridgeSetDialogs = (SetDialogsFn)(void (*)(void))Find(dll, "RawbridgeSetDialogs");
    /* Tested after all five lookups, so one run reports every missing export. */
    if (!pNikonToDCFile || !pNikonToKELFile || !pNikonToFieldLedgerFile || !pDCFileToNikon ||
        !pRawbridgeSetDialogs) {
        printf("%d passed, %d failed\n", Passed, Failed);
        return 1;
    }

    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    /* The process id keeps hosts that run at the same time apart. A folder left by an earlier
       process with the same id is removed before the new one is made. */
    snprintf(Dir, sizeof Dir, "%srawbridge-host-%lu", temp, (unsigned long)GetCurrentProcessId());
    RemoveTree(Dir);
    CreateDirectoryA(Dir, NULL);

    /* The inputs shared by the groups below. missing.raw and missing.dc are left out on purpose,
       for the checks on missing inputs. */
    WriteBytes(PathOf("job.raw"), NikonRaw);
    WriteBytes(PathOf("empty.raw"), "");
    WriteBytes(PathOf("hostile.raw"), HostileRaw);
    WriteDcFile(PathOf("numeric.dc"), NumericNames, 3);
    WriteDcFile(PathOf("alpha.dc"), AlphaNames, 3);
    WriteBytes(PathOf("nopoints.dc"), "00NMTH V10-70                               1\r\n"
                                      "10NMHOSTJOB\r\n");
    CreateHostWindow();

    if (basic) {
        NikonChecks();
        UploadChecks();
        InputChecks();
        KillChecks(dllPath);
        LockChecks();
        RegistryChecks();
    }
    if (dialogs)
        DialogChecks();

    /* The hooks are taken out and the window destroyed while the DLL is still loaded; after
       FreeLibrary the function pointers must not be called. */
    pRawbridgeSetDialogs(NULL, NULL, NULL, NULL);
    DestroyWindow(HostWindow);
    FreeLibrary(dll);
    RemoveTree(Dir);
    printf("%d passed, %d failed\n", Passed, Failed);
    return Failed == 0 ? 0 : 1;
}
