// rawbridge info: its counts agree with the records of the DC file of the
// same job, for every corpus job and every golden job.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli/cli_fixture.h"
#include "platform/codepage.h"
#include "rawbridge.h"
#include "support/test_support.h"
#include "util/lines.h"
#include "util/text.h"

using rawbridge::test::Cli;
using rawbridge::test::Outcome;
using rawbridge::test::ReadFile;

namespace fs = std::filesystem;

namespace {

// Finds the first place where the key is written exactly as "key": with one space after the colon.
// A missing key gives -1, which no count equals, so it cannot pass for a zero.
int JsonNumber(const std::string &json, const std::string &key)
{
    std::size_t at = json.find("\"" + key + "\": ");
    if (at == std::string::npos)
        return -1;
    // The 4 covers two quotes, the colon and the space; stoi then stops at the first character
    // after the digits.
    return std::stoi(json.substr(at + key.size() + 4));
}

// The strings of a JSON array of strings, with their escapes undone.
std::vector<std::string> JsonStrings(const std::string &json, const std::string &key)
{
    std::vector<std::string> items;
    std::size_t i = json.find("\"" + key + "\": [");
    if (i == std::string::npos)
        return items;
    // Two quotes, colon, space and bracket make 5, so i lands just inside the array.
    i += key.size() + 5;
    // A "]" inside a string does not end the array, because the inner loop consumes each string up
    // to its closing quote.
    while (i < json.size() && json[i] != ']') {
        if (json[i] != '"') {
            ++i;
            continue;
        }
        std::string item;
        for (++i; i < json.size() && json[i] != '"'; ++i) {
            if (json[i] == '\\') {
                char e = json[++i];
                if (e == 'u') {
                    item += static_cast<char>(std::stoi(json.substr(i + 1, 4), nullptr, 16));
                    i += 4;
                } else {
                    // Escapes other than n, t and r stand for themselves, which covers the quote
                    // and the backslash.
                    item += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
                }
            } else {
                item += json[i];
            }
        }
        ++i;
        items.push_back(item);
    }
    return items;
}

// The keys the schema in doc/info-json.md documents: `key` in the first
// column of its table.
std::string DocumentedKeys()
{
    std::string doc = ReadFile(rawbridge::test::TestDataPath("../doc/info-json.md")), keys;
    // A row starting "| `stations` |" has its name from column 3 up to the next backtick. The
    // names are joined by spaces, and the Python check splits them again.
    for (const std::string &line : rawbridge::SplitLines(doc))
        if (line.rfind("| `", 0) == 0)
            keys += line.substr(3, line.find('`', 3) - 3) + " ";
    return keys;
}

// Valid JSON (Python's parser), only documented keys, times ISO 8601 or null.
void ExpectDocumentedJson(const std::string &json)
{
    // Keys of nested objects are compared in dotted form, as "outer.inner", so the table must list
    // them that way; arrays are not entered. The three times and three counts are read by plain
    // indexing, so leaving one out fails as well. A value with a "T" is parsed as date and time,
    // one without, such as "09:00:00", as a time alone.
    static const char *const Check = R"(
import datetime, json, sys
documented = set(sys.argv[2].split())
info = json.load(open(sys.argv[1], encoding='utf-8'))
def keys(o, prefix=''):
    for k, v in o.items():
        yield prefix + k
        if isinstance(v, dict):
            yield from keys(v, prefix + k + '.')
extra = [k for k in keys(info) if k not in documented]
assert not extra, 'undocumented keys: %s' % extra
for k in ('created', 'first_observation', 'last_observation'):
    t = info[k]
    if t is not None:
        (datetime.datetime if 'T' in t else datetime.time).fromisoformat(t)
for k in ('stations', 'observations', 'note_count'):
    assert isinstance(info[k], int)
)";
    rawbridge::test::TempDir dir;
    rawbridge::test::WriteFile(dir.File("info.json"), json);
    rawbridge::test::WriteFile(dir.File("check.py"), Check);
    std::string out;
    // The key list is quoted into one argument, sys.argv[2]. Python's error output is merged into
    // out, so a failed assert shows its reason in the test's message.
    int status = rawbridge::test::RunThroughPipe(
        "/usr/bin/python3 " + rawbridge::test::Quoted(dir.File("check.py")) + " " +
            rawbridge::test::Quoted(dir.File("info.json")) + " " +
            rawbridge::test::Quoted(DocumentedKeys()) + " 2>&1",
        out);
    EXPECT_EQ(status, 0) << out << json;
}

std::vector<std::string> JobsToCheck()
{
    std::vector<std::string> jobs = rawbridge::test::CorpusNikonFiles();
    // The iterator does not descend, which is why the kel subfolder is named separately. The
    // extension is compared by case, so a ".RAW" file is not picked up.
    for (const char *folder : {"nikon/data", "nikon/data/kel"})
        for (const auto &e : fs::directory_iterator(rawbridge::test::TestDataPath(folder)))
            if (e.path().extension() == ".raw")
                jobs.push_back(e.path().string());
    return jobs;
}

} // namespace

// Each job takes two paths, through the info command and through the library's DC conversion, and
// the counts of the first must equal the record tally of the second.
TEST_F(Cli, InfoCountsWhatTheDcFileHolds)
{
    if (rawbridge::test::CorpusNikonFiles().empty())
        std::printf("no corpus beside the source tree: the golden jobs only\n");
    for (const std::string &job : JobsToCheck()) {
        SCOPED_TRACE(job);
        Outcome r = Rawbridge({"info", job, "--json", "--notes"});
        ASSERT_EQ(r.Status, 0) << r.Err;
        ExpectDocumentedJson(r.Out);
        std::string dc = Dir.File("job.dc");
        ASSERT_EQ(NikonToDCFile(job.c_str(), dc.c_str()), -1);

        std::map<std::string, int> records;
        std::vector<std::string> notes;
        int resections = 0;
        for (const std::string &line : rawbridge::SplitLines(ReadFile(dc))) {
            // The first two characters of a DC line are its record type, the key of the tally.
            std::string type = line.substr(0, 2);
            ++records[type];
            // A resection is an E0 record marked "RS", so it counts among the stations as well as
            // here.
            if (type == "E0" && line.substr(2, 2) == "RS")
                ++resections;
            // The note's text starts after the four leading characters; trailing spaces are
            // trimmed so that they do not spoil the prefix comparison below.
            if (type == "13")
                notes.push_back(rawbridge::TrimSpacesRight(line.substr(4)));
        }
        // operator[] gives 0 for a type the DC file does not hold, so info must then report 0 and
        // not leave the key out.
        EXPECT_EQ(JsonNumber(r.Out, "stations"), records["E0"]);
        EXPECT_EQ(JsonNumber(r.Out, "resections"), resections);
        EXPECT_EQ(JsonNumber(r.Out, "backsights"), records["E1"]);
        EXPECT_EQ(JsonNumber(r.Out, "observations"), records["D9"]);
        EXPECT_EQ(JsonNumber(r.Out, "stakeouts"), records["A0"]);
        // Both kinds end up as 69 records in the DC file, so only their sum can be compared.
        EXPECT_EQ(JsonNumber(r.Out, "coordinate_points") +
                      JsonNumber(r.Out, "coordinated_stations"),
                  records["69"]);
        EXPECT_EQ(JsonNumber(r.Out, "residuals"), records["B2"]);
        EXPECT_EQ(JsonNumber(r.Out, "note_count"), static_cast<int>(notes.size()));
        // The DC note keeps 60 bytes of each note.
        std::vector<std::string> shown = JsonStrings(r.Out, "notes");
        // Stops here on a mismatch, since the loop below indexes both lists with the same i.
        ASSERT_EQ(shown.size(), notes.size()) << r.Out;
        // The DC text may be cut short, so it only has to be the beginning of the JSON note. It is
        // converted first because the JSON is in UTF-8.
        for (std::size_t i = 0; i < notes.size(); ++i)
            EXPECT_EQ(shown[i].rfind(rawbridge::platform::ToUtf8(notes[i]), 0), 0u)
                << shown[i] << " | " << notes[i];
        // The name job.dc is used again for the next job, which must not meet this one's records.
        std::filesystem::remove(dc);
    }
}

TEST_F(Cli, InfoShowsTheHeaderTimesAndOffsets)
{
    Outcome r =
        Rawbridge({"info", rawbridge::test::TestDataPath("nikon/data/offsets.raw"), "--json"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(JsonNumber(r.Out, "offsets"), 2) << r.Out; // points 7 and BM1
    // No date in the job: the time alone.
    EXPECT_NE(r.Out.find("\"first_observation\": \"09:00:00\""), std::string::npos) << r.Out;

    // The creation line supplies the job name and the date; the SS records carry only a time of
    // day, so the date expected with them below comes from that line. The last comment holds
    // quotes, a backslash, a control byte and a byte above 0x7F to exercise both output forms.
    std::string job = Input("job.raw", "CO,Nikon RAW data format V2.00\r\n"
                                       "CO,SITE 7 <JOB> Created 12-Mar-2003 14:38:20\r\n"
                                       "CO,Instrument: Nikon DTM-352\r\n"
                                       "CO,Dist Units: Feet\r\n"
                                       "CO,Angle Units: Gons\r\n"
                                       "CO,Coord Order: ENZ\r\n"
                                       "ST,1,,2,,1.550,0.0000,0.0000\r\n"
                                       "SS,101,1.500,25.340,123.4530,91.1230,14:41:10,EDGE\r\n"
                                       "CO,say \"hi\" \\ \x01 caf\xe9\r\n"
                                       "SS,102,1.500,25.340,123.4530,91.1230,15:02:00,EDGE\r\n");
    r = Rawbridge({"info", job});
    ASSERT_EQ(r.Status, 0) << r.Err;
    // The job sets only its distance and angle units, yet the units line names temperature and
    // pressure too. In this listing quotes and backslashes appear unescaped, and the byte E9
    // appears as the UTF-8 pair C3 A9.
    for (const char *line :
         {"job                SITE 7\n", "created            2003-03-12 14:38:20\n",
          "instrument         Nikon DTM-352\n", "units              feet, gons, Fahrenheit, inHg\n",
          "coordinate order   east, north, elevation\n",
          "stations           1 (0 with coordinates, 0 by resection)\n",
          "observations       2 (0 stakeouts, 0 offsets)\n",
          "observed           2003-03-12 14:41:10 to 2003-03-12 15:02:00\n",
          "  say \"hi\" \\  caf\xc3\xa9\n"})
        EXPECT_NE(r.Out.find(line), std::string::npos) << line << r.Out;
    // The same job through standard input: JSON must escape the quotes, the backslash and the
    // control byte, but keep the accented letter as UTF-8.
    r = Rawbridge({"info", "-", "--json"}, job);
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Out.find("\"say \\\"hi\\\" \\\\ \\u0001 caf\xc3\xa9\""), std::string::npos)
        << r.Out;
    EXPECT_NE(r.Out.find("\"file\": \"standard input\""), std::string::npos) << r.Out;

    // A file that is not there gives status 1, unlike the status 4 of an input that holds no Nikon
    // record.
    r = Rawbridge({"info", Dir.File("missing.raw")});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, "rawbridge: " + Dir.File("missing.raw") + ": no such file\n");
}

// Without --notes the first 20 notes are shown, and the count tells the rest.
TEST_F(Cli, InfoShowsTheFirstNotesAndCountsThemAll)
{
    std::string raw =
        "CO,Nikon RAW data format V2.00\r\nCO,NOTES\r\nST,1,,2,,1.5,0.0000,0.0000\r\n";
    // The two CO lines before the station are header, not notes, so the count expected below is
    // exactly the 25 added here.
    for (int i = 1; i <= 25; ++i)
        raw += "CO,note " + std::to_string(i) + "\r\n";
    std::string job = Input("notes.raw", raw);
    Outcome r = Rawbridge({"info", job, "--json"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    ExpectDocumentedJson(r.Out);
    std::vector<std::string> shown = JsonStrings(r.Out, "notes");
    ASSERT_EQ(shown.size(), 20u);
    // The last one shown is "note 20", which proves that the list keeps the beginning of the job
    // and not its end.
    EXPECT_EQ(shown.back(), "note 20");
    EXPECT_EQ(JsonNumber(r.Out, "note_count"), 25);
    EXPECT_NE(r.Out.find("\"notes_complete\": false"), std::string::npos);
    EXPECT_EQ(JsonStrings(Rawbridge({"info", job, "--json", "--notes"}).Out, "notes").size(), 25u);
    r = Rawbridge({"info", job});
    EXPECT_NE(r.Out.find("notes              25\n"), std::string::npos) << r.Out;
    // 25 notes less the 20 shown leaves the 5 of the closing line.
    EXPECT_NE(r.Out.find("  note 20\n  (5 more; --notes shows them all)\n"), std::string::npos)
        << r.Out;
    // Each count once.
    EXPECT_EQ(r.Out.find("\nstakeouts"), std::string::npos) << r.Out;
    // The leading newline limits the search to a line of its own; "stakeouts" may still appear
    // within the observations line.
    EXPECT_EQ(r.Out.find("\nresections"), std::string::npos) << r.Out;
}

// A time that is no time is null, and a missing creation date too.
TEST_F(Cli, InfoWritesTimesAsIsoOrNull)
{
    // The hour "0014" spoils the creation time but not its date: created is null, while the second
    // observation still gets 12 March. The two-digit year 03 is read as 1903. "1:1:1" lacks its
    // leading zeros and gives null as the first observation, rather than being skipped in favour
    // of the next.
    std::string job = Input("times.raw", "CO,Nikon RAW data format V2.00\r\n"
                                         "CO,SITE <JOB> Created 12-Mar-03 0014:38:20\r\n"
                                         "ST,1,,2,,1.5,0.0000,0.0000\r\n"
                                         "SS,101,1.5,25.3,123.4530,91.1230,1:1:1,EDGE\r\n"
                                         "SS,102,1.5,25.3,123.4530,91.1230,14:41:10,EDGE\r\n");
    Outcome r = Rawbridge({"info", job, "--json"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    ExpectDocumentedJson(r.Out);
    EXPECT_NE(r.Out.find("\"created\": null"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("\"first_observation\": null"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("\"last_observation\": \"1903-03-12T14:41:10\""), std::string::npos)
        << r.Out;
    // Here the second line has a job name without "Created", and the text form says so in words
    // where JSON has null.
    r = Rawbridge({"info", Input("nodate.raw", "CO,Nikon RAW data format V2.00\r\nCO,X\r\n"
                                               "ST,1,,2,,1.5,0.0000,0.0000\r\n")});
    EXPECT_NE(r.Out.find("created            (not recorded)\n"), std::string::npos) << r.Out;
}

// An input with no Nikon record is not a job: exit status 4.
TEST_F(Cli, InfoRefusesAnInputWithoutNikonRecords)
{
    std::string dc = Dir.File("job.dc");
    // A real DC file made from a good job: the converter's own output is survey data, but not a
    // raw job.
    ASSERT_EQ(NikonToDCFile(Input("job.raw").c_str(), dc.c_str()), -1);
    std::string random;
    for (int i = 0; i < 4096; ++i)
        random += static_cast<char>((i * 7919 + 13) % 251);
    const std::string inputs[] = {
        dc, Input("job.xml", "<?xml version=\"1.0\"?>\n<JOBFile><FieldBook/></JOBFile>\n"),
        Input("random.raw", random), Input("text.raw", "a letter\nof no survey\nat all\n")};
    for (const std::string &input : inputs) {
        SCOPED_TRACE(input);
        Outcome r = Rawbridge({"info", input});
        EXPECT_EQ(r.Status, 4);
        EXPECT_EQ(r.Err, "rawbridge: " + input + ": no Nikon raw record found; not converted\n");
        // The refusal goes to standard error alone; no partial report may reach standard output.
        EXPECT_EQ(r.Out, "");
    }
}
