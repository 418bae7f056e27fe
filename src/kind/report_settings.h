// Part of the run's KindSetup: the report page.
#pragma once

struct ReportSettings {};
