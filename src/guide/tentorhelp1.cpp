#include "guide/tentorhelp1.h"
