/*
 * Keeps boxes apart by entering the index of each placed box in every grid cell it touches. A try
 * walks the cells under the new box and tests only the boxes listed there; a box that passes is
 * entered in the same cells, so both walks share one cell arithmetic.
 */
#include "inspect/label_placer.h"

#include <algorithm>
#include <cmath>

namespace rawbridge::inspect {

LabelPlacer::LabelPlacer(const PixelBox &bounds, double cellSize)
    : FBounds(bounds), FCell(cellSize),
      FColumns(std::max(1, static_cast<int>(std::ceil((bounds.Right - bounds.Left) / cellSize)))),
      FRows(std::max(1, static_cast<int>(std::ceil((bounds.Bottom - bounds.Top) / cellSize)))),
      FCells(static_cast<std::size_t>(FColumns) * static_cast<std::size_t>(FRows))
{
}

template <typename F> void LabelPlacer::ForEachCell(const PixelBox &box, F f) const
{
    auto column = [this](double x) {
        // The clamp catches an edge on the bounds: with bounds from 0 to 64 and cells of 32, x =
        // 64 gives column 2, brought back to 1.
        return std::clamp(static_cast<int>((x - FBounds.Left) / FCell), 0, FColumns - 1);
    };
    auto row = [this](double y) {
        return std::clamp(static_cast<int>((y - FBounds.Top) / FCell), 0, FRows - 1);
    };
    for (int r = row(box.Top); r <= row(box.Bottom); ++r)
        for (int c = column(box.Left); c <= column(box.Right); ++c)
            if (!f(static_cast<std::size_t>(r) * static_cast<std::size_t>(FColumns) +
                   static_cast<std::size_t>(c)))
                return;
}

bool LabelPlacer::Fits(const PixelBox &box) const
{
    if (!FBounds.Holds(box))
        return false;
    bool free = true;
    ForEachCell(box, [&](std::size_t cell) {
        for (std::uint32_t i : FCells[cell])
            if (FBoxes[i].Overlaps(box)) {
                // One overlap decides it: returning false ends the walk over the cells.
                free = false;
                return false;
            }
        return true;
    });
    return free;
}

bool LabelPlacer::Place(const PixelBox &box)
{
    if (!Fits(box))
        return false;
    auto index = static_cast<std::uint32_t>(FBoxes.size());
    FBoxes.push_back(box);
    ForEachCell(box, [&](std::size_t cell) {
        FCells[cell].push_back(index);
        return true;
    });
    return true;
}

} // namespace rawbridge::inspect
