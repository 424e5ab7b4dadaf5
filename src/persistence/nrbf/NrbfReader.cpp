/*
 * Turns the bytes of a save file into an NrbfGraph in one forward pass, followed by a step that
 * fills in references. Control goes from read to run, which checks the header and hands each
 * record to topLevelRecord until MessageEnd. Objects nest by recursion: objectRecord reads a class
 * or array, whose values come through valueRecord, which calls objectRecord again for a record
 * written in place. Ids, libraries and class layouts gather in maps shared by all the record
 * methods, so a library or layout has to come before its first use, while an object may be
 * referenced before it is defined. A broken rule throws ParseFailure with a byte offset, and read
 * turns that into an error result.
 */
#include "persistence/nrbf/NrbfReader.h"

#include <algorithm>
#include <limits>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

namespace persistence::nrbf {

namespace {

// Checked before any length is read, so it also bounds the loops over the dimensions. The
// runtime's own arrays have at most 32 dimensions too.
constexpr int kMaxRank = 32;

// Thrown inside the parser and turned into the refusal of the read at the top.
struct ParseFailure {
    checkers::Error error;
};

// One MemberReference waiting for the end of the file: the slot it fills and the id.
struct PendingReference {
    // The slot is kept as owner and index, not as a pointer to the value, because an array's
    // values vector may still grow and move its elements after the reference is queued.
    NrbfObject* owner;
    std::size_t index;
    std::int32_t id;
    // Position of the record's type byte; the id itself starts one byte later.
    std::size_t recordOffset;
};

// What a record in a value position stands for.
struct ValueRecord {
    // The kind decides which fields count: value for Value, referenceId for Reference, nullCount
    // for Nulls. A single ObjectNull is Nulls with a count of 1, and value then stays the default
    // null, which memberValues relies on.
    enum class Kind { Value, Reference, Nulls };
    Kind kind = Kind::Value;
    NrbfValue value;
    std::int32_t referenceId = 0;
    // Start of the value's own record, after any library records that stood before it.
    std::size_t offset = 0;
    std::size_t nullCount = 0;
};

// Holds the state of one parse. The read position only moves forward, and run gives the graph away
// at its end, so a Parser serves for a single run.
class Parser {
    // Names the record being read in messages until it ends, then the enclosing one again.
    struct RecordScope {
        RecordScope(Parser& p, std::uint8_t type, std::size_t start)
            : parser(p), savedType(p.recordType_), savedOffset(p.recordOffset_) {
            p.recordType_ = type;
            p.beginRecord(start);
        }
        // Also runs while a ParseFailure unwinds the nested calls. That does no harm to the
        // message, since failAt has built its text before throwing.
        ~RecordScope() {
            parser.recordType_ = savedType;
            parser.recordOffset_ = savedOffset;
        }
        Parser& parser;
        std::uint8_t savedType;
        std::size_t savedOffset;
    };

public:
    Parser(std::span<const std::uint8_t> bytes, const NrbfReader::Limits& limits)
        : in_(bytes),
          limits_(limits),
          graph_(std::make_unique<NrbfGraph>()),
          valueBudget_(valueBudgetFor(bytes.size(), limits)) {}

    // May be called once per Parser. It reads the header, then the records, and resolves
    // references and the root last, because both may name objects defined anywhere in the file.
    std::unique_ptr<NrbfGraph> run() {
        // The header names the root object.
        beginRecord(0);
        // With empty input this already fails, and the message names a SerializationHeader record
        // at byte 0 because recordType_ starts out with that type.
        const std::uint8_t first = readByte("record type");
        if (first != static_cast<std::uint8_t>(RecordType::SerializationHeader)) {
            // There is no header record to name here, so the usual prefix is switched off and the
            // detail stands alone.
            recordType_ = kNoRecord;
            failAt(0, "a save file starts with a SerializationHeader record, not with " +
                          recordTypeName(first) + " (byte 0 is " + std::to_string(first) + ")");
        }
        // The root id can be looked up only after the last record, so its offset is kept for an
        // error that may come much later.
        const std::size_t rootOffset = pos_;
        const std::int32_t rootId = readInt32("root id");
        // Read only to step past it; the value is not used.
        readInt32("header id");
        const std::size_t versionOffset = pos_;
        const std::int32_t major = readInt32("major version");
        const std::int32_t minor = readInt32("minor version");
        if (major != 1 || minor != 0) {
            failAt(versionOffset, "format version " + std::to_string(major) + "." +
                                      std::to_string(minor) + " is not 1.0");
        }

        // The records up to MessageEnd.
        for (;;) {
            // Offset of the type byte, by which messages name the record. The header takes 1 + 4 x
            // 4 = 17 bytes, so the first record after it starts at byte 17.
            const std::size_t start = pos_;
            // Tested here rather than left to readByte, so that data stopping cleanly between two
            // records is reported as a lack of MessageEnd and not as a cut-off field.
            if (pos_ >= in_.size()) {
                recordType_ = kNoRecord;
                failAt(pos_, "the data ends at byte " + std::to_string(pos_) +
                                 " without a MessageEnd record");
            }
            const std::uint8_t type = in_[pos_++];
            // Reading stops here; bytes after MessageEnd are not looked at.
            if (type == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
            topLevelRecord(type, start);
        }

        // Resolve the references now that every object is known.
        for (const PendingReference& ref : pending_) {
            // Looking ids up only now lets a reference point forward, back, or to the object that
            // contains it, which is how cycles come about. Id 0 is never found, since defineObject
            // refuses it.
            auto it = objects_.find(ref.id);
            if (it == objects_.end()) {
                // The scope of the reference record closed long ago, so its type and offset are
                // put back by hand for the message.
                recordType_ = static_cast<std::uint8_t>(RecordType::MemberReference);
                recordOffset_ = ref.recordOffset;
                failAt(ref.recordOffset + 1,
                       "object id " + std::to_string(ref.id) + " is not defined");
            }
            // The slot exists by now: memberValues leaves it null and recordElements appends a
            // null placeholder for it. The owner pointer is still good because the graph holds its
            // objects through unique_ptr, so growing its list does not move them.
            ref.owner->values[ref.index] = NrbfValue::of(it->second);
        }
        auto root = objects_.find(rootId);
        if (root == objects_.end()) {
            recordType_ = static_cast<std::uint8_t>(RecordType::SerializationHeader);
            recordOffset_ = 0;
            failAt(rootOffset, "root object id " + std::to_string(rootId) + " is not defined");
        }
        graph_->setRoot(root->second);
        // A member is not moved implicitly on return, and a unique_ptr cannot be copied, hence the
        // explicit move. The parser has no graph afterwards.
        return std::move(graph_);
    }

private:
    // Marker for recordType_ that makes failAt leave out the "record at byte" prefix.
    static constexpr std::uint8_t kNoRecord = 0xff;

    // --- Messages -------------------------------------------------------------------

    void beginRecord(std::size_t offset) { recordOffset_ = offset; }

    // The text names the start of the record, while the error's offset names the field at fault.
    // For a string record at byte 17 with object id 0, the text says byte 17 and the offset is 18,
    // where the id begins.
    [[noreturn]] void failAt(std::size_t offset, const std::string& detail) const {
        std::string message;
        if (recordType_ == kNoRecord) {
            message = detail;
        } else {
            message = recordTypeName(recordType_) + " record at byte " +
                      std::to_string(recordOffset_) + ": " + detail;
        }
        throw ParseFailure{
            checkers::Error{std::move(message), checkers::Error::Kind::Malformed, offset}};
    }

    // --- Raw reads ----------------------------------------------------------------

    std::size_t remaining() const { return in_.size() - pos_; }

    // Has to pass before in_ is indexed at pos_. Comparing with the bytes that remain, instead of
    // adding n to pos_, cannot overflow, and the subtraction in remaining cannot wrap as long as
    // pos_ stays within the input.
    void need(std::size_t n, const char* what) const {
        if (remaining() < n) {
            failAt(pos_, std::string("the data ends at byte ") + std::to_string(in_.size()) +
                             " in the middle of the " + what);
        }
    }

    std::uint8_t readByte(const char* what) {
        need(1, what);
        return in_[pos_++];
    }

    // The whole value is checked first, so a failure leaves pos_ at its first byte. The bytes 2A
    // 01 00 00 give 0x2A + (0x01 << 8) = 298. The size must not exceed 8, or the shift would reach
    // the width of the result.
    std::uint64_t readLittleEndian(int size, const char* what) {
        need(static_cast<std::size_t>(size), what);
        std::uint64_t value = 0;
        for (int i = 0; i < size; ++i) {
            value |= static_cast<std::uint64_t>(in_[pos_ + static_cast<std::size_t>(i)]) << (8 * i);
        }
        pos_ += static_cast<std::size_t>(size);
        return value;
    }

    std::int32_t readInt32(const char* what) {
        // Going through the unsigned 32-bit type keeps the bit pattern, so four FF bytes become
        // -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(readLittleEndian(4, what)));
    }

    // A string with its 7-bit variable-length byte count (at most 5 bytes of prefix).
    std::string readString(const char* what) {
        const std::size_t start = pos_;
        // Five groups of 7 bits make 35 bits, so 32 bits could lose the top of an overlong length
        // before the range check sees it.
        std::uint64_t length = 0;
        for (int i = 0;; ++i) {
            const std::uint8_t b = readByte(what);
            // The low group comes first: AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
            length |= static_cast<std::uint64_t>(b & 0x7f) << (7 * i);
            if ((b & 0x80) == 0) break;
            // The index starts at 0, so this is the fifth byte still asking for another one.
            if (i == 4)
                failAt(start,
                       std::string("the length prefix of the ") + what + " is longer than 5 bytes");
        }
        if (length > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            failAt(start, std::string("the ") + what + " length " + std::to_string(length) +
                              " is larger than 2147483647");
        }
        // Checked before the string is made, so a declared length cannot allocate more than the
        // file has bytes left.
        if (length > remaining()) {
            failAt(start, std::string("the ") + what + " length " + std::to_string(length) +
                              " exceeds the " + std::to_string(remaining()) + " bytes that remain");
        }
        std::string text(reinterpret_cast<const char*>(in_.data() + pos_),
                         static_cast<std::size_t>(length));
        pos_ += static_cast<std::size_t>(length);
        return text;
    }

    // A count or length that must not be negative.
    std::int32_t readCount(const char* what) {
        // Taken before the read so the error points at the number and not behind it. Callers rely
        // on the sign check when they cast the result to std::size_t.
        const std::size_t start = pos_;
        const std::int32_t n = readInt32(what);
        if (n < 0)
            failAt(start, std::string("the ") + what + " " + std::to_string(n) + " is negative");
        return n;
    }

    PrimitiveType readPrimitiveType(const char* what) {
        const std::size_t start = pos_;
        const std::uint8_t t = readByte(what);
        // The byte is checked before the cast, so the types handed on to readPrimitive have all
        // passed this test, whether they come from a member, an array or a single typed value.
        if (!isValuePrimitiveType(t)) {
            failAt(start, std::string("the ") + what + " " + std::to_string(t) +
                              " is not a primitive value type");
        }
        return static_cast<PrimitiveType>(t);
    }

    NrbfPrimitive readPrimitive(PrimitiveType type) {
        NrbfPrimitive p;
        p.type = type;
        // Char and Decimal have a length that depends on their content and get readers of their
        // own. The rest are read as raw bits of a fixed size, with no conversion.
        switch (type) {
            case PrimitiveType::Char:
                p.bits = readChar();
                break;
            case PrimitiveType::Decimal:
                p.decimalText = readString("Decimal value");
                break;
            default:
                p.bits = readLittleEndian(primitiveFixedSize(type), "primitive value");
                break;
        }
        return p;
    }

    // One UTF-8 encoded character.
    std::uint32_t readChar() {
        const std::size_t start = pos_;
        const std::uint8_t lead = readByte("Char value");
        int extra = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) return lead;
        // The lead byte tells how many bytes follow. C0 and C1 are left out because they could
        // only begin overlong forms, and F5 upwards because they would lie beyond U+10FFFF.
        if (lead >= 0xc2 && lead <= 0xdf) {
            extra = 1;
            code = lead & 0x1f;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            extra = 2;
            code = lead & 0x0f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            extra = 3;
            code = lead & 0x07;
        } else {
            failAt(start, "byte " + std::to_string(lead) + " does not start a UTF-8 character");
        }
        for (int i = 0; i < extra; ++i) {
            const std::uint8_t b = readByte("Char value");
            // Each following byte must have the form 10xxxxxx. The error points at the lead byte,
            // since the character as a whole is bad.
            if ((b & 0xc0) != 0x80) failAt(start, "the Char value is not valid UTF-8");
            // Each step appends 6 bits. For E2 82 AC the code goes from 2 to 0x82 and then to
            // 0x20AC.
            code = (code << 6) | (b & 0x3f);
        }
        return code;
    }

    // --- Ids ------------------------------------------------------------------------

    void defineObject(std::int32_t id, std::size_t idOffset, NrbfObject* object) {
        // Zero is the objectId of objects built in memory, so no object from a file may carry it.
        // Negative ids pass, and objectRecord gives them a meaning.
        if (id == 0) failAt(idOffset, "object id 0 is not allowed");
        if (!objects_.emplace(id, object).second) {
            failAt(idOffset, "object id " + std::to_string(id) + " is defined twice");
        }
        // Set before the members are read, and needed by objectRecord, which looks at the sign of
        // the id afterwards.
        object->objectId = id;
    }

    // The library must have been read already, since ids are looked up at once and not queued as
    // object references are. The returned reference survives later insertions, because an
    // unordered_map does not move its entries.
    const std::string& libraryById(std::size_t idOffset, std::int32_t id) const {
        auto it = libraries_.find(id);
        if (it == libraries_.end()) {
            failAt(idOffset, "library id " + std::to_string(id) + " is not defined");
        }
        return it->second;
    }

    // The values a file of `size` bytes may make the reader hold (saturating).
    static std::size_t valueBudgetFor(std::size_t size, const NrbfReader::Limits& limits) {
        constexpr std::size_t kMost = std::numeric_limits<std::size_t>::max();
        // Dividing avoids the overflow that the product could have, and the test for 0 avoids
        // dividing by zero. With an allowance of 1000 and 4 values per byte, a file of 500 bytes
        // may hold 1000 + 500 x 4 = 3000 values.
        if (limits.valuesPerByte != 0 &&
            size > (kMost - limits.valueAllowance) / limits.valuesPerByte)
            return kMost;
        return limits.valueAllowance + size * limits.valuesPerByte;
    }

    // Counts values (array elements, class members) against what the file's size allows,
    // before room is made for them. `what` names them: "an array of 9 elements".
    void useValues(std::size_t n, std::size_t offset, const std::string& what) {
        // The count used so far never exceeds the budget, so the subtraction cannot wrap, whereas
        // adding n to the count could.
        if (n > valueBudget_ - values_) {
            failAt(offset, what + " would take the file past " + std::to_string(valueBudget_) +
                               " values, the most a file of " + std::to_string(in_.size()) +
                               " bytes may hold");
        }
        values_ += n;
    }

    // Counts array element slots against the limit for the whole file.
    void useElementSlots(std::size_t n, std::size_t offset) {
        // Written as a subtraction for the same reason as in useValues; the slots used so far stay
        // within the limit.
        if (n > limits_.maxElements - elementSlots_) {
            failAt(offset, "an array of " + std::to_string(n) + " elements takes the file past " +
                               "the limit of " + std::to_string(limits_.maxElements) +
                               " array elements");
        }
        elementSlots_ += n;
        // Array elements count twice, against the fixed limit for arrays and against the budget
        // shared with class members.
        useValues(n, offset, "an array of " + std::to_string(n) + " elements");
    }

    std::string membersText(const ClassLayout& layout) const {
        return "class " + layout.name + " with " + std::to_string(layout.memberNames.size()) +
               " members";
    }

    // Gives "3 x 4" for lengths 3 and 4, so a message can show the dimensions even when their
    // product has saturated.
    static std::string elementCountText(const std::vector<std::int32_t>& lengths) {
        std::string text;
        for (std::int32_t length : lengths) {
            if (!text.empty()) text += " x ";
            text += std::to_string(length);
        }
        return text;
    }

    // --- Records --------------------------------------------------------------------

    void topLevelRecord(std::uint8_t type, std::size_t start) {
        if (isObjectRecord(type)) {
            // Nesting starts at depth 1, and a top-level object is not in place, so it is never
            // marked as a value type.
            objectRecord(type, start, 1, false);
            return;
        }
        switch (static_cast<RecordType>(type)) {
            case RecordType::BinaryLibrary:
                libraryRecord(start);
                return;
            case RecordType::SerializationHeader: {
                // Opened only so that the message names this record.
                RecordScope scope(*this, type, start);
                failAt(start, "a second SerializationHeader record");
            }
            case RecordType::MemberPrimitiveTyped:
            case RecordType::MemberReference:
            case RecordType::ObjectNull:
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                RecordScope scope(*this, type, start);
                failAt(start, "this record may only stand for a member or element value");
            }
            default:
                break;
        }
        // An unknown type has no name for the prefix, so the detail gives the number and position
        // itself.
        recordType_ = kNoRecord;
        failAt(start,
               "unknown record type " + std::to_string(type) + " at byte " + std::to_string(start));
    }

    void libraryRecord(std::size_t start) {
        // Reached from the top level and also from valueRecord, since a library may be declared
        // just before a value that needs it. The scope then restores the enclosing record's name.
        RecordScope scope(*this, static_cast<std::uint8_t>(RecordType::BinaryLibrary), start);
        const std::size_t idOffset = pos_;
        const std::int32_t id = readInt32("library id");
        std::string name = readString("library name");
        // Library ids have a map of their own, so the same number may also be an object id.
        if (!libraries_.emplace(id, std::move(name)).second) {
            failAt(idOffset, "library id " + std::to_string(id) + " is defined twice");
        }
    }

    // A record that defines an object. `inPlace` is true when it stands for a member or
    // element value rather than at the top level.
    NrbfObject* objectRecord(std::uint8_t type, std::size_t start, int depth, bool inPlace) {
        RecordScope scope(*this, type, start);
        // A string holds nothing, so it may stand one below the deepest record that does.
        if (depth > limits_.maxDepth &&
            type != static_cast<std::uint8_t>(RecordType::BinaryObjectString)) {
            // The depth limit bounds the recursion and so the use of the stack. With a limit of 3,
            // a string inside the third nested class has depth 4 and passes, while an array there
            // is refused. References do not add depth.
            failAt(start,
                   "records are nested more than " + std::to_string(limits_.maxDepth) + " deep");
        }
        NrbfObject* object = nullptr;
        switch (static_cast<RecordType>(type)) {
            case RecordType::ClassWithId:
                object = classWithId(depth);
                break;
            case RecordType::SystemClassWithMembers:
                // The flags say whether the class is one of the runtime's own, which has no
                // library id, and whether member types are stored.
                object = classRecord(depth, true, false);
                break;
            case RecordType::ClassWithMembers:
                object = classRecord(depth, false, false);
                break;
            case RecordType::SystemClassWithMembersAndTypes:
                object = classRecord(depth, true, true);
                break;
            case RecordType::ClassWithMembersAndTypes:
                object = classRecord(depth, false, true);
                break;
            case RecordType::BinaryObjectString:
                object = stringRecord();
                break;
            case RecordType::BinaryArray:
                object = binaryArray(depth);
                break;
            case RecordType::ArraySinglePrimitive:
                object = arraySinglePrimitive();
                break;
            case RecordType::ArraySingleObject:
                object = arraySingle(depth, MemberType::ofObject());
                break;
            case RecordType::ArraySingleString:
                object = arraySingle(depth, MemberType::ofString());
                break;
            default:
                failAt(start, "not an object record");
        }
        // A negative id marks a value written in place. A class with id -5 in a member becomes a
        // value type; with id 5 in the same member, or with id -5 at the top level, it does not.
        // This comes after the switch because defineObject sets the id in there.
        if (object->isClass()) object->valueType = inPlace && object->objectId < 0;
        return object;
    }

    NrbfObject* classWithId(int depth) {
        const std::size_t idOffset = pos_;
        const std::int32_t id = readInt32("object id");
        const std::size_t metaOffset = pos_;
        const std::int32_t metadataId = readInt32("metadata id");
        // The metadata id is the object id of the class record that spelled the layout out.
        // Objects made by this method are not entered in the map, so their ids cannot serve as
        // metadata ids.
        auto it = metadata_.find(metadataId);
        if (it == metadata_.end()) {
            failAt(metaOffset, "metadata id " + std::to_string(metadataId) +
                                   " does not name an earlier class record");
        }
        // Every member value takes at least one byte: check before making room for them.
        if (it->second->memberNames.size() > remaining()) {
            failAt(metaOffset, "class " + it->second->name + " has " +
                                   std::to_string(it->second->memberNames.size()) +
                                   " members but only " + std::to_string(remaining()) +
                                   " bytes remain");
        }
        // Counted before addClass, which makes one null value per member at once.
        useValues(it->second->memberNames.size(), metaOffset, membersText(*it->second));
        NrbfObject* object = graph_->addClass(it->second);
        defineObject(id, idOffset, object);
        memberValues(object, depth);
        return object;
    }

    NrbfObject* classRecord(int depth, bool system, bool withTypes) {
        auto layout = std::make_shared<ClassLayout>();
        layout->system = system;
        layout->hasTypes = withTypes;
        const std::size_t idOffset = pos_;
        const std::int32_t id = readInt32("object id");
        layout->name = readString("class name");
        const std::size_t countOffset = pos_;
        const std::int32_t count = readCount("member count");
        // Every member has at least a one-byte name.
        if (static_cast<std::size_t>(count) > remaining()) {
            failAt(countOffset, "the member count " + std::to_string(count) + " exceeds the " +
                                    std::to_string(remaining()) + " bytes that remain");
        }
        // The count is known to fit the remaining bytes by now, which keeps this reservation in
        // proportion to the file.
        layout->memberNames.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i)
            layout->memberNames.push_back(readString("member name"));
        // The order is fixed by the format: names, then types, then the library id. Reading them
        // in another order would misread every byte that follows.
        if (withTypes) readMemberTypes(*layout, static_cast<std::size_t>(count));
        if (!system) {
            // A statement of its own, because the order in which call arguments are evaluated is
            // not specified and readInt32 moves pos_.
            const std::size_t libOffset = pos_;
            layout->libraryName = libraryById(libOffset, readInt32("library id"));
        }
        useValues(layout->memberNames.size(), countOffset, membersText(*layout));
        // The object and the metadata map share this layout, so it has to be complete here.
        NrbfObject* object = graph_->addClass(layout);
        defineObject(id, idOffset, object);
        // Entered before the members are read, so that a member may hold another object of the
        // same class as a ClassWithId record, as a linked node does. The id is new at this point,
        // since defineObject has refused duplicates.
        metadata_.emplace(id, layout);
        memberValues(object, depth);
        return object;
    }

    void readMemberTypes(ClassLayout& layout, std::size_t count) {
        need(count, "member binary types");
        // The type bytes of all members come first and their extra information follows in the same
        // order. For a primitive and a class member that means two type bytes, then the primitive
        // type, then the class name and library id. String and Object add nothing.
        std::vector<std::uint8_t> binaryTypes(
            in_.begin() + static_cast<std::ptrdiff_t>(pos_),
            in_.begin() + static_cast<std::ptrdiff_t>(pos_ + count));
        const std::size_t typesOffset = pos_;
        pos_ += count;
        layout.memberTypes.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            // The offset is that of this member's type byte, though pos_ is already further on in
            // the extra information.
            layout.memberTypes.push_back(typeInfo(binaryTypes[i], typesOffset + i));
        }
    }

    // The additional type information that follows a binary type.
    MemberType typeInfo(std::uint8_t binaryType, std::size_t typeOffset) {
        switch (static_cast<BinaryType>(binaryType)) {
            case BinaryType::Primitive:
                return MemberType::ofPrimitive(readPrimitiveType("primitive type"));
            case BinaryType::String:
                return MemberType::ofString();
            case BinaryType::Object:
                return MemberType::ofObject();
            case BinaryType::SystemClass:
                return MemberType::ofSystemClass(readString("class name"));
            case BinaryType::Class: {
                std::string name = readString("class name");
                const std::size_t libOffset = pos_;
                const std::string& library = libraryById(libOffset, readInt32("library id"));
                return MemberType::ofClass(std::move(name), library);
            }
            case BinaryType::ObjectArray:
                return MemberType::ofObjectArray();
            case BinaryType::StringArray:
                return MemberType::ofStringArray();
            case BinaryType::PrimitiveArray:
                return MemberType::ofPrimitiveArray(readPrimitiveType("primitive type"));
        }
        // Byte values that match none of the cases fall out of the switch and end here.
        failAt(typeOffset, "binary type " + std::to_string(binaryType) + " is unknown");
    }

    void memberValues(NrbfObject* object, int depth) {
        const ClassLayout& layout = *object->layout;
        for (std::size_t i = 0; i < layout.memberNames.size(); ++i) {
            // A member typed as primitive is stored as bare bytes without a record type, so it
            // cannot be null or a reference. The test of hasTypes must come first, because
            // memberTypes is empty without it.
            if (layout.hasTypes && layout.memberTypes[i].binaryType == BinaryType::Primitive) {
                object->values[i] = NrbfValue::of(readPrimitive(layout.memberTypes[i].primitive));
                continue;
            }
            // Passing 0 slots allows a single null but no run of nulls, as a member is just one
            // value.
            ValueRecord v = valueRecord(depth, 0);
            if (v.kind == ValueRecord::Kind::Reference) {
                pending_.push_back({object, i, v.referenceId, v.offset});
            } else {
                // Serves nulls too, because the value in such a result is still the default null.
                object->values[i] = std::move(v.value);
            }
        }
    }

    // A record standing for a value. `slotsLeft` is the number of array elements a run of
    // nulls may cover; 0 outside arrays, where such runs are not allowed.
    ValueRecord valueRecord(int depth, std::size_t slotsLeft) {
        std::size_t start = pos_;
        std::uint8_t type = readByte("record type of a value");
        // Libraries may be declared between values. They fill no slot, so they are taken in and
        // the start moves on to the real value record.
        while (type == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
            libraryRecord(start);
            start = pos_;
            type = readByte("record type of a value");
        }
        ValueRecord v;
        v.offset = start;
        if (isObjectRecord(type)) {
            // The only place where depth grows, so it counts records written inside one another.
            v.value = NrbfValue::of(objectRecord(type, start, depth + 1, true));
            return v;
        }
        switch (static_cast<RecordType>(type)) {
            case RecordType::MemberPrimitiveTyped: {
                RecordScope scope(*this, type, start);
                v.value = NrbfValue::of(readPrimitive(readPrimitiveType("primitive type")));
                return v;
            }
            case RecordType::MemberReference: {
                RecordScope scope(*this, type, start);
                v.kind = ValueRecord::Kind::Reference;
                v.referenceId = readInt32("referenced id");
                return v;
            }
            case RecordType::ObjectNull:
                v.kind = ValueRecord::Kind::Nulls;
                v.nullCount = 1;
                return v;
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                RecordScope scope(*this, type, start);
                // Outside arrays the caller passes 0; recordElements passes at least 1, as its
                // loop runs only while elements are missing.
                if (slotsLeft == 0)
                    failAt(start, "a run of nulls may only stand among array elements");
                const std::size_t countOffset = pos_;
                // The two forms differ only in the width of the count: four bytes with a sign, or
                // one byte.
                const std::int64_t n =
                    type == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple)
                        ? readInt32("null count")
                        : readByte("null count");
                // A run of 0 would fill no slot, and recordElements counts on each record adding
                // at least one element.
                if (n < 1)
                    failAt(countOffset, "the null count " + std::to_string(n) + " is not positive");
                // Keeps a run from spilling past the array: with 2 of 5 elements read, a run may
                // cover at most 3.
                if (static_cast<std::uint64_t>(n) > slotsLeft) {
                    failAt(countOffset, "the null count " + std::to_string(n) + " exceeds the " +
                                            std::to_string(slotsLeft) +
                                            " elements left in the array");
                }
                v.kind = ValueRecord::Kind::Nulls;
                v.nullCount = static_cast<std::size_t>(n);
                return v;
            }
            default:
                break;
        }
        // No scope was opened for this record, so the prefix names the enclosing one and the
        // detail names the record that does not belong there.
        failAt(start, recordTypeName(type) + " at byte " + std::to_string(start) +
                          " cannot stand for a value");
    }

    NrbfObject* stringRecord() {
        const std::size_t idOffset = pos_;
        const std::int32_t id = readInt32("object id");
        NrbfObject* object = graph_->addString(readString("string"));
        defineObject(id, idOffset, object);
        return object;
    }

    NrbfObject* newArray(std::int32_t id, std::size_t idOffset, ArrayShape shape) {
        // The elements are added as they are read, never sized from the declared length.
        NrbfObject* object = graph_->addArray(ArrayShape{});
        // The placeholder shape has no lengths; clearing makes the elements start at size 0
        // whatever count addArray took from it, as the readers append to them.
        object->values.clear();
        object->shape = std::move(shape);
        defineObject(id, idOffset, object);
        return object;
    }

    NrbfObject* arraySinglePrimitive() {
        const std::size_t idOffset = pos_;
        const std::int32_t id = readInt32("object id");
        const std::size_t lengthOffset = pos_;
        const std::int32_t length = readCount("array length");
        const PrimitiveType type = readPrimitiveType("primitive type");
        // The check has to wait for the element type, since the bytes needed depend on it. Hence
        // the length's offset is kept from before.
        checkPrimitiveElements(static_cast<std::size_t>(length), type, lengthOffset);
        NrbfObject* object = newArray(
            id, idOffset,
            ArrayShape{BinaryArrayType::Single, {length}, {0}, MemberType::ofPrimitive(type)});
        primitiveElements(object, static_cast<std::size_t>(length), type);
        return object;
    }

    // A primitive array's elements are at least one byte each (the fixed size, for most).
    void checkPrimitiveElements(std::size_t count, PrimitiveType type, std::size_t offset) {
        // A type without a fixed size counts as one byte, which also keeps the divisor above zero.
        // With 100 bytes left, 25 Int32 elements pass and 26 are refused; dividing avoids an
        // overflowing product.
        const std::size_t size = static_cast<std::size_t>(std::max(1, primitiveFixedSize(type)));
        if (count > remaining() / size) {
            failAt(offset, "the array length " + std::to_string(count) + " of " +
                               std::string(primitiveTypeName(type)) + " exceeds the " +
                               std::to_string(remaining()) + " bytes that remain");
        }
        useElementSlots(count, offset);
    }

    void primitiveElements(NrbfObject* object, std::size_t count, PrimitiveType type) {
        // Relies on checkPrimitiveElements having accepted this count, which ties the reservation
        // to the bytes that remain.
        object->values.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            object->values.push_back(NrbfValue::of(readPrimitive(type)));
    }

    NrbfObject* arraySingle(int depth, MemberType elementType) {
        const std::size_t idOffset = pos_;
        const std::int32_t id = readInt32("object id");
        const std::size_t lengthOffset = pos_;
        const std::int32_t length = readCount("array length");
        // The length is not compared with the remaining bytes, because one short run of nulls can
        // stand for many elements. The limits for the whole file bound it instead.
        useElementSlots(static_cast<std::size_t>(length), lengthOffset);
        NrbfObject* object =
            newArray(id, idOffset,
                     ArrayShape{BinaryArrayType::Single, {length}, {0}, std::move(elementType)});
        recordElements(object, static_cast<std::size_t>(length), depth);
        return object;
    }

    NrbfObject* binaryArray(int depth) {
        const std::size_t idOffset = pos_;
        const std::int32_t id = readInt32("object id");
        const std::size_t formOffset = pos_;
        const std::uint8_t form = readByte("array form");
        // Checked before the cast, so the tests of the form below see no value above
        // RectangularOffset.
        if (form > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset)) {
            failAt(formOffset, "array form " + std::to_string(form) + " is unknown");
        }
        ArrayShape shape;
        shape.arrayType = static_cast<BinaryArrayType>(form);
        const std::size_t rankOffset = pos_;
        const std::int32_t rank = readInt32("rank");
        const bool rectangular = shape.arrayType == BinaryArrayType::Rectangular ||
                                 shape.arrayType == BinaryArrayType::RectangularOffset;
        // Only the rectangular forms may have more than one dimension; a rectangular array of rank
        // 1 is accepted as well.
        if (rank < 1 || rank > kMaxRank || (!rectangular && rank != 1)) {
            failAt(rankOffset, "rank " + std::to_string(rank) + " does not fit a " +
                                   std::string(binaryArrayTypeName(shape.arrayType)) + " array");
        }
        // The element count saturates: anything past the limit is refused below anyway.
        std::uint64_t count = 1;
        const std::size_t lengthsOffset = pos_;
        for (std::int32_t i = 0; i < rank; ++i) {
            const std::int32_t length = readCount("array length");
            shape.lengths.push_back(length);
            const auto n = static_cast<std::uint64_t>(length);
            // Three lengths of 2147483647 overflow at the third, and the count then stays at the
            // maximum. A length of 0 still brings it to 0, which is right for an array with an
            // empty dimension.
            count = n != 0 && count > std::numeric_limits<std::uint64_t>::max() / n
                        ? std::numeric_limits<std::uint64_t>::max()
                        : count * n;
        }
        for (std::int32_t i = 0; i < rank; ++i) {
            const std::size_t boundOffset = pos_;
            const std::int32_t bound =
                hasLowerBounds(shape.arrayType) ? readInt32("lower bound") : 0;
            // Computed in 64 bits because the sum may leave the 32-bit range. A lower bound of
            // 2147483647 passes with length 1 and is refused with length 2. An empty dimension
            // passes with any bound.
            const std::int64_t last =
                static_cast<std::int64_t>(bound) + shape.lengths[static_cast<std::size_t>(i)] - 1;
            if (last > std::numeric_limits<std::int32_t>::max()) {
                failAt(boundOffset, "lower bound " + std::to_string(bound) +
                                        " puts the last index past 2147483647");
            }
            shape.lowerBounds.push_back(bound);
        }
        const std::size_t typeOffset = pos_;
        shape.elementType = typeInfo(readByte("element binary type"), typeOffset);
        const bool primitive = shape.elementType.binaryType == BinaryType::Primitive;
        // Comes before the count is passed on as std::size_t, and shows the dimensions instead of
        // a product that may have saturated.
        if (count > limits_.maxElements) {
            failAt(lengthsOffset, "the array's " + elementCountText(shape.lengths) +
                                      " elements exceed the limit of " +
                                      std::to_string(limits_.maxElements));
        }
        if (primitive) {
            checkPrimitiveElements(count, shape.elementType.primitive, lengthsOffset);
        } else {
            useElementSlots(count, lengthsOffset);
        }
        // Copied out because the next statement moves the shape away.
        const PrimitiveType elementPrimitive = shape.elementType.primitive;
        NrbfObject* object = newArray(id, idOffset, std::move(shape));
        if (primitive) {
            primitiveElements(object, count, elementPrimitive);
        } else {
            recordElements(object, count, depth);
        }
        return object;
    }

    // Elements written as records; runs of nulls may cover several at once.
    void recordElements(NrbfObject* object, std::size_t count, int depth) {
        // Only a first guess, kept small when a large declared length has few bytes behind it:
        // length 1000 with 10 bytes left reserves 10. Runs of nulls may grow the vector beyond
        // that.
        object->values.reserve(std::min(count, remaining()));
        // Each pass adds at least one element and valueRecord refuses runs that are too long, so
        // the loop ends at exactly count elements or fails when the data runs out.
        while (object->values.size() < count) {
            ValueRecord v = valueRecord(depth, count - object->values.size());
            switch (v.kind) {
                case ValueRecord::Kind::Nulls:
                    object->values.resize(object->values.size() + v.nullCount);
                    break;
                case ValueRecord::Kind::Reference:
                    // Queued before the placeholder is appended, so that the current size is the
                    // index of the slot about to be made.
                    pending_.push_back({object, object->values.size(), v.referenceId, v.offset});
                    object->values.emplace_back();
                    break;
                case ValueRecord::Kind::Value:
                    object->values.push_back(std::move(v.value));
                    break;
            }
        }
    }

    // A view of the caller's bytes, which must stay alive while the parser runs. The graph does
    // not point into them, as strings are copied out.
    std::span<const std::uint8_t> in_;
    // Stays between 0 and the size of the input; need guards each advance.
    std::size_t pos_ = 0;
    NrbfReader::Limits limits_;
    std::unique_ptr<NrbfGraph> graph_;
    // Pointers into the graph, which owns the objects.
    std::unordered_map<std::int32_t, NrbfObject*> objects_;
    std::unordered_map<std::int32_t, std::string> libraries_;
    std::unordered_map<std::int32_t, std::shared_ptr<const ClassLayout>> metadata_;
    std::vector<PendingReference> pending_;
    std::size_t elementSlots_ = 0;
    // Fixed at construction; values_ counts up towards it.
    std::size_t valueBudget_;
    std::size_t values_ = 0;
    std::uint8_t recordType_ = static_cast<std::uint8_t>(RecordType::SerializationHeader);
    std::size_t recordOffset_ = 0;
};

}  // namespace

NrbfReadResult NrbfReader::read(std::span<const std::uint8_t> bytes) {
    return read(bytes, Limits{});
}

NrbfReadResult NrbfReader::read(std::span<const std::uint8_t> bytes, const Limits& limits) {
    try {
        Parser parser(bytes, limits);
        // On failure the parser is destroyed with the graph it still holds, so a caller gets a
        // complete graph or none.
        return parser.run();
    } catch (const ParseFailure& failure) {
        return tl::unexpected(failure.error);
    } catch (const std::bad_alloc&) {
        // Running out of memory has no byte to blame, so the offset is 0. The call is qualified
        // because this is the free function that returns an error, not the parser's method that
        // throws.
        return checkers::failAt(0, "not enough memory to hold the file's objects");
    }
}

}  // namespace persistence::nrbf
