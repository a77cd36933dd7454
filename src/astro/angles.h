// Angles, polynomials, vectors and rotations: the numerical base of the library.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace astro {

// The decimal values the library has always used, held in extended precision.
inline constexpr long double TwoPi = 6.2831853071795864L;
inline constexpr long double Pi = 3.1415926535897932L;
inline constexpr long double HalfPi = 1.5707963267948966L;
inline constexpr long double DegToRad = 0.017453292519943295769L;      // pi / 180
inline constexpr long double ArcsecToRad = 4.8481368110953599359e-6L;  // pi / 648000

struct Vector {
  double Length = 0, X = 0, Y = 0, Z = 0;
};

// Row by row: element (i, j), 1-based, is m[(i - 1) * 3 + (j - 1)].
using Matrix3 = std::array<double, 9>;
using CubicCoefficients = std::array<double, 4>;    // constant term first
using QuarticCoefficients = std::array<double, 5>;  // constant term first

double TanOf(double x);
double ArcSin(double x);
double ArcCos(double x);
double ArcTan2(double y, double x);
double Reduce2Pi(double x);
double ReducePi(double x);

// sines[k] = sin(k a), cosines[k] = cos(k a) for k = 1 .. count; index 0 is not touched.
// Nothing is written beyond the end of either span.
void SinCosMultiples(int count, std::span<double> sines, std::span<double> cosines, double a);

// Angle addition: (S, C), the sine and cosine of an angle, become those of the angle plus the one
// whose sine and cosine are s and c. From (0, 1), the zero angle, the result is (s, c) exactly.
inline void AddAngle(double& S, double& C, double s, double c) {
  const double previousS = S;
  S = S * c + C * s;
  C = C * c - previousS * s;
}

double Poly3(const CubicCoefficients& c, double t);
double Poly4(const QuarticCoefficients& c, double t);

void MakeVector(Vector& v, double x, double y, double z);
void MatVec(const Matrix3& m, Vector& v);
void RotationX(Matrix3& m, double a);
void RotationY(Matrix3& m, double a);
void RotationZ(Matrix3& m, double a);

}  // namespace astro
