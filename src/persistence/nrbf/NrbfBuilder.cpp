/*
 * Adds game objects, enum values, lists and dictionaries to a graph supplied by the caller, in the
 * shape the runtime's serializer gives them. Items are built first and passed by pointer into the
 * list or dictionary that holds them. Layouts of game classes and lists are cached by name and
 * shared between objects, whereas each dictionary gets layouts of its own. The static size
 * functions replay the runtime's growth rules, so that capacities and hash sizes match collections
 * filled by single Adds.
 */
#include "persistence/nrbf/NrbfBuilder.h"

#include <algorithm>
#include <array>
#include <limits>

namespace persistence::nrbf {

namespace {

// The runtime's table of hash sizes, and its rule for sizes past the table.
constexpr std::array<std::int64_t, 72> kPrimes = {
    3,       7,       11,      17,      23,      29,      37,      47,      59,
    71,      89,      107,     131,     163,     197,     239,     293,     353,
    431,     521,     631,     761,     919,     1103,    1327,    1597,    1931,
    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,
    62851,   75431,   90523,   108631,  130363,  156437,  187751,  225307,  270371,
    324449,  389357,  467237,  560689,  672827,  807403,  968897,  1162687, 1395263,
    1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
constexpr std::int64_t kMaxPrimeArrayLength = 0x7FEFFFFD;

bool isPrime(std::int64_t candidate) {
    if ((candidate & 1) == 0) return candidate == 2;
    // Odd divisors up to the square root are enough, since even candidates were settled above.
    for (std::int64_t divisor = 3; divisor * divisor <= candidate; divisor += 2) {
        if (candidate % divisor == 0) return false;
    }
    return true;
}

std::int64_t getPrime(std::int64_t min) {
    for (std::int64_t p : kPrimes) {
        if (p >= min) return p;
    }
    // Setting the lowest bit starts the search on an odd number, and steps of two keep it there.
    // This part runs only for sizes beyond the last table entry.
    for (std::int64_t i = min | 1; i < std::numeric_limits<std::int32_t>::max(); i += 2) {
        // A prime that is one more than a multiple of 101 is passed over, as the runtime's rule
        // demands.
        if (isPrime(i) && (i - 1) % 101 != 0) return i;
    }
    return min;
}

std::int64_t expandPrime(std::int64_t oldSize) {
    const std::int64_t newSize = 2 * oldSize;
    // A doubling that would overshoot the cap stops at the cap, provided the table was still below
    // it. The 64-bit type keeps the doubling itself from wrapping.
    if (newSize > kMaxPrimeArrayLength && kMaxPrimeArrayLength > oldSize)
        return kMaxPrimeArrayLength;
    return getPrime(newSize);
}

}  // namespace

// The graph is held by reference and must outlive the builder.
NrbfBuilder::NrbfBuilder(NrbfGraph& graph, std::string libraryName)
    : graph_(graph), library_(std::move(libraryName)) {}

std::string NrbfBuilder::qualified(std::string_view className) const {
    return std::string(className) + ", " + library_;
}

MemberType NrbfBuilder::gameClass(std::string className) const {
    return MemberType::ofClass(std::move(className), library_);
}

std::string NrbfBuilder::listClassName(std::string_view elementClass) const {
    return "System.Collections.Generic.List`1[[" + qualified(elementClass) + "]]";
}

std::shared_ptr<const ClassLayout> NrbfBuilder::gameLayout(
    const std::string& className, const std::vector<std::pair<std::string, MemberType>>& members) {
    auto it = layouts_.find(className);
    // A cached layout is returned without comparing `members`, so calls with the same class name
    // must pass the same members in the same order.
    if (it != layouts_.end()) return it->second;
    auto layout = std::make_shared<ClassLayout>();
    layout->name = className;
    layout->libraryName = library_;
    for (const auto& [name, type] : members) {
        layout->memberNames.push_back(name);
        layout->memberTypes.push_back(type);
    }
    layouts_.emplace(className, layout);
    return layout;
}

NrbfObject* NrbfBuilder::gameClassObject(
    const std::string& className, const std::vector<std::pair<std::string, MemberType>>& members,
    std::vector<NrbfValue> values, bool valueType) {
    NrbfObject* object = graph_.addClass(gameLayout(className, members), valueType);
    // Surplus values are dropped, and members without a value stay as addClass left them.
    for (std::size_t i = 0; i < values.size() && i < object->values.size(); ++i) {
        object->values[i] = std::move(values[i]);
    }
    return object;
}

NrbfObject* NrbfBuilder::enumValue(const std::string& enumClass, std::int32_t value) {
    return gameClassObject(enumClass, {{"value__", MemberType::ofPrimitive(PrimitiveType::Int32)}},
                           {NrbfValue::of(NrbfPrimitive::int32(value))}, true);
}

NrbfObject* NrbfBuilder::list(const std::string& elementClass,
                              const std::vector<NrbfObject*>& items, std::int32_t capacity,
                              std::int32_t version) {
    const std::string listName = listClassName(elementClass);
    // List layouts share the cache with the game's classes; the full generic name, element class
    // and library included, is the key.
    auto it = layouts_.find(listName);
    if (it == layouts_.end()) {
        auto layout = std::make_shared<ClassLayout>();
        layout->name = listName;
        layout->system = true;
        layout->memberNames = {"_items", "_size", "_version"};
        // The array type is a game class type because its elements are, although the list itself
        // is a system class.
        layout->memberTypes = {gameClass(elementClass + "[]"),
                               MemberType::ofPrimitive(PrimitiveType::Int32),
                               MemberType::ofPrimitive(PrimitiveType::Int32)};
        it = layouts_.emplace(listName, layout).first;
    }

    // The capacity is raised to hold all items: 3 items with capacity 0 give an array of 3. A
    // capacity of 0 past this point therefore means there are no items.
    if (capacity < static_cast<std::int32_t>(items.size()))
        capacity = static_cast<std::int32_t>(items.size());
    NrbfObject* array = nullptr;
    if (capacity == 0 && emptyArrays_.contains(elementClass)) {
        // Reusing the pointer makes all empty lists of this element class refer to one array
        // object in the graph.
        array = emptyArrays_.at(elementClass);
    } else {
        array = graph_.addArray(
            ArrayShape{BinaryArrayType::Single, {capacity}, {0}, gameClass(elementClass)});
        for (std::size_t i = 0; i < items.size(); ++i) array->values[i] = NrbfValue::of(items[i]);
        if (capacity == 0) emptyArrays_.emplace(elementClass, array);
    }

    NrbfObject* list = graph_.addClass(it->second);
    // The slots follow the order of memberNames above: array, count, change counter.
    list->values[0] = NrbfValue::of(array);
    list->values[1] = NrbfValue::of(NrbfPrimitive::int32(static_cast<std::int32_t>(items.size())));
    list->values[2] = NrbfValue::of(NrbfPrimitive::int32(version));
    return list;
}

NrbfObject* NrbfBuilder::listAfterAdds(const std::string& elementClass,
                                       const std::vector<NrbfObject*>& items) {
    const auto count = static_cast<std::int32_t>(items.size());
    // Each Add raises the change counter by one, so it equals the count: 5 items give capacity 8
    // and version 5.
    return list(elementClass, items, listCapacityAfterAdds(count), count);
}

NrbfObject* NrbfBuilder::int32Dictionary(
    const std::string& valueClass, const std::vector<std::pair<std::int32_t, NrbfObject*>>& entries,
    std::int32_t version, std::int32_t hashSize) {
    const std::string int32Name = "System.Int32, " + std::string(kCoreLibrary);
    // Each type argument has its own brackets inside an outer pair, because the library part of a
    // name contains commas itself.
    const std::string arguments = "[[" + int32Name + "],[" + qualified(valueClass) + "]]";
    const std::string pairName = "System.Collections.Generic.KeyValuePair`2" + arguments;
    const std::string comparerName =
        "System.Collections.Generic.GenericEqualityComparer`1[[" + int32Name + "]]";
    const MemberType int32 = MemberType::ofPrimitive(PrimitiveType::Int32);

    auto dictionaryLayout = std::make_shared<ClassLayout>();
    dictionaryLayout->name = "System.Collections.Generic.Dictionary`2" + arguments;
    dictionaryLayout->system = true;
    dictionaryLayout->memberNames = {"Version", "Comparer", "HashSize"};
    dictionaryLayout->memberTypes = {int32, MemberType::ofSystemClass(comparerName), int32};
    // The member list depends on the hash size while the class name does not, so a layout cached
    // by name alone could not serve both forms.
    if (hashSize != 0) {
        dictionaryLayout->memberNames.push_back("KeyValuePairs");
        dictionaryLayout->memberTypes.push_back(MemberType::ofSystemClass(pairName + "[]"));
    }

    auto comparerLayout = std::make_shared<ClassLayout>();
    comparerLayout->name = comparerName;
    comparerLayout->system = true;

    auto pairLayout = std::make_shared<ClassLayout>();
    pairLayout->name = pairName;
    pairLayout->system = true;
    pairLayout->memberNames = {"key", "value"};
    pairLayout->memberTypes = {int32, gameClass(valueClass)};

    NrbfObject* dictionary = graph_.addClass(dictionaryLayout);
    dictionary->values[0] = NrbfValue::of(NrbfPrimitive::int32(version));
    dictionary->values[1] = NrbfValue::of(graph_.addClass(comparerLayout));
    dictionary->values[2] = NrbfValue::of(NrbfPrimitive::int32(hashSize));
    // With a hash size of 0 the entries are not written at all, so a dictionary that has entries
    // needs a nonzero size.
    if (hashSize != 0) {
        // The array is as long as the number of entries, not the hash size: 4 entries with hash
        // size 7 give 4 pairs.
        NrbfObject* pairs = graph_.addArray(ArrayShape{BinaryArrayType::Single,
                                                       {static_cast<std::int32_t>(entries.size())},
                                                       {0},
                                                       MemberType::ofSystemClass(pairName)});
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // Key/value pairs are structs in the runtime, hence the value type flag.
            NrbfObject* pair = graph_.addClass(pairLayout, true);
            pair->values[0] = NrbfValue::of(NrbfPrimitive::int32(entries[i].first));
            pair->values[1] = NrbfValue::of(entries[i].second);
            pairs->values[i] = NrbfValue::of(pair);
        }
        dictionary->values[3] = NrbfValue::of(pairs);
    }
    return dictionary;
}

std::int32_t NrbfBuilder::listCapacityAfterAdds(std::int32_t count) {
    // For a count of 5 the capacity goes 0, 4, 8. Counting in 64 bits lets it pass the 32-bit
    // maximum without wrapping, and the result is then clamped to that maximum.
    std::int64_t capacity = 0;
    while (capacity < count) capacity = capacity == 0 ? 4 : capacity * 2;
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(capacity, std::numeric_limits<std::int32_t>::max()));
}

// Replays the growth: 3 entries fit the first table of 3; a fourth doubles 3 to 6 and takes the
// next prime, 7; an eighth doubles 7 to 14 and takes 17.
std::int32_t NrbfBuilder::dictionaryHashSizeAfterAdds(std::int32_t count) {
    if (count <= 0) return 0;
    // The first Add makes a table of 3; an Add to a full table grows it.
    std::int64_t size = getPrime(0);
    while (size < count) size = expandPrime(size);
    return static_cast<std::int32_t>(size);
}

}  // namespace persistence::nrbf
