/*
 * Converts stage table records to and from the object graph of a serialized dictionary, and prints
 * them as text. toGraph builds one class object for each entry through NrbfBuilder and makes the
 * dictionary the graph's root; fromGraph walks the same structure back, from root to pairs to
 * stage objects. Both directions share the member names below, but writing matches values to
 * members by position while reading looks them up by name. Structural mismatches travel as
 * NrbfFields::Mismatch exceptions inside fromGraph and leave it as a failed result.
 */
#include "persistence/nrbf/NrbfStageTable.h"

#include "persistence/nrbf/NrbfFields.h"

namespace persistence::nrbf {

namespace {

// Only the start of the class name is compared, because the type arguments follow the bracket; key
// and value types are checked through the members of each pair instead.
constexpr std::string_view kDictionaryPrefix = "System.Collections.Generic.Dictionary`2[";

// These must equal the serialized member names character for character, angle brackets included. A
// changed name would alter the written layout and make fromGraph reject graphs that carry the old
// one.
const char* const kTimePlay = "timePlay";
const char* const kId = "<Id>k__BackingField";
const char* const kStar = "<Star>k__BackingField";
const char* const kIsDone = "<IsDone>k__BackingField";
const char* const kIsUnlock = "<IsUnlock>k__BackingField";

}  // namespace

NrbfGraph NrbfStageTable::toGraph(const StageTableRecord& table, const std::string& library) {
    NrbfGraph graph;
    NrbfBuilder b(graph, library);
    const MemberType int32 = MemberType::ofPrimitive(PrimitiveType::Int32);
    // The order here fixes the order of the values given to gameClassObject below; since all five
    // are Int32, a swapped pair would pass every type check and silently exchange two fields.
    const std::vector<std::pair<std::string, MemberType>> members = {
        {kTimePlay, int32}, {kId, int32}, {kStar, int32}, {kIsDone, int32}, {kIsUnlock, int32}};

    std::vector<std::pair<std::int32_t, NrbfObject*>> entries;
    for (const StageEntryRecord& e : table.entries) {
        const auto v = [](std::int32_t x) { return NrbfValue::of(NrbfPrimitive::int32(x)); };
        entries.emplace_back(e.key, b.gameClassObject(std::string(kStageClass), members,
                                                      {v(e.timePlay), v(e.id), v(e.star),
                                                       v(e.isDone), v(e.isUnlock)}));
    }
    const auto count = static_cast<std::int32_t>(entries.size());
    // With neither field set, three entries give version 3, one step for each Add. A stored
    // version is kept even when it differs from the count, so a table that was read can be written
    // back with its own counter.
    const std::int32_t version = table.version.value_or(count);
    const std::int32_t hashSize =
        table.hashSize.value_or(NrbfBuilder::dictionaryHashSizeAfterAdds(count));
    graph.setRoot(b.int32Dictionary(std::string(kStageClass), entries, version, hashSize));
    return graph;
}

StageTableReadResult NrbfStageTable::fromGraph(const NrbfGraph& graph) {
    try {
        const NrbfObject* root = graph.root();
        // The order of the tests matters: the null check guards isClass, and className is asked
        // only of a class object. The code after this relies on fail not returning, since it
        // dereferences root.
        if (!root || !root->isClass() || !root->className().starts_with(kDictionaryPrefix)) {
            NrbfFields::fail("the root object is not a generic dictionary");
        }
        StageTableRecord table;
        table.version = NrbfFields::int32(*root, "Version");
        table.hashSize = NrbfFields::int32(*root, "HashSize");
        // An empty dictionary that never had a hash table has no KeyValuePairs member.
        const NrbfObject* pairs = root->member("KeyValuePairs")
                                      ? NrbfFields::objectOrNull(*root, "KeyValuePairs")
                                      : nullptr;
        // A missing or null pairs member is not an error; it yields a table with no entries but
        // with version and hash size set.
        if (pairs) {
            if (!pairs->isArray() || pairs->shape.rank() != 1) {
                NrbfFields::fail(NrbfFields::where(*root, "KeyValuePairs") +
                                 " is not a one-dimensional array");
            }
            for (std::size_t i = 0; i < pairs->values.size(); ++i) {
                const NrbfValue& v = pairs->values[i];
                if (!v.isObject() || !v.object->isClass()) {
                    NrbfFields::fail("key/value pair " + std::to_string(i) +
                                     " is not a class object");
                }
                const NrbfObject& pair = *v.object;
                StageEntryRecord e;
                e.key = NrbfFields::int32(pair, "key");
                // The class name of the value is not compared with kStageClass; having the five
                // Int32 members is what counts.
                const NrbfObject& stage = NrbfFields::classObject(pair, "value");
                e.timePlay = NrbfFields::int32(stage, kTimePlay);
                e.id = NrbfFields::int32(stage, kId);
                e.star = NrbfFields::int32(stage, kStar);
                e.isDone = NrbfFields::int32(stage, kIsDone);
                e.isUnlock = NrbfFields::int32(stage, kIsUnlock);
                // Entries keep the array's order, and repeated keys stay separate entries.
                table.entries.push_back(e);
            }
        }
        return table;
    } catch (const NrbfFields::Mismatch& mismatch) {
        return checkers::fail(mismatch.message);
    }
}

// Version and hash size are left out of the text. An entry with key 3, id 3 and otherwise default
// fields prints as "3 id=3 star=0 done=0 unlock=0 time=2147483647".
std::string NrbfStageTable::dump(const StageTableRecord& table) {
    std::string out = "count=" + std::to_string(table.entries.size()) + "\n";
    for (const StageEntryRecord& e : table.entries) {
        out += std::to_string(e.key) + " id=" + std::to_string(e.id) +
               " star=" + std::to_string(e.star) + " done=" + std::to_string(e.isDone) +
               " unlock=" + std::to_string(e.isUnlock) + " time=" + std::to_string(e.timePlay) +
               "\n";
    }
    return out;
}

}  // namespace persistence::nrbf
