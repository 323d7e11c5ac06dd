#pragma once

namespace tentor {

enum SystemMetric { SM_CXBORDER, SM_CXFRAME, SM_CYFRAME };

// The few system metrics the layout reads: a thin border 1, a sizing frame 4 by 4.
int GetSystemMetrics(SystemMetric metric);

} // namespace tentor
