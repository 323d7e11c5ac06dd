#include "exam/book.h"
