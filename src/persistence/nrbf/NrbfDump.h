#pragma once

#include <string>

#include "base/Result.h"
#include "persistence/nrbf/NrbfGraph.h"

namespace persistence::nrbf {

// The text of a dump, or why the graph has none.
using NrbfDumpResult = checkers::Result<std::string>;

// Text forms of a save file's graph.
class NrbfDump {
public:
    // The dump of a snapshot or a stage table, chosen by the root object's class (what
    // `save show` prints), or why the graph is neither.
    static NrbfDumpResult saveFile(const NrbfGraph& graph);
    // Every object of any graph, one block per object with its members or elements; other
    // objects appear as "#id" references, so cycles print like any other graph.
    static std::string listing(const NrbfGraph& graph);
};

}  // namespace persistence::nrbf
