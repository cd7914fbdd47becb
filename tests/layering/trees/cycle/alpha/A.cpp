#include "beta/B.h"
