// Whether lines the header reserves can be written over later by seeking back.
#pragma once
#include <cstdio>

namespace skytrawl {

// True for a regular file not opened for appending (where every write would go to the
// end whatever the position); false for pipes, terminals and character devices.
bool header_can_be_rewritten(FILE* output);

}  // namespace skytrawl
