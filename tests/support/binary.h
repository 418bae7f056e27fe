// Where the tests find the built programs and the source tree. A test that needs one
// that is missing fails (the lookup throws, and the test reports it) instead of
// passing as skipped: ctest names all three in the environment.
#pragma once
#include <string>

std::string skytrawl_binary();                         // SKYTRAWL_BIN, built and executable
std::string simulator_binary();                        // the receiver simulator beside it
std::string source_path(const std::string& relative);  // inside SKYTRAWL_SOURCE
