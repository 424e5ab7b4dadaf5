/*
 * Renders a graph as text in two independent ways. saveFile decodes the graph into a snapshot or a
 * stage table and prints that record, so it fails on other content. listing interprets nothing: a
 * first pass names each object, and a second prints them in graph order, writing references as
 * names instead of following them.
 */
#include "persistence/nrbf/NrbfDump.h"

#include <unordered_map>

#include "persistence/nrbf/NrbfSnapshot.h"
#include "persistence/nrbf/NrbfStageTable.h"

namespace persistence::nrbf {

NrbfDumpResult NrbfDump::saveFile(const NrbfGraph& graph) {
    const NrbfObject* root = graph.root();
    // The class name alone decides here: a root of this class that fails to decode returns the
    // snapshot's error and is not tried as a stage table.
    if (root && root->className() == NrbfSnapshot::kClassName) {
        return NrbfSnapshot::fromGraph(graph).map(&NrbfSnapshot::dump);
    }
    // A stage table is recognised by decoding it, and the decoder's message is kept for the error
    // below.
    const StageTableReadResult table = NrbfStageTable::fromGraph(graph);
    if (table) return NrbfStageTable::dump(*table);
    if (root && root->isClass()) {
        return checkers::fail("the root object is a " + root->className() +
                              ", neither a snapshot nor a stage table (" + table.error().message +
                              ")");
    }
    return checkers::fail("the root object is not a class object");
}

namespace {

std::string typeText(const MemberType& t) {
    switch (t.binaryType) {
        case BinaryType::Primitive:
            return std::string(primitiveTypeName(t.primitive));
        case BinaryType::String:
            return "String";
        case BinaryType::Object:
            return "Object";
        case BinaryType::SystemClass:
            // System classes print without a library, while game classes add theirs in
            // parentheses.
            return t.className;
        case BinaryType::Class:
            return t.className + " (" + t.libraryName + ")";
        case BinaryType::ObjectArray:
            return "Object[]";
        case BinaryType::StringArray:
            return "String[]";
        case BinaryType::PrimitiveArray:
            return std::string(primitiveTypeName(t.primitive)) + "[]";
    }
    // Reached only when the type holds a value outside the enumerators above.
    return "?";
}

}  // namespace

std::string NrbfDump::listing(const NrbfGraph& graph) {
    // Objects built in memory have no id from a file; they are named by position instead.
    std::unordered_map<const NrbfObject*, std::string> names;
    // All names must exist before printing starts, because an object may refer to one that comes
    // later in the list.
    for (std::size_t i = 0; i < graph.objects().size(); ++i) {
        const NrbfObject* o = graph.objects()[i].get();
        // An id of 0 means the object has none. The differing signs keep file id 3 (#3) apart from
        // position 3 (@3).
        names.emplace(
            o, o->objectId != 0 ? "#" + std::to_string(o->objectId) : "@" + std::to_string(i));
    }
    const auto valueText = [&](const NrbfValue& v) -> std::string {
        switch (v.kind) {
            case NrbfValue::Kind::Null:
                return "null";
            case NrbfValue::Kind::Primitive:
                return std::string(primitiveTypeName(v.primitive.type)) + " " +
                       v.primitive.toString();
            case NrbfValue::Kind::Object: {
                // The pointer is only looked up, not followed, so a reference to an object outside
                // this graph still prints.
                auto it = names.find(v.object);
                return it != names.end() ? it->second : "(foreign object)";
            }
        }
        return "?";
    };

    std::string out =
        "root " + (graph.root() ? valueText(NrbfValue::of(graph.root())) : "none") + "\n";
    for (const auto& owned : graph.objects()) {
        const NrbfObject& o = *owned;
        // The lookup cannot miss, since the names were filled from this same list.
        out += names.at(&o);
        switch (o.kind) {
            case NrbfObject::Kind::String:
                out += " string \"" + o.text + "\"\n";
                break;
            case NrbfObject::Kind::Class: {
                const ClassLayout& layout = *o.layout;
                out += std::string(o.valueType ? " value " : " class ") + layout.name;
                if (!layout.system) out += " (" + layout.libraryName + ")";
                out += "\n";
                // Both bounds are checked, so the listing also works for an object whose value
                // count differs from its layout's member count.
                for (std::size_t i = 0; i < o.values.size() && i < layout.memberNames.size(); ++i) {
                    out += "  " + layout.memberNames[i];
                    // Types are printed only where the layout carries them; otherwise the member
                    // shows just its name and value.
                    if (layout.hasTypes && i < layout.memberTypes.size()) {
                        out += " : " + typeText(layout.memberTypes[i]);
                    }
                    out += " = " + valueText(o.values[i]) + "\n";
                }
                break;
            }
            case NrbfObject::Kind::Array: {
                out += " array " + std::string(binaryArrayTypeName(o.shape.arrayType)) + " of " +
                       typeText(o.shape.elementType) + " [";
                for (std::size_t d = 0; d < o.shape.rank(); ++d) {
                    if (d > 0) out += ",";
                    // A nonzero lower bound goes before the length, not before an upper bound: 5
                    // elements starting at 2 print as 2..5.
                    if (d < o.shape.lowerBounds.size() && o.shape.lowerBounds[d] != 0) {
                        out += std::to_string(o.shape.lowerBounds[d]) + "..";
                    }
                    out += std::to_string(o.shape.lengths[d]);
                }
                out += "]\n";
                // Elements are numbered by their flat position from 0, whatever the rank and lower
                // bounds.
                for (std::size_t i = 0; i < o.values.size(); ++i) {
                    out += "  [" + std::to_string(i) + "] = " + valueText(o.values[i]) + "\n";
                }
                break;
            }
        }
    }
    return out;
}

}  // namespace persistence::nrbf
