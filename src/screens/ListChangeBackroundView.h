#pragma once

#include "screens/SkinListView.h"

// The list of the background dialog.
class ListChangeBackroundView : public SkinListView {};
