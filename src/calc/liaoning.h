#pragma once
// The chi-square rule of the long-age Liaoning standards (indices 3 and 4) for members of
// thirty or more test areas.

namespace korvane {

// Upper 5 % point of the chi-square distribution for nu degrees of freedom: the table for
// 1..30, linear interpolation between the anchors above (100 and beyond: 118.5).
double ChiSquareCritical(int nu);

// Norm coefficient by mean strength: 0.24 below 15 MPa ... 0.10 below 60; 60 MPa and more
// uses the last coefficient, 0.10.
double LiaoningNormCoefficient(double mean);

// Deviation used with nu = n - 1: the norm s0 = mean * coefficient when
// nu * s^2 / s0^2 stays below the critical value, otherwise s.
double LiaoningDeviation(int nu, double mean, double s);

}  // namespace korvane
