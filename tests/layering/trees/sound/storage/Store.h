#pragma once
#include "engine/Types.h"
