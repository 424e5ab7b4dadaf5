#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/nrbf/NrbfGraph.h"

namespace persistence::nrbf {

// Takes the members the game expects out of a graph's objects. Each getter throws
// NrbfFields::Mismatch, with a message naming the class and the member, when the member
// is missing or holds another kind of value; the converters of whole files catch it.
class NrbfFields {
public:
    struct Mismatch {
        std::string message;
    };

    [[noreturn]] static void fail(std::string message);

    // A member holding an object of a class (not null).
    static const NrbfObject& classObject(const NrbfObject& owner, std::string_view member);
    // A member holding an array (not null).
    static const NrbfObject& array(const NrbfObject& owner, std::string_view member);
    // A member holding an object (string, class or array) or null.
    static const NrbfObject* objectOrNull(const NrbfObject& owner, std::string_view member);

    static std::int32_t int32(const NrbfObject& owner, std::string_view member);
    static bool boolean(const NrbfObject& owner, std::string_view member);
    static float single(const NrbfObject& owner, std::string_view member);

    // A member holding an enum value: an object with an Int32 "value__" (or a bare Int32).
    static std::int32_t enumValue(const NrbfObject& owner, std::string_view member);
    // The same for a value found elsewhere (an array element); `what` names it.
    static std::int32_t enumValueOf(const NrbfValue& value, const std::string& what);

    // The first _size elements of a generic list's _items array, each a class object.
    static std::vector<const NrbfObject*> listItems(const NrbfObject& list,
                                                    const std::string& what);

    // "Class.member", for messages.
    static std::string where(const NrbfObject& owner, std::string_view member);
};

}  // namespace persistence::nrbf
