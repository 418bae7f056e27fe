/*
 * Computes how many metres the atmosphere adds to a signal path. The ionosphere part finds where
 * the ray crosses the layer, takes magnetic latitude and local time there, and evaluates a daily
 * bump stretched by a slant factor. The troposphere part derives pressure, temperature and vapour
 * from height. Neither keeps state between calls.
 */
#include "simulate/atmosphere.h"

#include <algorithm>
#include <cmath>

#include "simulate/constants.h"

namespace sim {

double ionosphere_delay(const IonoParameters& iono, const Geodetic& receiver, const LookAngles& look,
                        double sow) {
    // Angles in semicircles, as the model is defined.
    const double el = look.elevation / kPi;
    const double psi = 0.0137 / (el + 0.11) - 0.022;
    double lat_i = receiver.latitude / kPi + psi * std::cos(look.azimuth);
    lat_i = std::clamp(lat_i, -0.416, 0.416);
    const double lon_i = receiver.longitude / kPi + psi * std::sin(look.azimuth) / std::cos(lat_i * kPi);
    const double lat_m = lat_i + 0.064 * std::cos((lon_i - 1.617) * kPi);
    double local = std::fmod(4.32e4 * lon_i + sow, 86400.0);
    // fmod keeps the sign of its argument, so western longitudes can give a negative time: -3600
    // becomes 82800.
    if (local < 0) local += 86400.0;
    const double slant = 1.0 + 16.0 * std::pow(0.53 - el, 3.0);
    double amp = 0, per = 0, pow_lat = 1;
    for (int n = 0; n < 4; ++n) {
        amp += iono.alpha[n] * pow_lat;
        per += iono.beta[n] * pow_lat;
        pow_lat *= lat_m;
    }
    amp = std::max(amp, 0.0);
    per = std::max(per, 72000.0);
    const double x = 2.0 * kPi * (local - 50400.0) / per;
    double delay = 5e-9;
    // Away from the peak only the constant 5 ns remains, about 1.5 m before the slant factor.
    if (std::fabs(x) < 1.57) delay += amp * (1.0 - x * x / 2.0 + x * x * x * x / 24.0);
    return slant * delay * kSpeedOfLight;
}

double troposphere_delay(const Geodetic& receiver, double elevation) {
    // At the horizon the divisor below would reach zero, and under it turn negative.
    if (elevation <= 0) return 0;
    const double h = std::max(receiver.height, 0.0);
    const double pressure = 1013.25 * std::pow(1.0 - 2.2557e-5 * h, 5.2568);  // hPa
    const double temperature = 15.0 - 6.5e-3 * h + 273.16;                    // K
    const double humidity = 0.7;
    const double vapour = 6.108 * humidity * std::exp((17.15 * temperature - 4684.0) / (temperature - 38.45));
    const double zenith_cos = std::cos(kPi / 2.0 - elevation);
    const double dry = 0.0022768 * pressure /
                       (1.0 - 0.00266 * std::cos(2.0 * receiver.latitude) - 0.00028 * h / 1e3) / zenith_cos;
    const double wet = 0.002277 * (1255.0 / temperature + 0.05) * vapour / zenith_cos;
    return dry + wet;
}

}  // namespace sim
