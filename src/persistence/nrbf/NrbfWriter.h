#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Result.h"
#include "persistence/nrbf/NrbfGraph.h"

namespace persistence::nrbf {

// The bytes of a written graph, or why the graph could not be written (a graph read from
// a file may hold what the format cannot write back).
using NrbfWriteResult = checkers::Result<std::vector<std::uint8_t>>;

// Writes an object graph the way the runtime's own binary serializer lays it out, so that
// a program built on that runtime with classes of the same names reads the file:
// - object ids come from one counter shared with library ids; the root gets 1;
// - a BinaryLibrary record comes right before the first record that needs its id;
// - objects of reference type are queued and written at the top level in the order they
//   were first met, each referred to by a MemberReference;
// - value-type objects (enum values, structs) are written in place with negative ids;
// - strings are written in place where first met and referred to afterwards;
// - the first object of a class carries its member names and types, later objects of the
//   class a ClassWithId record pointing at it;
// - single-dimension arrays with lower bound 0 of primitives, of objects and of strings
//   get their own record kinds, every other array a BinaryArray record;
// - runs of null array elements become one null record.
// Library names come from the graph; the runtime's own classes have none.
class NrbfWriter {
public:
    static NrbfWriteResult write(const NrbfGraph& graph);
};

}  // namespace persistence::nrbf
