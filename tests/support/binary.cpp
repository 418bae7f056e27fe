#include "support/binary.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "support/external_tools.h"

namespace {

std::string from_environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        throw std::runtime_error(std::string(name) + " is not set: run the tests through ctest");
    return value;
}

std::string executable(const std::string& path, const char* what) {
    if (access(path.c_str(), X_OK) != 0)
        throw std::runtime_error(std::string(what) + " is not built: " + path);
    return path;
}

}  // namespace

std::string skytrawl_binary() {
    return executable(from_environment("SKYTRAWL_BIN"), "the program");
}

std::string simulator_binary() {
    return executable(simulator_path(skytrawl_binary()), "the receiver simulator");
}

std::string source_path(const std::string& relative) {
    return from_environment("SKYTRAWL_SOURCE") + "/" + relative;
}
