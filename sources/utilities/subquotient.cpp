#include "subquotient.h"
