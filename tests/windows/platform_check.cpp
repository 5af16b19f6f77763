// Checks of the Win32 platform layers that the exports cannot show from
// outside: code pages, the clock and time zone, and registry values of other
// types. Linked with the static library and run under Wine.
//
// usage: rawbridge_platform_check [STANDARD-BIAS-MINUTES]
// With a bias given (the script runs us under TZ=Europe/Berlin and passes
// -60), the zone's base bias must be that.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "util/failure_reason.h"
#include "util/output_file.h"
#include "util/text.h"

using namespace rawbridge;

namespace {

// Check is the one place that changes these counters; main prints them and derives the exit status
// from Failed.
int Passed = 0, Failed = 0;

// Records a result and carries on, so one failed check does not hide those after it. The text in
// what is built before the call, on success as well, so anything it reads must be valid either
// way.
void Check(bool ok, const std::string &what)
{
    std::printf("%s: %s\n", ok ? "PASS" : "FAIL", what.c_str());
    // Flushed line by line, so results already reached are still visible if a later check crashes
    // the process.
    std::fflush(stdout);
    ++(ok ? Passed : Failed);
}

// Makes non-ASCII bytes readable in the messages: "\xC9\xD6" becomes C9D6.
std::string Hex(const std::string &s)
{
    std::string r;
    char b[4];
    // The unsigned type matters: where char is signed, 0xE9 would be widened to a negative int and
    // print as FFFFFFE9, cut to fit the buffer.
    for (unsigned char c : s) {
        std::snprintf(b, sizeof b, "%02X", c);
        r += b;
    }
    return r;
}

// The selected code page is shared state that outlasts each call, so the steps are ordered: the
// system's page is compared first, before anything is selected, and each group of checks runs
// under the page selected just above it.
void CodePageChecks()
{
    Check(platform::ActiveCodePage() == static_cast<int>(::GetACP()),
          "the active code page is the system's ANSI page (" +
              std::to_string(platform::ActiveCodePage()) + ")");

    platform::SelectCodePage(1252);
    Check(!platform::IsLeadByte(0x82), "1252 has no lead bytes");
    std::string upper = UpperStr("abc\xE9\xF6");
    Check(upper == "ABC\xC9\xD6",
          "UpperStr under 1252 upper-cases accented letters (" + Hex(upper) + ")");
    // Byte 0x80 is the euro sign U+20AC, three bytes in UTF-8, and 0xE9 is U+00E9, two bytes, so
    // one input byte can grow to different lengths.
    std::string euro = platform::ToUtf8("\x80 \xE9");
    Check(euro == "\xE2\x82\xAC \xC3\xA9", "1252 to UTF-8 (" + Hex(euro) + ")");
    // The five bytes 1252 leaves undefined are the C1 controls of their
    // number: the XML job keeps every byte.
    std::string undefined = platform::ToUtf8("\x81\x8D\x8F\x90\x9D");
    Check(undefined == "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D",
          "1252 undefined bytes to UTF-8 (" + Hex(undefined) + ")");

    platform::SelectCodePage(932);
    Check(platform::IsLeadByte(0x82) && platform::IsLeadByte(0xE0) && !platform::IsLeadByte(0x41) &&
              !platform::IsLeadByte(0xA1),
          "932 lead bytes: 0x82 and 0xE0 are, 'A' and half-width katakana are not");
    // "a" then HIRAGANA LETTER A (two bytes): a cut at 2 keeps only "a".
    const std::string mixed = "a\x82\xA0";
    // The string is the three bytes 61 82 A0. A limit of 2 falls between 82 and A0, so truncation
    // gives one byte and PadRight fills the second with a space; a limit of 3 holds everything.
    Check(TruncateMbcs(mixed, 2) == "a" && PadRight(mixed, 2) == "a " &&
              TruncateMbcs(mixed, 3) == mixed,
          "TruncateMbcs and PadRight under 932 never split a double-byte character");
    // FULLWIDTH B is 0x82 0x61: its trail byte is no lower-case letter.
    std::string dbcsUpper = UpperStr("a\x82\x61z");
    // Upper-casing byte by byte would turn 82 61 into 82 41, another character. The final z shows
    // that conversion resumes correctly after the pair.
    Check(dbcsUpper == "A\x82\x61Z",
          "UpperStr under 932 leaves trail bytes alone (" + Hex(dbcsUpper) + ")");
    // A two-byte character followed by a single-byte one: 82 A0 is U+3042 and B1 is the half-width
    // U+FF71, each taking three bytes in UTF-8.
    std::string kana = platform::ToUtf8("\x82\xA0\xB1");
    Check(kana == "\xE3\x81\x82\xEF\xBD\xB1", "932 to UTF-8 (" + Hex(kana) + ")");

    // Without this, page 932 would stay selected for the checks that run after this function.
    platform::SelectCodePage(0);
}

// Minutes to add to local time to get UTC, measured from the two clocks.
long MeasuredBias()
{
    SYSTEMTIME utc, local;
    ::GetSystemTime(&utc);
    ::GetLocalTime(&local);
    FILETIME fu, fl;
    ::SystemTimeToFileTime(&utc, &fu);
    ::SystemTimeToFileTime(&local, &fl);
    // Joins the two 32-bit halves of a FILETIME. The high half is widened before the shift, and
    // the result is signed because the difference is negative wherever local time is ahead of UTC.
    auto ticks = [](const FILETIME &f) {
        return (static_cast<long long>(f.dwHighDateTime) << 32) | f.dwLowDateTime;
    };
    // A FILETIME counts units of 100 nanoseconds, 600,000,000 to the minute. Local time two hours
    // ahead gives -72,000,000,000 / 600,000,000 = -120.
    double minutes = static_cast<double>(ticks(fu) - ticks(fl)) / 600000000.0;
    // The clocks are read one after the other, so the quotient can be slightly off a whole minute.
    // The cast cuts towards zero, hence the half added away from zero: -119.9999 becomes
    // -120.4999, then -120.
    return static_cast<long>(minutes < 0 ? minutes - 0.5 : minutes + 0.5);
}

const char *const TimeZoneKey = "System\\CurrentControlSet\\Control\\TimeZoneInformation";

// Writes the value, or deletes it when the pointer is null. Returns false if the key cannot be
// opened for writing.
bool SetActiveTimeBias(const DWORD *value)
{
    HKEY key;
    if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, TimeZoneKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                          &key, nullptr) != ERROR_SUCCESS)
        return false;
    LONG rc = value ? ::RegSetValueExA(key, "ActiveTimeBias", 0, REG_DWORD,
                                       reinterpret_cast<const BYTE *>(value), sizeof *value)
                    : ::RegDeleteValueA(key, "ActiveTimeBias");
    ::RegCloseKey(key);
    // Deleting a value that is not there counts as success, since the wanted state already holds;
    // a missing value while writing does not.
    return rc == ERROR_SUCCESS || (!value && rc == ERROR_FILE_NOT_FOUND);
}

// A null expectedBias skips the check of the base bias. The zone is read again after each registry
// change, because tz is a snapshot.
void ClockChecks(const char *expectedBias)
{
    platform::LocalDateTime now = platform::Now();
    SYSTEMTIME t;
    ::GetLocalTime(&t);
    // Only the date is compared, as the two readings are taken at slightly different moments.
    Check(now.Year == t.wYear && now.Month == t.wMonth && now.Day == t.wDay,
          "Now() is the local date");
    // Months count from 1, so 13 is just out of range and must give an empty name.
    Check(platform::ShortMonthName(3).size() >= 3 && platform::ShortMonthName(13).empty(),
          "ShortMonthName(3) is the locale's name (\"" + platform::ShortMonthName(3) + "\")");

    // The prefix may or may not record the bias in force: without it the
    // system's own reckoning stands in, daylight saving included.
    SetActiveTimeBias(nullptr);
    platform::TimeZoneInfo tz = platform::CurrentTimeZone();
    Check(tz.ActiveBiasMinutes == MeasuredBias(),
          "without ActiveTimeBias the active bias is the one in force (" +
              std::to_string(tz.ActiveBiasMinutes) + " vs " + std::to_string(MeasuredBias()) + ")");
    Check(!tz.StandardName.empty(), "the zone has a standard-time name (\"" + tz.StandardName +
                                        "\", \"" + tz.DaylightName + "\")");
    // The base bias leaves daylight saving out: for Berlin it is -60 all year, while the active
    // bias is -120 in summer.
    if (expectedBias)
        Check(tz.BiasMinutes == std::atol(expectedBias), "the base bias is " +
                                                             std::string(expectedBias) + " (" +
                                                             std::to_string(tz.BiasMinutes) + ")");

    // As a DWORD, -150 is stored as 4294967146; a reader that kept it unsigned would report that
    // number.
    DWORD recorded = static_cast<DWORD>(-150);
    bool written = SetActiveTimeBias(&recorded);
    tz = platform::CurrentTimeZone();
    // The success of the write is part of the condition, because without the recorded value the
    // check would be testing the system's own reckoning.
    Check(written && tz.ActiveBiasMinutes == -150,
          "a recorded ActiveTimeBias is read as a signed number (" +
              std::to_string(tz.ActiveBiasMinutes) + ")");
    // The registry outlasts this process, so the made-up bias would otherwise remain for whatever
    // reads the key next.
    SetActiveTimeBias(nullptr);
}

// Values are written with the raw Win32 calls and read back through the platform layer, so an
// error in the layer cannot cancel itself out.
void RegistryChecks()
{
    const char *const key = "Software\\RawbridgeCheck";
    HKEY h;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr) !=
        ERROR_SUCCESS) {
        // Counted as a failure, and the function ends here because h holds no usable key.
        Check(false, "a registry key for the checks can be made");
        return;
    }
    const char expand[] = "%TEMP%\\x";
    ::RegSetValueExA(h, "Expand", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE *>(expand),
                     sizeof expand);
    // Stored without its terminating zero, as some programs write strings.
    ::RegSetValueExA(h, "Bare", 0, REG_SZ, reinterpret_cast<const BYTE *>("abc"), 3);
    const BYTE bytes[] = {1, 2, 3};
    ::RegSetValueExA(h, "Binary", 0, REG_BINARY, bytes, sizeof bytes);
    ::RegCloseKey(h);

    using platform::RegistryRoot;
    // Gives an empty optional for an absent value, and lets RegistryReadError through for one of
    // the wrong type.
    auto read = [&](const char *name) {
        return platform::RegistryReadString(RegistryRoot::CurrentUser, key, name);
    };
    Check(read("Expand") == std::optional<std::string>("%TEMP%\\x"),
          "an expandable string is read as stored");
    // Just three bytes were stored, so the reader has to go by the stored length and not look for
    // a terminating zero.
    Check(read("Bare") == std::optional<std::string>("abc"),
          "a string stored without its terminating zero");
    Check(!read("Missing").has_value() &&
              platform::RegistryValueExists(RegistryRoot::CurrentUser, key, "Bare") &&
              !platform::RegistryValueExists(RegistryRoot::CurrentUser, key, "Missing"),
          "a missing value reads as absent");
    // Starts false, so a read that returns normally is reported as a failure.
    bool raised = false;
    try {
        read("Binary");
    } catch (const platform::RegistryReadError &) {
        raised = true;
    }
    Check(raised, "a value of another type raises RegistryReadError");
    // The key was made under the current user, so finding it here would mean that the root
    // argument is ignored.
    Check(!platform::RegistryKeyExists(RegistryRoot::LocalMachine, key),
          "the machine-wide root is another store");
    ::RegDeleteTreeA(HKEY_CURRENT_USER, key);
}

// Opens in binary mode so that CR LF comes back unchanged. A file that cannot be opened gives the
// text "(missing)", which keeps it distinct from an empty one.
std::string ReadAll(const std::string &path)
{
    std::string bytes;
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return "(missing)";
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.append(buf, n);
    std::fclose(f);
    return bytes;
}

// The output file's rule on Windows: a read-only file is left alone, a
// folder is no output, a device is written straight.
void OutputFileChecks()
{
    char temp[MAX_PATH];
    ::GetTempPathA(sizeof temp, temp);
    // The process number keeps runs at the same time apart. GetTempPathA ends its result with a
    // backslash, so none is added.
    std::string dir =
        std::string(temp) + "rawbridge-files-" + std::to_string(::GetCurrentProcessId());
    ::CreateDirectoryA(dir.c_str(), nullptr);
    std::string file = dir + "\\job.dc";

    Check(WriteWholeFile(file, "earlier\r\n") && ReadAll(file) == "earlier\r\n",
          "a new output file is made in one piece");
    // Leaves "new\r\n" in the file; the refusals below compare against that content to show that
    // nothing was written.
    Check(WriteWholeFile(file, "new\r\n") && ReadAll(file) == "new\r\n",
          "an output file is replaced");

    ::SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY);
    platform::OutputName name = platform::InspectOutputName(file);
    Check(name.Kind == platform::OutputKind::RegularFile && !name.Writable,
          "a read-only file is a file the caller may not write");
    // Cleared before each attempt, so that the reason examined afterwards comes from that attempt
    // and not from an earlier one.
    ClearFailureReason();
    Check(!WriteWholeFile(file, "lost\r\n") && ReadAll(file) == "new\r\n",
          "a read-only file is left as it was");
    Check(FailureReason().find("permission denied") != std::string::npos,
          "the reason names the denied permission (" + FailureReason() + ")");
    ::SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);

    ClearFailureReason();
    // Written in a statement of its own: C++ does not fix the order in which arguments are
    // evaluated, so inside the Check call the message could be built before the reason was set.
    bool written = WriteWholeFile(dir, "x");
    Check(!written && FailureReason() == "the output name '" + dir + "' is a folder",
          "a folder is no output file (" + FailureReason() + ")");
    ClearFailureReason();
    written = WriteWholeFile(dir + "\\missing\\job.dc", "x");
    Check(!written && FailureReason() == "the output folder '" + dir + "\\missing' does not exist",
          "a missing output folder is named (" + FailureReason() + ")");
    Check(platform::InspectOutputName("NUL").Kind == platform::OutputKind::Stream &&
              WriteWholeFile("NUL", "gone\r\n"),
          "the NUL device is written straight");

    // The output is never the input: the same file by identity (volume
    // serial number and file index), whatever name reaches it.
    platform::FileIdentity same = platform::IdentityOf(file);
    // Another spelling of the path must compare equal, the folder itself must differ, and a name
    // that does not exist must give an identity with Known false.
    Check(same.Known && platform::IdentityOf(dir + "\\.\\job.dc") == same &&
              !(platform::IdentityOf(dir) == same) && !platform::IdentityOf(dir + "\\x").Known,
          "a file has one identity under every spelling of its name");
    std::string hard = dir + "\\hard.dc";
    // Not every file system offers hard links; where none can be made, the case counts as neither
    // passed nor failed.
    if (::CreateHardLinkA(hard.c_str(), file.c_str(), nullptr)) {
        Check(platform::IdentityOf(hard) == same, "a hard link is the same file");
        ClearFailureReason();
        // The list in the third argument names the input files that the output must not coincide
        // with.
        bool refused = !WriteWholeFile(hard, "lost\r\n", {file});
        Check(refused && ReadAll(file) == "new\r\n" &&
                  FailureReason() == "'" + hard + "' is the input file; not replaced",
              "an output that is the input through a hard link is refused (" + FailureReason() +
                  ")");
        ::DeleteFileA(hard.c_str());
    } else {
        std::printf("skipped: no hard links here\n");
    }
    ClearFailureReason();
    // Leaves the folder and enters it again: for a folder ending in rawbridge-files-42 the name
    // ends in rawbridge-files-42\..\rawbridge-files-42\job.dc.
    bool refused = !WriteWholeFile(dir + "\\..\\" + dir.substr(dir.rfind('\\') + 1) + "\\job.dc",
                                   "lost", {file});
    Check(refused && ReadAll(file) == "new\r\n" &&
              FailureReason().find("is the input file; not replaced") != std::string::npos,
          "an output that is the input through .. is refused (" + FailureReason() + ")");

    // Disks and partitions are what POSIX calls block devices: never
    // written (the names are only looked at).
    bool disks = true;
    for (const char *disk :
         {"\\\\.\\PhysicalDrive0", "\\\\.\\C:", "//./c:", "\\\\?\\C:", "\\\\.\\HarddiskVolume1",
          "\\\\.\\CdRom0", "\\\\?\\Volume{01234567-89ab-cdef-0123-456789abcdef}"})
        disks =
            disks && platform::InspectOutputName(disk).Kind == platform::OutputKind::BlockDevice;
    Check(disks, "disk and volume device names are block devices");
    Check(platform::InspectOutputName("\\\\?\\" + file).Kind == platform::OutputKind::RegularFile &&
              platform::InspectOutputName("\\\\.\\pipe\\x").Kind == platform::OutputKind::Stream,
          "a long path and a pipe are no block devices");
    // The write is tried only once the name has been classed as a block device. If that
    // classification broke, an unguarded call could reach a real disk.
    if (platform::InspectOutputName("\\\\.\\PhysicalDrive0").Kind ==
        platform::OutputKind::BlockDevice) {
        ClearFailureReason();
        bool written = WriteWholeFile("\\\\.\\PhysicalDrive0", "x");
        Check(!written && FailureReason().find("is a block device") != std::string::npos,
              "a block device is refused (" + FailureReason() + ")");
    }

    // The temporary file is marked for deletion while it is written, and
    // kept once the conversion succeeded.
    {
        // The block ends the lives of both objects before the folder is listed below.
        ReplacementFile temporary;
        Check(temporary.Create(file) && !temporary.TemporaryName().empty(),
              "the temporary file has a name beside the target");
        temporary.Write("kept\r\n");
        Check(temporary.Commit() && ReadAll(file) == "kept\r\n",
              "a committed temporary file is unmarked and moved into place");
        // Aims at the same target as the committed one, so the content "kept\r\n" shows that
        // discarding never touched it.
        ReplacementFile discarded;
        Check(discarded.Create(file), "a second temporary file is made");
        discarded.Write("lost\r\n");
        discarded.Discard();
        Check(ReadAll(file) == "kept\r\n", "a discarded one leaves the target as it was");
    }

    WIN32_FIND_DATAA found;
    int entries = 0;
    HANDLE h = ::FindFirstFileA((dir + "\\*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
        do
            ++entries;
        while (::FindNextFileA(h, &found));
        ::FindClose(h);
    }
    // The listing includes "." and "..", so 3 means that job.dc alone remains. It relies on the
    // hard link having been deleted above; a failed listing leaves 0 and fails the check.
    Check(entries == 3, "no temporary file is left (" + std::to_string(entries - 2) + " entries)");
    ::DeleteFileA(file.c_str());
    ::RemoveDirectoryA(dir.c_str());
}

} // namespace

int main(int argc, char **argv)
{
    CodePageChecks();
    ClockChecks(argc > 1 ? argv[1] : nullptr);
    RegistryChecks();
    OutputFileChecks();
    std::printf("%d passed, %d failed\n", Passed, Failed);
    // The exit status tells the calling script whether any check failed; skipped cases do not
    // affect it.
    return Failed == 0 ? 0 : 1;
}
