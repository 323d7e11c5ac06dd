#include "exam/examreader.h"
