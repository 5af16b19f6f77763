// Writes a large, realistic Nikon raw job for benchmarks: stations with
// backsights and many side shots, coordinate records, atmosphere comments
// and a resection block now and then.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Line(std::FILE *f, const std::string &s)
{
    std::fprintf(f, "%s\r\n", s.c_str());
}

std::string Fixed(double v, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: generate_raw OUTPUT SHOTS\n");
        return 2;
    }
    std::FILE *f = std::fopen(argv[1], "wb");
    if (!f)
        return 1;
    long shots = std::atol(argv[2]);
    Line(f, "CO,Nikon RAW data format V2.00");
    Line(f, "CO,C:\\JOBS\\BENCH.RAW");
    Line(f, "CO,Description: generated benchmark job with many stations");
    Line(f, "CO,Client: Bench");
    Line(f, "CO,Downloaded 12-Mar-2003 14:38:20");
    Line(f, "CO,Software: Pre-install version: 1.10");
    Line(f, "CO,Instrument: Nikon DTM-352");
    Line(f, "CO,Dist Units: Metres");
    Line(f, "CO,Angle Units: DDDMMSS");
    Line(f, "CO,Zero azimuth: North");
    Line(f, "CO,Zero VA: Zenith");
    Line(f, "CO,Coord Order: NEZ");
    Line(f, "CO,HA Raw data: HA zero to BS");
    Line(f, "CO,Temperature: 15 C");
    Line(f, "CO,Pressure: 1013 hPa");
    long point = 1000;
    for (long i = 0; i < shots; ++i) {
        if (i % 200 == 0) {
            long st = i / 200 + 1;
            Line(f, "UP,ST" + std::to_string(st) + ",," + Fixed(5000 + st * 10.0, 3) + "," +
                        Fixed(1000 + st * 7.5, 3) + ",100.000,STN");
            Line(f, "ST,ST" + std::to_string(st) + ",,ST" + std::to_string(st + 1) +
                        ",,1.550,45.30000,45.30000");
            Line(f, "CO,TEMP:15C PRESS:1013HPA PRISM:-30 12-MAR-2003 14:38:20");
        }
        if (i % 1000 == 500) {
            Line(f, "CO,Start resection");
            Line(f, "F1,A" + std::to_string(i) + ",1.500,50.000,10.00000,90.00000,08:00:00");
            Line(f, "F1,B" + std::to_string(i) + ",1.500,60.000,100.00000,90.00000,08:01:00");
            Line(f, "RE,R" + std::to_string(i) + ",,5100.000,1100.000,100.000,");
            Line(f, "CO,A" + std::to_string(i) + ": DHA=0.0012 DVD=0.004 DHD=-0.003");
            Line(f, "CO,STD DEV OF COORDS N:0.005 E:0.004 Z:0.010");
            Line(f, "CO,Finish resection");
        }
        double ha = (i * 7919 % 3600000) / 10000.0;
        Line(f, "SS," + std::to_string(point++) + "," + Fixed(1.5 + (i % 3) * 0.1, 3) + "," +
                    Fixed(10 + (i % 500) * 0.37, 3) + "," + Fixed(ha, 5) + ",91.12300,14:38:20," +
                    ((i % 7) ? "TOPO" : "TREE OAK WITH A LONG CODE"));
    }
    return std::fclose(f) == 0 ? 0 : 1;
}
