#include "persistence/StageInfo.h"

// StageInfo is all inline; this unit keeps the header compiled on its own.
