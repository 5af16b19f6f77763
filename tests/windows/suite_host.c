/* The golden suite and the floating-point checks of rawbridge.dll, run
 * under Wine.
 *
 * It loads the DLL as a host does and walks the tests folder for the golden
 * pairs the Linux suites compare against, by their names:
 *   nikon\data\<name>.raw        -> <name>.dc       (NikonToDCFile)
 *   nikon\data\kel\<name>.raw    -> <name>.kel      (NikonToKELFile)
 *   fieldledger\data\<name>.raw  -> <name>.<N>.xml  (NikonToFieldLedgerFile, version N)
 *   cli\data\<name>.raw         -> <name>.csv, <name>.dxf (RawbridgeConvert,
 *                                   "csv" and "dxf")
 *   upload\data\<name>.dc        -> <name>.<answer>.txt or <name>.txt
 *                                   (DCFileToNikon, each answer of the point
 *                                   name question: keep, renumber, cancel)
 * and converts each, comparing the output byte for byte. The hostile inputs
 * of library\data\hostile (values that overflow, underflow, divide by zero
 * or are invalid wherever the conversions compute) go through every export
 * (and the csv and dxf rows of RawbridgeConvert) and must convert.
 *
 * Every call is made under the floating-point state named on the command
 * line: "host" (as the process started), "delphi" (x87 control word 0x1332,
 * MXCSR 0x1900: invalid, zero divide and overflow unmasked) or "unmasked"
 * (every exception unmasked on both units). After each call the control
 * word, the pending x87 flags and MXCSR must be as before. A trap ends the
 * process with a FAIL line naming the input.
 *
 * Upload files: <name>.txt is the output whatever the answer, and the
 * question is not put; <name>.<answer>.txt is the output for that answer
 * after the question; an answer without a file returns 0 and writes
 * nothing; a DC file without any expected file has no usable point and
 * returns 2.
 *
 * DC header dates: a raw file without a "Downloaded" text gets today's date
 * in columns 25-40 of the header record; those columns are compared only
 * for their shape, as the Linux golden helper does.
 *
 * FieldLedger time zones: the Linux goldens are made under TZ=UTC0, and so
 * is this run, so HoursToUTC must agree. Zone names are the system's own
 * texts ("UTC" on Linux, Wine's name of the zone here): the actual ZoneName
 * must be the name Windows reports for the zone in force, and the expected
 * ZoneName is set aside; everything else is compared byte for byte.
 *
 * usage: rawbridge_suite_host DLL TESTS_DIR [host|delphi|unmasked] [ENTRY]
 * ENTRY runs only that entry (by its number in the listing of "list" as
 * STATE). Prints one line per check and "N passed, M failed". */
#define _WIN32_WINNT 0x0601
#include <windows.h>

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "host_common.h"

static NikonExportFn pNikonToDCFile, pNikonToKELFile;
static FieldLedgerExportFn pNikonToFieldLedgerFile;
static UploadExportFn pDCFileToNikon;
static SetDialogsFn pRawbridgeSetDialogs;
static LastErrorFn pRawbridgeLastError;
static VersionFn pRawbridgeVersion;
typedef int(RAWBRIDGE_CALL *ConvertFn)(const char *, const char *, const char *);
static ConvertFn pRawbridgeConvert;

static int Passed, Failed;
static char Dir[MAX_PATH];
static const char *StateName = "host";

/* Details of the check to come, printed under its line. */
static char Notes[16384];

static void Note(const char *fmt, ...)
{
    size_t used = strlen(Notes);
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(Notes + used, sizeof Notes - used, fmt, ap);
    va_end(ap);
}

static void Check(int ok, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    printf("%s: ", ok ? "PASS" : "FAIL");
    vprintf(fmt, ap);
    printf("\n%s", Notes);
    Notes[0] = '\0';
    fflush(stdout);
    va_end(ap);
    if (ok)
        ++Passed;
    else
        ++Failed;
}

/* ---- the floating-point state of the caller ----------------------------- */

static FpState HostFp; /* as the process started */

/* The state of the run, installed right before each call; nothing in
 * between may compute with floating point. */
static FpState EnterState(void)
{
    if (strcmp(StateName, "delphi") == 0)
        return EnterDelphiState();
    if (strcmp(StateName, "unmasked") == 0)
        WriteFp(0x1340, 0x0000);
    return ReadFp();
}

static void LeaveState(void)
{
    WriteFp(HostFp.ControlWord, HostFp.Mxcsr);
}

static char FpText[8][96];
static int FpTextNext;
static const char *ShowFp(FpState s)
{
    char *b = FpText[FpTextNext++ % 8];
    snprintf(b, sizeof FpText[0], "control word 0x%04X, flags 0x%02X, MXCSR 0x%04X", s.ControlWord,
             s.StatusWord, s.Mxcsr);
    return b;
}

/* What is running, for the report of a trap. */
static char Running[MAX_PATH * 3];

static LONG WINAPI TrapFilter(EXCEPTION_POINTERS *info)
{
    /* No floating point and no C runtime here: the state may still trap. */
    char line[MAX_PATH * 4];
    int n = wsprintfA(line, "FAIL: %s under the %s state: exception 0x%08lX\r\n", Running,
                      StateName, (unsigned long)info->ExceptionRecord->ExceptionCode);
    DWORD written;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, (DWORD)n, &written, NULL);
    TerminateProcess(GetCurrentProcess(), info->ExceptionRecord->ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

/* ---- files ---------------------------------------------------------------- */

typedef struct {
    char *Bytes;
    long Size;
} Blob;

static Blob ReadBlob(const char *path)
{
    Blob b = {NULL, -1};
    FILE *f = fopen(path, "rb");
    if (!f)
        return b;
    fseek(f, 0, SEEK_END);
    b.Size = ftell(f);
    fseek(f, 0, SEEK_SET);
    b.Bytes = malloc((size_t)b.Size + 1);
    b.Size = (long)fread(b.Bytes, 1, (size_t)b.Size, f);
    b.Bytes[b.Size] = '\0';
    fclose(f);
    return b;
}

/* Case-insensitive search for an ASCII needle. */
static int ContainsText(const char *hay, long size, const char *needle)
{
    size_t n = strlen(needle);
    for (long i = 0; i + (long)n <= size; ++i)
        if (_strnicmp(hay + i, needle, n) == 0)
            return 1;
    return 0;
}

/* The first line (from 1) where two texts part. */
static int FirstDifference(const Blob *a, const Blob *e, long *at)
{
    long i = 0;
    int line = 1;
    while (i < a->Size && i < e->Size && a->Bytes[i] == e->Bytes[i]) {
        if (a->Bytes[i] == '\n')
            ++line;
        ++i;
    }
    *at = i;
    return line;
}

static void ShowDifference(const Blob *a, const Blob *e)
{
    long at;
    int line = FirstDifference(a, e, &at);
    long from = at;
    while (from > 0 && e->Bytes[from - 1] != '\n')
        --from;
    Note("  first difference at line %d (byte %ld)\n", line, at);
    const Blob *both[2] = {a, e};
    for (int k = 0; k < 2; ++k) {
        const Blob *b = both[k];
        long end = from;
        while (end < b->Size && b->Bytes[end] != '\r' && b->Bytes[end] != '\n')
            ++end;
        Note("  %s [%.*s]\n", k == 0 ? "actual:  " : "expected:", (int)(end - from),
             from <= b->Size ? b->Bytes + from : "");
    }
}

/* ---- what today's date and the time zone change -------------------------- */

/* "dd-mmm-yy hh:nn " in columns 25-40 of the first line: the shape of the
 * date a conversion writes when the raw file has none. */
static int MaskHeaderDate(Blob *dc)
{
    if (dc->Size < 40)
        return 0;
    const char *d = dc->Bytes + 24;
    int shaped = d[2] == '-' && d[6] == '-' && d[9] == ' ' && d[12] == ':' && d[15] == ' ';
    memcpy(dc->Bytes + 24, "[now]           ", 16);
    return shaped;
}

static char ZoneName[256]; /* UTF-8, as the XML holds it */

static void FindZoneName(void)
{
    TIME_ZONE_INFORMATION tz;
    DWORD id = GetTimeZoneInformation(&tz);
    LONG active = tz.Bias + (id == TIME_ZONE_ID_DAYLIGHT   ? tz.DaylightBias
                             : id == TIME_ZONE_ID_STANDARD ? tz.StandardBias
                                                           : 0);
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\TimeZoneInformation",
                      0, KEY_READ, &key) == ERROR_SUCCESS) {
        DWORD value, size = sizeof value, type;
        if (RegQueryValueExA(key, "ActiveTimeBias", NULL, &type, (BYTE *)&value, &size) ==
                ERROR_SUCCESS &&
            type == REG_DWORD)
            active = (LONG)value;
        RegCloseKey(key);
    }
    const WCHAR *name = active == tz.Bias ? tz.StandardName : tz.DaylightName;
    WideCharToMultiByte(CP_UTF8, 0, name, -1, ZoneName, sizeof ZoneName, NULL, NULL);
    printf("time zone: \"%s\", %.1f hours to UTC\n", ZoneName, active / 60.0);
}

/* Sets the ZoneName of the TimeZone block aside; gives it in name. */
static int MaskZoneName(Blob *xml, char *name, size_t size)
{
    static const char Open[] = "<ZoneName>", Close[] = "</ZoneName>";
    char *zone = strstr(xml->Bytes, "<TimeZone>");
    char *from = zone ? strstr(zone, Open) : NULL;
    char *to = from ? strstr(from, Close) : NULL;
    if (!to)
        return 0;
    from += strlen(Open);
    snprintf(name, size, "%.*s", (int)(to - from), from);
    /* The marker may be longer than the name it stands for: a new buffer. */
    static const char Marker[] = "[zone]";
    long head = (long)(from - xml->Bytes), tail = xml->Size - (long)(to - xml->Bytes);
    long marker = (long)strlen(Marker);
    char *bytes = malloc((size_t)(head + marker + tail) + 1);
    if (!bytes)
        return 0;
    memcpy(bytes, xml->Bytes, (size_t)head);
    memcpy(bytes + head, Marker, (size_t)marker);
    memcpy(bytes + head + marker, to, (size_t)tail + 1);
    free(xml->Bytes);
    xml->Bytes = bytes;
    xml->Size = head + marker + tail;
    return 1;
}

/* ---- the point name question ------------------------------------------------ */

static int Answer, Questions;
static int ErrorBoxes;

static int RAWBRIDGE_CALL PointNameHook(void *context)
{
    (void)context;
    ++Questions;
    return Answer;
}

static void RAWBRIDGE_CALL ErrorBoxHook(const char *text, void *context)
{
    (void)text;
    (void)context;
    ++ErrorBoxes;
}

/* ---- entries ------------------------------------------------------------------ */

enum Kind { Dc, Kel, FieldLedger, Upload, Csv, Dxf, HostileNikon, HostileUpload };
static const char *const KindNames[] = {"DC",  "KEL", "FieldLedger", "upload",
                                        "CSV", "DXF", "hostile",     "hostile"};
/* The kinds with golden files: Dc to Dxf. */
#define GOLDEN_KINDS 6

typedef struct {
    enum Kind Kind;
    char Input[MAX_PATH * 2];
    char Expected[MAX_PATH * 2]; /* empty: no output expected */
    int Version;                 /* FieldLedger; for hostile Nikon inputs the export */
    int Answer;                  /* upload */
    int Asks;                    /* upload: the question is put */
    int Result;
} Entry;

static Entry *Entries;
static int EntryCount, EntryCapacity;

static Entry *AddEntry(enum Kind kind, const char *input)
{
    if (EntryCount == EntryCapacity) {
        EntryCapacity = EntryCapacity ? EntryCapacity * 2 : 64;
        Entries = realloc(Entries, sizeof *Entries * (size_t)EntryCapacity);
    }
    Entry *e = &Entries[EntryCount++];
    memset(e, 0, sizeof *e);
    e->Kind = kind;
    snprintf(e->Input, sizeof e->Input, "%s", input);
    return e;
}

static int CompareNames(const void *a, const void *b)
{
    return strcmp(*(char *const *)a, *(char *const *)b);
}

/* The names of the files in dir matching pattern, sorted; free the list and
 * its names. */
static char **FilesIn(const char *dir, const char *pattern, int *count)
{
    char spec[MAX_PATH * 2];
    snprintf(spec, sizeof spec, "%s\\%s", dir, pattern);
    char **names = NULL;
    int n = 0;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(spec, &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                continue;
            names = realloc(names, sizeof *names * (size_t)(n + 1));
            names[n++] = _strdup(fd.cFileName);
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    if (n)
        qsort(names, (size_t)n, sizeof *names, CompareNames);
    *count = n;
    return names;
}

static void FreeNames(char **names, int n)
{
    for (int i = 0; i < n; ++i)
        free(names[i]);
    free(names);
}

/* A name without its last extension. */
static void Stem(char *out, size_t size, const char *name)
{
    snprintf(out, size, "%s", name);
    char *dot = strrchr(out, '.');
    if (dot)
        *dot = '\0';
}

static void AddPairs(const char *tests, const char *folder, const char *ext, enum Kind kind)
{
    char dir[MAX_PATH * 2];
    snprintf(dir, sizeof dir, "%s\\%s", tests, folder);
    int n;
    char **raws = FilesIn(dir, "*.raw", &n);
    for (int i = 0; i < n; ++i) {
        char stem[MAX_PATH], input[MAX_PATH * 2], expected[MAX_PATH * 2];
        Stem(stem, sizeof stem, raws[i]);
        snprintf(input, sizeof input, "%s\\%s", dir, raws[i]);
        snprintf(expected, sizeof expected, "%s\\%s.%s", dir, stem, ext);
        if (!Exists(expected))
            continue;
        Entry *e = AddEntry(kind, input);
        snprintf(e->Expected, sizeof e->Expected, "%s", expected);
        e->Result = -1;
    }
    FreeNames(raws, n);
}

static void AddFieldLedgerPairs(const char *tests)
{
    char dir[MAX_PATH * 2];
    snprintf(dir, sizeof dir, "%s\\fieldledger\\data", tests);
    int n;
    char **raws = FilesIn(dir, "*.raw", &n);
    for (int i = 0; i < n; ++i) {
        char stem[MAX_PATH], pattern[MAX_PATH];
        Stem(stem, sizeof stem, raws[i]);
        snprintf(pattern, sizeof pattern, "%s.*.xml", stem);
        int m;
        char **xmls = FilesIn(dir, pattern, &m);
        for (int k = 0; k < m; ++k) {
            /* <stem>.<digits>.xml; FindFirstFile's "*" also takes dots. */
            const char *v = xmls[k] + strlen(stem) + 1;
            char *end;
            long version = strtol(v, &end, 10);
            if (end == v || strcmp(end, ".xml") != 0)
                continue;
            char input[MAX_PATH * 2];
            snprintf(input, sizeof input, "%s\\%s", dir, raws[i]);
            Entry *e = AddEntry(FieldLedger, input);
            snprintf(e->Expected, sizeof e->Expected, "%s\\%s", dir, xmls[k]);
            e->Version = (int)version;
            e->Result = -1;
        }
        FreeNames(xmls, m);
    }
    FreeNames(raws, n);
}

static const char *const AnswerNames[] = {"cancel", "keep", "renumber"};

static void AddUploadGoldens(const char *tests)
{
    char dir[MAX_PATH * 2];
    snprintf(dir, sizeof dir, "%s\\upload\\data", tests);
    int n;
    char **dcs = FilesIn(dir, "*.dc", &n);
    for (int i = 0; i < n; ++i) {
        char stem[MAX_PATH], input[MAX_PATH * 2], any[MAX_PATH * 2], own[3][MAX_PATH * 2];
        Stem(stem, sizeof stem, dcs[i]);
        snprintf(input, sizeof input, "%s\\%s", dir, dcs[i]);
        snprintf(any, sizeof any, "%s\\%s.txt", dir, stem);
        int some = Exists(any);
        for (int a = 0; a < 3; ++a) {
            snprintf(own[a], sizeof own[a], "%s\\%s.%s.txt", dir, stem, AnswerNames[a]);
            some |= Exists(own[a]);
        }
        for (int a = 0; a < 3; ++a) {
            Entry *e = AddEntry(Upload, input);
            e->Answer = a;
            if (Exists(own[a])) {
                snprintf(e->Expected, sizeof e->Expected, "%s", own[a]);
                e->Asks = 1;
                e->Result = 1;
            } else if (Exists(any)) {
                snprintf(e->Expected, sizeof e->Expected, "%s", any);
                e->Result = 1;
            } else {
                e->Asks = some;
                e->Result = some ? 0 : 2;
            }
        }
    }
    FreeNames(dcs, n);
}

/* The hostile inputs go through every export; version 0 is NikonToDCFile,
 * 1 NikonToKELFile, others NikonToFieldLedgerFile with that version. */
static void AddHostile(const char *tests)
{
    char dir[MAX_PATH * 2];
    snprintf(dir, sizeof dir, "%s\\library\\data\\hostile", tests);
    int n;
    char **raws = FilesIn(dir, "*.raw", &n);
    /* 0 DC, 1 KEL, 2 CSV, 3 DXF, else the FieldLedger version. */
    static const int Exports[] = {0, 1, 2, 3, 1100, 1130};
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 6; ++k) {
            char input[MAX_PATH * 2];
            snprintf(input, sizeof input, "%s\\%s", dir, raws[i]);
            Entry *e = AddEntry(HostileNikon, input);
            e->Version = Exports[k];
            e->Result = -1;
        }
    FreeNames(raws, n);
    char **dcs = FilesIn(dir, "*.dc", &n);
    for (int i = 0; i < n; ++i) {
        char input[MAX_PATH * 2];
        snprintf(input, sizeof input, "%s\\%s", dir, dcs[i]);
        Entry *e = AddEntry(HostileUpload, input);
        e->Answer = 1;
        e->Result = 1;
    }
    FreeNames(dcs, n);
}

static const char *BaseName(const char *path)
{
    const char *s = strrchr(path, '\\');
    return s ? s + 1 : path;
}

static void Describe(char *out, size_t size, const Entry *e)
{
    switch (e->Kind) {
    case Dc: snprintf(out, size, "NikonToDCFile(%s)", BaseName(e->Input)); break;
    case Kel: snprintf(out, size, "NikonToKELFile(%s)", BaseName(e->Input)); break;
    case FieldLedger:
        snprintf(out, size, "NikonToFieldLedgerFile(%s, %d)", BaseName(e->Input), e->Version);
        break;
    case HostileNikon:
        if (e->Version == 0)
            snprintf(out, size, "hostile NikonToDCFile(%s)", BaseName(e->Input));
        else if (e->Version == 1)
            snprintf(out, size, "hostile NikonToKELFile(%s)", BaseName(e->Input));
        else if (e->Version == 2 || e->Version == 3)
            snprintf(out, size, "hostile RawbridgeConvert(%s, %s)", BaseName(e->Input),
                     e->Version == 2 ? "csv" : "dxf");
        else
            snprintf(out, size, "hostile NikonToFieldLedgerFile(%s, %d)", BaseName(e->Input),
                     e->Version);
        break;
    case Csv:
    case Dxf:
        snprintf(out, size, "RawbridgeConvert(%s, %s)", BaseName(e->Input),
                 e->Kind == Csv ? "csv" : "dxf");
        break;
    case Upload:
    case HostileUpload:
        snprintf(out, size, "%sDCFileToNikon(%s, %s)", e->Kind == Upload ? "" : "hostile ",
                 BaseName(e->Input), AnswerNames[e->Answer]);
        break;
    }
}

/* ---- one entry ------------------------------------------------------------------ */

static int Identical[GOLDEN_KINDS], Compared[GOLDEN_KINDS];

/* The export of an entry; between the state and the call, no floating point. */
static int CallExport(const Entry *e, const char *out)
{
    switch (e->Kind) {
    case Dc: return pNikonToDCFile(e->Input, out);
    case Kel: return pNikonToKELFile(e->Input, out);
    case FieldLedger: return pNikonToFieldLedgerFile(e->Input, out, e->Version);
    case Csv: return pRawbridgeConvert(e->Input, out, "csv");
    case Dxf: return pRawbridgeConvert(e->Input, out, "dxf");
    case HostileNikon:
        if (e->Version == 0)
            return pNikonToDCFile(e->Input, out);
        if (e->Version == 1)
            return pNikonToKELFile(e->Input, out);
        if (e->Version == 2 || e->Version == 3)
            return pRawbridgeConvert(e->Input, out, e->Version == 2 ? "csv" : "dxf");
        return pNikonToFieldLedgerFile(e->Input, out, e->Version);
    default: return pDCFileToNikon(e->Input, out);
    }
}

static void RunEntry(int index, const Entry *e)
{
    char what[MAX_PATH * 3];
    Describe(what, sizeof what, e);
    snprintf(Running, sizeof Running, "%s", what);
    char out[MAX_PATH * 2];
    snprintf(out, sizeof out, "%s\\out%d", Dir, index);
    DeleteFileA(out);

    Answer = e->Answer;
    Questions = 0;
    ErrorBoxes = 0;
    FpState before = EnterState();
    int result = CallExport(e, out);
    FpState after = ReadFp();
    LeaveState();

    int ok = result == e->Result && SameFp(before, after) && ErrorBoxes == 0;
    if (e->Kind == Upload)
        ok = ok && Questions == e->Asks;
    Blob actual = ReadBlob(out);
    int identical = 1;
    if (e->Expected[0]) {
        Blob expected = ReadBlob(e->Expected);
        char actualZone[256] = "", expectedZone[256] = "";
        int shaped = 1, zoned = 1;
        if (e->Kind == Dc) {
            Blob raw = ReadBlob(e->Input);
            if (!ContainsText(raw.Bytes, raw.Size, "DOWNLOADED") && actual.Bytes &&
                expected.Bytes) {
                shaped = MaskHeaderDate(&actual);
                MaskHeaderDate(&expected);
            }
            free(raw.Bytes);
        }
        if (e->Kind == FieldLedger && actual.Bytes && expected.Bytes &&
            MaskZoneName(&expected, expectedZone, sizeof expectedZone))
            zoned = MaskZoneName(&actual, actualZone, sizeof actualZone) &&
                    strcmp(actualZone, ZoneName) == 0;
        identical = actual.Bytes && expected.Bytes && actual.Size == expected.Size &&
                    memcmp(actual.Bytes, expected.Bytes, (size_t)actual.Size) == 0 && shaped &&
                    zoned;
        if (!identical && actual.Bytes && expected.Bytes) {
            ShowDifference(&actual, &expected);
            if (!shaped)
                Note("  the header date is not shaped dd-mmm-yy hh:nn\n");
            if (!zoned)
                Note("  ZoneName \"%s\", the system's zone is \"%s\"\n", actualZone, ZoneName);
        }
        if (!actual.Bytes)
            Note("  no output file\n");
        if (!expected.Bytes)
            Note("  %s cannot be read\n", e->Expected);
        free(expected.Bytes);
    } else if (e->Kind == Upload && actual.Bytes) {
        identical = 0;
        Note("  an output file was written\n");
    }
    free(actual.Bytes);
    if (e->Kind < GOLDEN_KINDS) {
        ++Compared[e->Kind];
        if (ok && identical)
            ++Identical[e->Kind];
    }
    if (!SameFp(before, after))
        Note("  before the call %s, after it %s\n", ShowFp(before), ShowFp(after));
    if (e->Kind == Upload && Questions != e->Asks)
        Note("  the point name question was put %d time(s)\n", Questions);
    if (ErrorBoxes)
        Note("  %d error box(es) shown\n", ErrorBoxes);
    Check(ok && identical, "%s: result %d%s, the caller's floating-point state kept", what, result,
          e->Expected[0] ? ", output identical" : "");
    DeleteFileA(out);
}

/* The exports without a file: installing the hooks, the last error and the
 * version, which is the one of the header this host was built with. */
static void StatelessExports(void)
{
    snprintf(Running, sizeof Running, "RawbridgeSetDialogs, RawbridgeLastError, RawbridgeVersion");
    FpState before = EnterState();
    pRawbridgeSetDialogs(ErrorBoxHook, NULL, PointNameHook, NULL);
    const char *text = pRawbridgeLastError();
    const char *version = pRawbridgeVersion();
    FpState after = ReadFp();
    LeaveState();
    Check(text != NULL && SameFp(before, after),
          "RawbridgeSetDialogs, RawbridgeLastError and RawbridgeVersion keep the caller's "
          "floating-point state");
    Check(version != NULL && strcmp(version, RAWBRIDGE_VERSION_STRING) == 0,
          "RawbridgeVersion is \"%s\", the header's version (got \"%s\")", RAWBRIDGE_VERSION_STRING,
          version ? version : "(null)");
}

/* Host code inside a call runs under the caller's state, and what it does
 * to the state does not reach the conversion. */
static FpState SeenByHook;
static unsigned short HookControlWord;
static unsigned HookMxcsr;
static char HookChoice[MAX_PATH * 2];

static int RAWBRIDGE_CALL SaveHook(const RawbridgeSaveRequest *request, char *chosen,
                                   unsigned chosenSize, void *context)
{
    (void)request;
    (void)context;
    SeenByHook = ReadFp();
    /* The host's own code unmasks everything, as some dialogs do. */
    WriteFp(HookControlWord, HookMxcsr);
    lstrcpynA(chosen, HookChoice, (int)chosenSize);
    return 1;
}

static void HookChecks(const char *tests)
{
    char dir[MAX_PATH * 2], input[MAX_PATH * 2];
    snprintf(dir, sizeof dir, "%s\\library\\data\\hostile", tests);
    int n;
    char **raws = FilesIn(dir, "*.raw", &n);
    for (int i = 0; i < n; ++i) {
        snprintf(input, sizeof input, "%s\\%s", dir, raws[i]);
        snprintf(HookChoice, sizeof HookChoice, "%s\\chosen.kel", Dir);
        snprintf(Running, sizeof Running, "NikonToKELFile(%s) with a save dialog that unmasks",
                 raws[i]);
        HookControlWord = 0x1340;
        HookMxcsr = 0;
        pRawbridgeSetDialogs(ErrorBoxHook, SaveHook, PointNameHook, NULL);
        FpState before = EnterState();
        int r = pNikonToKELFile(input, "");
        FpState after = ReadFp();
        LeaveState();
        Check(r == -1 && Exists(HookChoice) && SameFp(before, SeenByHook) && SameFp(before, after),
              "%s: -1; the hook ran under the caller's state (%s) and the caller has it back",
              Running, ShowFp(SeenByHook));
        DeleteFileA(HookChoice);
    }
    FreeNames(raws, n);
    pRawbridgeSetDialogs(ErrorBoxHook, NULL, PointNameHook, NULL);
}

/* A conversion that fails with an exception inside (a registry value of
 * the wrong type) gives the caller its state back as well. */
static void FailureChecks(const char *tests)
{
    static const char Key[] = "Software\\Corvane\\Plotwright\\1.6\\Paths";
    HKEY h;
    DWORD seven = 7;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, Key, 0, NULL, 0, KEY_WRITE, NULL, &h, NULL) !=
        ERROR_SUCCESS) {
        Check(0, "a registry key for the failure check can be made");
        return;
    }
    RegSetValueExA(h, "Project Home Path", 0, REG_DWORD, (const BYTE *)&seven, sizeof seven);
    RegCloseKey(h);
    char input[MAX_PATH * 2], out[MAX_PATH * 2];
    snprintf(input, sizeof input, "%s\\library\\data\\hostile\\overflow_values.raw", tests);
    snprintf(out, sizeof out, "%s\\failed.dc", Dir);
    snprintf(Running, sizeof Running, "NikonToDCFile with a registry value of the wrong type");
    FpState before = EnterState();
    int r = pNikonToDCFile(input, out);
    FpState after = ReadFp();
    LeaveState();
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Corvane");
    if (!SameFp(before, after))
        Note("  before the call %s, after it %s\n", ShowFp(before), ShowFp(after));
    Check(r == 0 && !Exists(out) && SameFp(before, after),
          "%s: 0, nothing written, the caller's floating-point state kept", Running);
}

/* ---- main ------------------------------------------------------------------------------ */

static FARPROC Need(HMODULE dll, const char *name)
{
    FARPROC p = GetProcAddress(dll, name);
    if (!p) {
        printf("FAIL: the DLL exports %s\n0 passed, 1 failed\n", name);
        exit(1);
    }
    return p;
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        printf("usage: %s DLL TESTS_DIR [host|delphi|unmasked|list] [ENTRY]\n", argv[0]);
        return 2;
    }
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(TrapFilter);
    HostFp = ReadFp();
    if (argc > 3)
        StateName = argv[3];
    int only = argc > 4 ? atoi(argv[4]) : -1;
    const char *tests = argv[2];

    AddPairs(tests, "nikon\\data", "dc", Dc);
    AddPairs(tests, "nikon\\data\\kel", "kel", Kel);
    AddFieldLedgerPairs(tests);
    AddPairs(tests, "cli\\data", "csv", Csv);
    AddPairs(tests, "cli\\data", "dxf", Dxf);
    AddUploadGoldens(tests);
    AddHostile(tests);
    if (strcmp(StateName, "list") == 0) {
        for (int i = 0; i < EntryCount; ++i) {
            char what[MAX_PATH * 3];
            Describe(what, sizeof what, &Entries[i]);
            printf("%d %s\n", i, what);
        }
        return 0;
    }
    if (strcmp(StateName, "host") && strcmp(StateName, "delphi") && strcmp(StateName, "unmasked")) {
        printf("unknown state %s\n", StateName);
        return 2;
    }

    HMODULE dll = LoadLibraryA(argv[1]);
    if (!dll) {
        printf("FAIL: LoadLibrary(%s) (error %lu)\n0 passed, 1 failed\n", argv[1], GetLastError());
        return 1;
    }
    pNikonToDCFile = (NikonExportFn)(void *)Need(dll, "NikonToDCFile");
    pNikonToKELFile = (NikonExportFn)(void *)Need(dll, "NikonToKELFile");
    pNikonToFieldLedgerFile = (FieldLedgerExportFn)(void *)Need(dll, "NikonToFieldLedgerFile");
    pDCFileToNikon = (UploadExportFn)(void *)Need(dll, "DCFileToNikon");
    pRawbridgeSetDialogs = (SetDialogsFn)(void *)Need(dll, "RawbridgeSetDialogs");
    pRawbridgeLastError = (LastErrorFn)(void *)Need(dll, "RawbridgeLastError");
    pRawbridgeVersion = (VersionFn)(void *)Need(dll, "RawbridgeVersion");
    pRawbridgeConvert = (ConvertFn)(void *)Need(dll, "RawbridgeConvert");

    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    snprintf(Dir, sizeof Dir, "%srawbridge-suite-%lu", temp, GetCurrentProcessId());
    CreateDirectoryA(Dir, NULL);
    FindZoneName();

    StatelessExports();
    for (int i = 0; i < EntryCount; ++i)
        if (only < 0 || i == only)
            RunEntry(i, &Entries[i]);
    if (only < 0) {
        HookChecks(tests);
        FailureChecks(tests);
    }

    printf("golden outputs identical under the %s state:", StateName);
    for (int k = 0; k < GOLDEN_KINDS; ++k)
        printf(" %s %d/%d%s", KindNames[k], Identical[k], Compared[k],
               k < GOLDEN_KINDS - 1 ? "," : "\n");
    RemoveTree(Dir);
    printf("%d passed, %d failed\n", Passed, Failed);
    return Failed == 0 ? 0 : 1;
}
