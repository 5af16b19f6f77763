// Places boxes (a label's text, a scale bar) on the picture so that none
// overlaps another: a grid of cells remembers which boxes touch each cell,
// so a try looks at a few neighbours only, however many boxes stand.
#pragma once

#include <cstdint>
#include <vector>

#include "inspect/plan_extent.h"

namespace rawbridge::inspect {

class LabelPlacer {
public:
    // Boxes must lie inside bounds.
    explicit LabelPlacer(const PixelBox &bounds, double cellSize = 32.0);

    bool Fits(const PixelBox &box) const;
    // Adds the box when it fits; false (and nothing added) otherwise.
    bool Place(const PixelBox &box);

private:
    template <typename F> void ForEachCell(const PixelBox &box, F f) const;

    PixelBox FBounds;
    double FCell;
    int FColumns, FRows;
    std::vector<PixelBox> FBoxes;
    std::vector<std::vector<std::uint32_t>> FCells; // box indices, row by row
};

} // namespace rawbridge::inspect
