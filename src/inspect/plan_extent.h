// Which part of the ground the plan view shows, and where the ground lands
// on the picture. The extent comes from where most points are, so that a
// few far outliers (a mistyped coordinate, a point of another job) do not
// shrink the rest to a dot: they are drawn at the border instead.
#pragma once

#include <vector>

namespace rawbridge::inspect {

struct PlanExtent {
    double MinEast = -5.0, MaxEast = 5.0, MinNorth = -5.0, MaxNorth = 5.0;

    bool Contains(double east, double north) const
    {
        return east >= MinEast && east <= MaxEast && north >= MinNorth && north <= MaxNorth;
    }
};

// The extent of the points: on each axis, the 1st and the 99th percentile
// (one point trimmed off each end from ten points on) widened by the
// larger of the two spans make a fence; the extent reaches as far as the
// points within the fences do, so an ordinary job is shown whole. No
// points: ten units around 0,0; all on one spot: ten units around it.
// Linear in the number of points (selection, not sorting).
PlanExtent RobustExtent(const std::vector<double> &east, const std::vector<double> &north);

// Pixels on the picture; y grows downwards.
struct PixelBox {
    double Left = 0.0, Top = 0.0, Right = 0.0, Bottom = 0.0;

    bool Overlaps(const PixelBox &o) const
    {
        return Left < o.Right && o.Left < Right && Top < o.Bottom && o.Top < Bottom;
    }
    bool Holds(const PixelBox &o) const
    {
        return o.Left >= Left && o.Right <= Right && o.Top >= Top && o.Bottom <= Bottom;
    }
};

// Where the plan's ground coordinates land on the picture, in pixels: the
// extent fitted into Area, north up, one scale on both axes.
struct PlanLayout {
    double Width = 0.0, Height = 0.0; // the whole picture
    PixelBox Frame;                   // the plan's frame
    PixelBox Area;                    // where points inside the extent land
    PixelBox Border;                  // where points outside it are drawn
    PlanExtent Extent;
    double Scale = 1.0; // pixels per unit of distance
    double CentreEast = 0.0, CentreNorth = 0.0;
    double CentreX = 0.0, CentreY = 0.0;

    double X(double east) const { return CentreX + (east - CentreEast) * Scale; }
    double Y(double north) const { return CentreY - (north - CentreNorth) * Scale; }
    // A point outside the extent, on the border where the line from the
    // centre to it crosses it.
    void OnBorder(double east, double north, double &x, double &y) const;
};

PlanLayout FitPlan(const PlanExtent &extent, const PixelBox &frame, double padding, double width,
                   double height);

} // namespace rawbridge::inspect
