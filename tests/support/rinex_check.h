// A RINEX checker written from the format's texts (2.10/2.11 and 3.04, observation and
// GPS navigation files): header labels in columns 61-80, the mandatory records present
// and their fields in their columns and widths, every epoch's satellite count equal to
// its records, TIME OF FIRST/LAST OBS equal to the first/last epoch and INTERVAL equal
// to the most common spacing of the epochs.
#pragma once
#include <string>
#include <vector>

// The faults found in `text`, one line each ("line 7: ..."); empty when it passes.
std::vector<std::string> rinex_faults(const std::string& text);

// The faults as one text for a test's message; "" when there are none.
std::string rinex_fault_text(const std::string& text);

// For tests: expects `text` to be a sound RINEX file.
#define EXPECT_RINEX_SOUND(text) EXPECT_EQ(rinex_fault_text(text), "")
