#include "rules/RoleGrid.h"

namespace Assets::Script {

RoleGrid::RoleGrid(int n) : n_(n) {
    cells_.fill(kOff);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) cells_[static_cast<std::size_t>(index(x, y))] = 0;
    }
}

}  // namespace Assets::Script
