#include "board/Board.h"
  #  include "storage/Store.h"
#include "third/Thing.h"
