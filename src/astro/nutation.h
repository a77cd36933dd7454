// Nutation (IAU 1980), Laskar's mean obliquity, ecliptic to equatorial coordinates.
#pragma once

namespace astro {

void Nutation(double& dPsi, double& dEps, double T);
double MeanObliquityLaskar(double T);
void EclipticToEquatorial(double& alpha, double& delta, double lambda, double beta, double eps);

}  // namespace astro
