#include "exam/texthelpers.h"
