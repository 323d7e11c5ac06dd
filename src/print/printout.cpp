#include "print/printout.h"
