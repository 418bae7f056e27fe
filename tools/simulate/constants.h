// Physical and GPS system constants used throughout the simulator.
#pragma once

namespace sim {

inline constexpr double kSpeedOfLight = 299792458.0;  // m/s
inline constexpr double kL1Frequency = 1575420000.0;  // Hz
inline constexpr double kL1Wavelength = kSpeedOfLight / kL1Frequency;
inline constexpr double kEarthGm = 3.986005e14;                // m^3/s^2, WGS 84 as broadcast
inline constexpr double kEarthRotationRate = 7.2921151467e-5;  // rad/s
inline constexpr double kRelativityF = -4.442807633e-10;       // s/sqrt(m)
// The semicircle factor that the navigation-message decoders of the project use.
inline constexpr double kPi = 3.141592653589793;
inline constexpr int kSecondsPerWeek = 604800;

}  // namespace sim
