#include "board/Board.h"
