// The plan view's points of a job read into memory: every point placed,
// with the setups' backsights and the counts of what was not placed.
#pragma once

#include "inspect/job.h"
#include "inspect/plan_points.h"

namespace rawbridge::inspect {

PlanJob PlanJobOf(const JobRecords &job);

} // namespace rawbridge::inspect
