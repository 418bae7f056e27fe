// Part of the run's KindSetup: input from a receiver while it runs (a terminal device, its speed).
#pragma once

namespace skytrawl {

struct LiveSettings {};

}  // namespace skytrawl
