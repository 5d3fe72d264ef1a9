#include "bitvector.h"
