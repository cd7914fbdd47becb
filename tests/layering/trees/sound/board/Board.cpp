#include "storage/Store.h"
#include "board/Board.h"
#include <vector>
