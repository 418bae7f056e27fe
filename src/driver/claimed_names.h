// The names the logs of a run give their outputs, so that two logs converted in one run
// (one after the other, or at once in processes of their own) never write one file:
// the second log to name a file so is refused, as a name that reaches another output
// of its own run is. A name is told by its folder's identity and its last component,
// whatever path led to it. The record is memory shared by the processes of the run.
#pragma once
#include <cstdint>

namespace skytrawl {

// Starts the record for a run of several logs. False (errno set) when no memory.
bool start_claimed_names();
// The log (its operand's index) whose outputs are named from now on in this process.
void claim_names_for_log(int32_t log);
// Whether the log in hand may give a file the name `path`: true when no other log of
// the run named a file so (the name is then its own); false, with that log's index in
// `*other`, when one did. Always true outside a run of several logs.
bool claim_output_name(const char* path, int32_t* other);

}  // namespace skytrawl
