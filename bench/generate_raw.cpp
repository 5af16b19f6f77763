// Writes a large Nikon raw job for benchmarks, of about the given number of
// lines, in one of two profiles:
//   typical      a realistic mix: stations with backsights, side shots and
//                face observations, keyed-in coordinates, stakeouts with
//                their deltas, offset observations, atmosphere comments,
//                notes and a resection block now and then;
//   adversarial  what makes searches over the whole file expensive: many RE
//                records in a version 2.00 file with no "STD DEV OF COORDS"
//                after them and no ST record after them, many resection start
//                comments, point-form residuals naming points that have no
//                coordinates, one point (its record at the very end) named by
//                many residuals, and one long resection block with many
//                labelled residual comments.
// Usage: generate_raw OUTPUT LINES [typical|adversarial]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

class RawFile {
public:
    explicit RawFile(std::FILE *f) : FFile(f) {}
    void Line(const std::string &s)
    {
        std::fputs(s.c_str(), FFile);
        std::fputs("\r\n", FFile);
        ++FCount;
    }
    long Count() const { return FCount; }

private:
    std::FILE *FFile;
    long FCount = 0;
};

std::string Fixed(double v, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

std::string Num(long v)
{
    return std::to_string(v);
}

// Packed DDD.MMSSs angle text from a whole count of tenths of seconds.
std::string Dms(long tenths)
{
    tenths %= 360L * 36000;
    long d = tenths / 36000, m = tenths / 600 % 60, s = tenths % 600;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld.%02ld%03ld", d, m, s);
    return buf;
}

std::string Clock(long seconds)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", seconds / 3600 % 24, seconds / 60 % 60,
                  seconds % 60);
    return buf;
}

void Header(RawFile &f)
{
    f.Line("CO,Nikon RAW data format V2.00");
    f.Line("CO,C:\\JOBS\\BENCH.RAW");
    f.Line("CO,Description: generated benchmark job with many stations");
    f.Line("CO,Client: Bench");
    f.Line("CO,Comments: three days of topography and stakeout");
    f.Line("CO,Downloaded 12-Mar-2003 14:38:20");
    f.Line("CO,Software: Pre-install version: 1.10");
    f.Line("CO,Instrument: Nikon DTM-352");
    f.Line("CO,Dist Units: Metres");
    f.Line("CO,Angle Units: DDDMMSS");
    f.Line("CO,Zero azimuth: North");
    f.Line("CO,Zero VA: Zenith");
    f.Line("CO,Coord Order: NEZ");
    f.Line("CO,HA Raw data: HA zero to BS");
    f.Line("CO,Tilt Correction: VA:ON HA:ON");
    f.Line("CO,Temperature: 15 C");
    f.Line("CO,Pressure: 1013 hPa");
}

void Typical(RawFile &f, long lines)
{
    static const char *const Codes[] = {"TOPO", "FENCE", "KERB", "TREE OAK WITH A LONG CODE",
                                        "MH",   "EDGE",  "WALL", "BLD"};
    long point = 1000, t = 8 * 3600, k = 0;
    for (long st = 1; f.Count() < lines; ++st) {
        std::string stn = "ST" + Num(st), next = "ST" + Num(st + 1);
        f.Line("UP," + stn + ",," + Fixed(5000 + st * 10.0, 3) + "," + Fixed(1000 + st * 7.5, 3) +
               ",100.000,STN");
        f.Line("ST," + stn + ",," + next + ",,1.550," + Dms(st * 4567) + "," + Dms(st * 4567));
        f.Line("CO,TEMP:15C PRESS:1013HPA PRISM:-30 12-MAR-2003 " + Clock(t));
        if (st % 5 == 0) {
            // A resection: three face observations, the station, residuals.
            std::string re = "R" + Num(st);
            f.Line("CO,Start resection");
            for (int i = 0; i < 3; ++i)
                f.Line("F1,A" + Num(st) + "_" + Num(i) + ",1.500," + Fixed(50 + i * 7.25, 3) + "," +
                       Dms(i * 1200000 + st) + "," + Dms(3240000 + i * 77) + "," + Clock(t++));
            f.Line("RE," + re + ",," + Fixed(5100 + st, 3) + "," + Fixed(1100 + st, 3) +
                   ",100.000,");
            f.Line("CO,RESIDUALS: HA=0.0005 VA=-0.0010 SD=0.002");
            f.Line("CO,A" + Num(st) + "_1: DHA=0.0012 DVD=0.004 DHD=-0.003");
            f.Line("CO,ST" + Num(st) + ": DHA=-0.0007 DVD=0.001 DHD=0.002");
            f.Line("CO,STD DEV OF COORDS N:0.005 E:0.004 Z:0.010");
            f.Line("CO,Finish resection");
            f.Line("ST," + re + ",,A" + Num(st) + "_0,,1.600," + Dms(st * 31) + "," + Dms(st * 31));
        }
        for (int shot = 0; shot < 150 && f.Count() < lines; ++shot, ++k) {
            std::string name = Num(point++);
            std::string sd = Fixed(10 + (k % 500) * 0.37, 3);
            std::string ha = Dms(k * 7919 % 12960000), va = Dms(3240000 + k % 9000);
            std::string hr = Fixed(1.5 + (k % 3) * 0.1, 3);
            switch (k % 40) {
            case 7: // face pair
                f.Line("F1," + name + "," + hr + "," + sd + "," + ha + "," + va + "," + Clock(t++));
                f.Line("F2," + name + "," + hr + "," + sd + "," +
                       Dms(k * 7919 % 12960000 + 6480000) + "," +
                       Dms(12960000 - 3240000 - k % 9000) + "," + Clock(t++));
                break;
            case 13: // keyed-in and computed coordinates
                f.Line("UC," + name + ",," + Fixed(5000 + k * 0.011, 4) + "," +
                       Fixed(1000 + k * 0.007, 4) + "," + Fixed(100 + k % 17 * 0.1, 4) + ",CTRL");
                f.Line("CC,C" + name + ",," + Fixed(5020 + k * 0.011, 4) + "," +
                       Fixed(1020 + k * 0.007, 4) + ",," + "CALC");
                break;
            case 19: // stakeout with its deltas
                f.Line("CO,SO DELTAS PT: D" + name + " N:0.012 E:-0.020 Z:0.005");
                f.Line("SO," + name + ",D" + name + "," + hr + "," + sd + "," + ha + "," + va +
                       "," + Clock(t++) + ",STK");
                break;
            case 23: // offset observation
                f.Line("SS," + name + "," + hr + "," + sd + "," + ha + "," + va + "," + Clock(t++) +
                       ",TREE");
                f.Line("CO,O/S MSR:" + name + " " + hr + " " + sd + " " + ha + " " + va);
                f.Line("CO,OFFSET:LEFT=1.2 OUT=0.5 DOWN=0.1");
                break;
            case 29: // control point observation under another name
                f.Line("CP," + name + ",BM" + name + "," + hr + "," + sd + "," + ha + "," + va +
                       "," + Clock(t++) + ",BM");
                break;
            case 31: f.Line("CO,Note: checked against " + stn + " backsight, all good"); break;
            case 37:
                f.Line("MP," + name + ",," + Fixed(5000 + k * 0.013, 3) + "," +
                       Fixed(1000 + k * 0.009, 3) + ",99.500,MP");
                break;
            default:
                f.Line("SS," + name + "," + hr + "," + sd + "," + ha + "," + va + "," + Clock(t++) +
                       "," + Codes[k % 8]);
            }
        }
    }
}

void Adversarial(RawFile &f, long lines)
{
    // A fifth of the file is one long resection block at the end.
    const long longBlock = lines / 5;
    const long shortPart = lines - longBlock;
    long t = 8 * 3600;
    f.Line("ST,S0,,B0,,1.550,0.00000,0.00000");
    for (long k = 0; f.Count() < shortPart; ++k) {
        std::string n = Num(k);
        f.Line("CO,Start resection");
        f.Line("CO,Start resection again");
        for (int i = 0; i < 4; ++i)
            f.Line("F1,P" + n + "_" + Num(i) + ",1.500," + Fixed(40 + i, 3) + "," +
                   Dms(i * 900000 + k) + ",90.00000," + Clock(t++));
        for (int i = 0; i < 4; ++i)
            f.Line("CO,RESIDUALS: HA=0.000" + Num(i + 1) + " VA=-0.0010 SD=0.002");
        // Points without any coordinate record.
        for (int i = 0; i < 3; ++i)
            f.Line("CO,P" + n + "_" + Num(i) + ": DHA=0.0012 DVD=0.004 DHD=-0.003");
        // The one point whose coordinates come last.
        f.Line("CO,FAR: DHA=0.0002 DVD=0.001 DHD=0.001");
        f.Line("RE,R" + n + ",," + Fixed(5100 + k * 0.5, 3) + "," + Fixed(1100 + k * 0.25, 3) +
               ",100.000,");
        f.Line("CO,FAR: DHA=0.0003 DVD=0.002 DHD=0.002");
    }
    // One resection with very many observations and residual comments.
    f.Line("CO,Start resection");
    for (long k = 0; f.Count() < lines - 3; ++k) {
        if (k % 2 == 0)
            f.Line("F2,Q" + Num(k) + ",1.500,55.000," + Dms(k * 17) + ",270.00000," + Clock(t++));
        else
            f.Line("CO,RESIDUALS: HA=0.0005 VA=-0.0010 SD=0.002");
    }
    f.Line("RE,RLONG,,5200.000,1200.000,100.000,");
    f.Line("CO,FAR: DHA=0.0001 DVD=0.001 DHD=0.001");
    f.Line("UC,FAR,,5300.000,1300.000,101.000,FAR");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: generate_raw OUTPUT LINES [typical|adversarial]\n");
        return 2;
    }
    const char *profile = argc > 3 ? argv[3] : "typical";
    if (std::strcmp(profile, "typical") != 0 && std::strcmp(profile, "adversarial") != 0) {
        std::fprintf(stderr, "generate_raw: unknown profile %s\n", profile);
        return 2;
    }
    std::FILE *file = std::fopen(argv[1], "wb");
    if (!file)
        return 1;
    long lines = std::atol(argv[2]);
    RawFile f(file);
    Header(f);
    if (std::strcmp(profile, "typical") == 0)
        Typical(f, lines);
    else
        Adversarial(f, lines);
    return std::fclose(file) == 0 ? 0 : 1;
}
