// The view and the window a picture is drawn in: parsed from the host's
// options, and the axes a view that is not the plan looks along.
#pragma once

namespace vplat {

// The unit view direction and the screen axes of a view that is not the plan.
void Basis(const double direction[3], double d[3], double right[3], double up[3]);
double Dot(const double a[3], const double b[3]);

}  // namespace vplat
