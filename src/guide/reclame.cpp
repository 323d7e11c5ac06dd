#include "guide/reclame.h"
