// Writers and emitters of one format over a sink in memory, made the way the
// conversions make them: from the format's row of the table.
#pragma once

#include <memory>

#include "formats/format_table.h"
#include "util/units.h"
#include "writer/write_raw_data.h"

namespace rawbridge::test {

// The row's emitter for the product version (0: the row's own version).
inline std::unique_ptr<RecordEmitter> EmitterOf(FormatId id, LineSink &sink, int productVersion = 0)
{
    const FormatRow &row = FormatOf(id);
    return row.MakeEmitter(sink, SettingsFor(row, productVersion ? productVersion : row.Version));
}

// The units from their codes in the order of the DC header record: angle,
// distance, pressure, temperature.
inline JobUnits Units(int angle, int distance, int pressure, int temperature)
{
    return JobUnits{static_cast<units::Angle>(angle), static_cast<units::Distance>(distance),
                    static_cast<units::Temperature>(temperature),
                    static_cast<units::Pressure>(pressure)};
}

} // namespace rawbridge::test
