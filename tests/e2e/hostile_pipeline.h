// The in-process pipeline's former place, kept while tests written with it land; new
// tests use support/pipeline_run.h.
#pragma once
#include "support/pipeline_run.h"
