// Golden DC and KEL files: a raw file in, the output file out, compared byte
// for byte.
#pragma once

#include <string>
#include <string_view>

namespace rawbridge::test {

// Converts raw (lines ended by LF; written with CR LF as an instrument
// writes them) through the DC export into a file of a fresh folder and
// returns the bytes of the DC file. Fails the test when the export fails.
std::string ConvertRawToDc(std::string_view raw);
// The same for a raw file as stored.
std::string ConvertFileToDc(const std::string &rawPath);
// The same two through the KEL export.
std::string ConvertRawToKel(std::string_view raw);
std::string ConvertFileToKel(const std::string &rawPath);

// Expected DC text written for the eye: every line ends in "|" so that its
// trailing blanks show, and the line "[fixed job lines]" stands for the seven
// lines every job record is followed by. Gives the lines ended by CR LF.
std::string MarkedDc(std::string_view marked);

// The header date the conversion writes when the raw file has no
// DOWNLOADED text: "dd-mmm-yy hh:nn" and a blank, of the moment given by
// platform::Now().
std::string NowHeaderDate();

// Converts raw that has no DOWNLOADED text: checks that columns 25-40 of the
// header record hold the time of the conversion and gives the DC text with
// those columns as "[now]" and 11 blanks.
std::string ConvertRawToDcMaskingNow(std::string_view raw);

} // namespace rawbridge::test
