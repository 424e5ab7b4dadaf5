#pragma once

#include "screens/SkinListView.h"

// The list of the board dialog.
class ListChangeBoardView : public SkinListView {};
