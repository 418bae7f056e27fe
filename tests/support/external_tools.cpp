#include "support/external_tools.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

TempDir::TempDir() {
    char name[] = "/tmp/skytrawl-test-XXXXXX";
    if (mkdtemp(name) == nullptr) throw std::runtime_error("mkdtemp failed");
    path = name;
}

TempDir::~TempDir() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

std::string TempDir::write(const std::string& name, const Bytes& bytes) const {
    const std::string file = *this / name;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
}

int run(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string quoted(const std::string& s) {
    return "'" + s + "'";
}

bool tool_available(const std::string& tool) {
    return run("command -v " + tool + " >/dev/null 2>&1") == 0;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

std::string simulator_path(const std::string& binary) {
    if (const char* s = std::getenv("SKYTRAWL_SIMULATE")) return s;
    // Three steps up from the program: /w/build/bin/skytrawl gives /w/tools/simulate.
    return (fs::path(binary).parent_path().parent_path().parent_path() / "tools" / "simulate").string();
}

std::vector<std::string> lines_after_header(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    std::string line;
    bool body = false;
    while (std::getline(in, line)) {
        // Storing before the check keeps the END OF HEADER line itself out of the result.
        if (body) lines.push_back(line);
        if (line.find("END OF HEADER") != std::string::npos) body = true;
    }
    return lines;
}
