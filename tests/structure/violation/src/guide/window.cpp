// A guide file that reaches up into the main window: the check must refuse it.
#include "app/tentorform.h"
