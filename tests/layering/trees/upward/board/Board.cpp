#include "board/Board.h"
#include "level/TopGame.h"
