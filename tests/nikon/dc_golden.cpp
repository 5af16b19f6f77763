#include "nikon/dc_golden.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "rawbridge.h"
#include "support/test_support.h"

namespace rawbridge::test {

namespace {

const char *const FixedJobLines[] = {
    "78NM11",
    "C8NM3                                                                                         "
    "       ",
    "65KI                                ",
    "64TM>                                                                                         "
    "       1.0000000000                                    ",
    "49TM1                                                                                         "
    "                                                       ",
    "50KI                                                                                          "
    "      ",
    "81KI1                                                                                         "
    "                       ",
};

std::string TwoDigits(int v)
{
    return std::string(1, static_cast<char>('0' + v / 10 % 10)) + static_cast<char>('0' + v % 10);
}

using NikonExport = int(RAWBRIDGE_CALL *)(const char *, const char *);

std::string ConvertFile(const std::string &rawPath, NikonExport convert, std::string_view outName)
{
    TempDir dir;
    std::string out = dir.File(outName);
    EXPECT_EQ(convert(rawPath.c_str(), out.c_str()), -1) << rawPath;
    return ReadFile(out);
}

std::string ConvertRaw(std::string_view raw, NikonExport convert, std::string_view outName)
{
    TempDir dir;
    WriteFile(dir.File("job.raw"), ToCrLf(raw));
    return ConvertFile(dir.File("job.raw"), convert, outName);
}

} // namespace

std::string ConvertRawToDc(std::string_view raw)
{
    return ConvertRaw(raw, &NikonToDCFile, "job.dc");
}

std::string ConvertFileToDc(const std::string &rawPath)
{
    return ConvertFile(rawPath, &NikonToDCFile, "job.dc");
}

std::string ConvertRawToKel(std::string_view raw)
{
    return ConvertRaw(raw, &NikonToKELFile, "job.kel");
}

std::string ConvertFileToKel(const std::string &rawPath)
{
    return ConvertFile(rawPath, &NikonToKELFile, "job.kel");
}

std::string MarkedDc(std::string_view marked)
{
    std::string text;
    std::size_t start = 0;
    while (start < marked.size()) {
        std::size_t end = marked.find('\n', start);
        if (end == std::string_view::npos)
            end = marked.size();
        std::string_view line = marked.substr(start, end - start);
        start = end + 1;
        if (line == "[fixed job lines]") {
            for (const char *fixed : FixedJobLines)
                text += std::string(fixed) + "\r\n";
            continue;
        }
        if (line.empty() || line.back() != '|') {
            ADD_FAILURE() << "expected line without its end mark: " << line;
            continue;
        }
        line.remove_suffix(1);
        text += std::string(line) + "\r\n";
    }
    return text;
}

std::string NowHeaderDate()
{
    platform::LocalDateTime now = platform::Now();
    return TwoDigits(now.Day) + "-" + platform::ShortMonthName(now.Month) + "-" +
           TwoDigits(now.Year % 100) + " " + TwoDigits(now.Hour) + ":" + TwoDigits(now.Minute) +
           " ";
}

std::string ConvertRawToDcMaskingNow(std::string_view raw)
{
    std::string before = NowHeaderDate();
    std::string dc = ConvertRawToDc(raw);
    std::string after = NowHeaderDate();
    if (dc.size() < 40) {
        ADD_FAILURE() << "no header record";
        return dc;
    }
    std::string date = dc.substr(24, 16);
    EXPECT_TRUE(date == before || date == after)
        << "header date \"" << date << "\", conversion between \"" << before << "\" and \"" << after
        << "\"";
    dc.replace(24, 16, "[now]           ");
    return dc;
}

} // namespace rawbridge::test
