#include "metrics.h"

namespace tentor {

int GetSystemMetrics(SystemMetric metric) {
    switch (metric) {
    case SM_CXBORDER:
        return 1;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    }
    return 0;
}

} // namespace tentor
