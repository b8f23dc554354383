// Rounded axis scales: the ends, tick step, label decade and decimals of an
// axis from the extremes of its values.
#pragma once

#include <cstdint>

/// 10^e formed by repeated squaring of 10 over the bits of |e|, inverted for
/// a negative e. The scales round with this rather than pow() so that the
/// same inputs give the same axis everywhere.
double Pow10(int e);

/// floor(lg|x|), except at exact negative powers of ten where it is one less
/// (Decade(0.01) = -3, Decade(0.5) = -1, Decade(1) = 0, Decade(37) = 1).
/// -100 for 0 and for NaN; the result stays within -400..400 for infinities.
int32_t Decade(double x);

/// Rounds the range [dMin, dMax] in place into nice axis ends and a tick
/// step; nExp is the decade by which the labels are scaled (labels show
/// value * 10^-nExp) and nDecimals the decimals of a label.
///
/// The result is always usable: both ends finite, dMax > dMin, dStep finite
/// and positive and large enough to advance from either end, with at most
/// a few thousand steps between the ends. Inputs the rounding cannot
/// express (non-finite ends, magnitudes beyond 1e300 or below 1e-300, ends
/// closer than about 1e-12 of their size) are first brought to a range it
/// can: NaN counts as 0, magnitudes are clamped into the band, and ends
/// that cannot be told apart are scaled as equal ends.
void NiceScale(double& dMax, double& dMin, double& dStep, int32_t& nExp, int32_t& nDecimals);
