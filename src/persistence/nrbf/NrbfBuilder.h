#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "persistence/nrbf/NrbfGraph.h"

namespace persistence::nrbf {

// Builds graphs of the game's classes and of the runtime's generic collections the way the
// runtime's serializer sees them: the game's classes live in one library whose name is a
// setting, the runtime's own classes (list, dictionary, comparer, key/value pair) in the
// runtime's core library, which a save file never names in a library record.
class NrbfBuilder {
public:
    // The default name of the game's library in the files we write: the game's own name,
    // without a strong name. A program that is to read our files keeps its classes in a
    // library of this name, or the builder is given its library's name instead (the reader
    // accepts any, so files written under another name still load).
    static constexpr std::string_view kGameLibrary =
        "Checkers, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    // The runtime's core library, as generic type names spell it out.
    static constexpr std::string_view kCoreLibrary =
        "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

    explicit NrbfBuilder(NrbfGraph& graph, std::string libraryName = std::string(kGameLibrary));

    // "name, library": a class of the game as generic type arguments name it.
    std::string qualified(std::string_view className) const;
    // The member type of an object of one of the game's classes.
    MemberType gameClass(std::string className) const;
    // "System.Collections.Generic.List`1[[<element>, <library>]]".
    std::string listClassName(std::string_view elementClass) const;

    // The layout of one of the game's classes with typed members; one shared layout per
    // class name (the first call with a name decides the members).
    std::shared_ptr<const ClassLayout> gameLayout(
        const std::string& className,
        const std::vector<std::pair<std::string, MemberType>>& members);

    // An object of one of the game's classes, members set from `values` in order.
    NrbfObject* gameClassObject(const std::string& className,
                                const std::vector<std::pair<std::string, MemberType>>& members,
                                std::vector<NrbfValue> values, bool valueType = false);

    // An enum value: a value-type object of the enum's class with the one Int32 member
    // "value__".
    NrbfObject* enumValue(const std::string& enumClass, std::int32_t value);

    // A generic list of objects of one of the game's classes: its element array (`items`
    // followed by nulls up to the capacity), its count and its change counter. A list
    // with capacity 0 shares the one empty array of its element class, as the runtime's
    // lists do.
    NrbfObject* list(const std::string& elementClass, const std::vector<NrbfObject*>& items,
                     std::int32_t capacity, std::int32_t version);
    // The same, with the capacity and change counter of a list that got its items by one
    // Add each.
    NrbfObject* listAfterAdds(const std::string& elementClass,
                              const std::vector<NrbfObject*>& items);

    // A generic dictionary from Int32 to objects of one of the game's classes, as written
    // through its serialization hook: Version, Comparer, HashSize and (when HashSize is
    // not 0) KeyValuePairs, the pairs in enumeration order.
    NrbfObject* int32Dictionary(const std::string& valueClass,
                                const std::vector<std::pair<std::int32_t, NrbfObject*>>& entries,
                                std::int32_t version, std::int32_t hashSize);

    // The capacity of a list after `count` Adds to an empty one: 0, then 4, doubling.
    static std::int32_t listCapacityAfterAdds(std::int32_t count);
    // The hash table size of a dictionary after `count` Adds to an empty one: 0, then
    // primes from 3 that grow past twice the count whenever the table fills.
    static std::int32_t dictionaryHashSizeAfterAdds(std::int32_t count);

private:
    NrbfGraph& graph_;
    std::string library_;
    std::map<std::string, std::shared_ptr<const ClassLayout>> layouts_;
    std::map<std::string, NrbfObject*> emptyArrays_;
};

}  // namespace persistence::nrbf
