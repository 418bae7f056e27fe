// The live runner's former place, kept while tests written with it land; new tests use
// support/live_run.h and support/pipeline_run.h.
#pragma once
#include "support/live_run.h"
#include "support/pipeline_run.h"
