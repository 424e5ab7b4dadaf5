#include "shell/GameDataManager.h"
