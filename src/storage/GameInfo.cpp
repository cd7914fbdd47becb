/*
 * Returns the version as a literal, which callers must not free.
 */
#include "storage/GameInfo.h"


const char* versionString() { return "0.1"; }

