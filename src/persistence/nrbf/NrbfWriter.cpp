/*
 * Turns an object graph into save file bytes by draining a queue of objects. Writing one object's
 * record can write strings and value-type objects inside it and append further objects to the
 * queue, until none is left. An object gets its id when it is first met, before its record is
 * written, so shared objects and cycles end as references instead of endless recursion. Libraries
 * and class layouts are remembered too, so that later records can point back at them. A graph that
 * cannot be written unwinds as an exception, which the public entry point turns into an error
 * result.
 */
#include "persistence/nrbf/NrbfWriter.h"

#include <deque>
#include <limits>
#include <unordered_map>
#include <utility>

namespace persistence::nrbf {

namespace {

// Records nest at most this deep (a top-level record is at depth 1), the reader's default
// limit. A value-type object that would sit deeper is queued like a reference object
// instead, which also keeps the writer's recursion bounded for any graph.
constexpr int kMaxDepth = 64;

struct WriteFailure {
    std::string message;
};

// The maps and the queue hold raw pointers to the graph's objects and layouts, so the graph must
// stay alive and unchanged until run() returns. An emitter serves one run: ids and counter are not
// reset, and run() moves the output out.
class Emitter {
public:
    std::vector<std::uint8_t> run(const NrbfGraph& graph) {
        const NrbfObject* root = graph.root();
        if (!root) fail("the graph has no root object");

        // The header, naming the root by the first id.
        const std::int32_t rootId = nextId();
        ids_.emplace(root, rootId);
        byte(RecordType::SerializationHeader);
        int32(rootId);
        int32(-1);
        int32(1);
        int32(0);

        // The queue of reference objects, in the order they were first met.
        queue_.push_back(root);
        while (!queue_.empty()) {
            const NrbfObject* object = queue_.front();
            queue_.pop_front();
            // The lookup cannot miss, since an object is queued only together with storing its id.
            // The call may append to the queue, which the loop then picks up.
            objectRecord(*object, ids_.at(object));
        }
        byte(RecordType::MessageEnd);
        return std::move(out_);
    }

private:
    [[noreturn]] static void fail(std::string message) { throw WriteFailure{std::move(message)}; }

    // Objects and libraries draw from this one counter, so no two share a number. Ids start at 1,
    // which leaves 0 free to mean "none" in metadataFor(). The check keeps the increment from
    // overflowing and lets valueRecord() negate any id.
    std::int32_t nextId() {
        if (counter_ == std::numeric_limits<std::int32_t>::max())
            fail("the graph has too many objects");
        return ++counter_;
    }

    // --- Raw writes -----------------------------------------------------------------

    void byte(std::uint8_t b) { out_.push_back(b); }
    void byte(RecordType t) { out_.push_back(static_cast<std::uint8_t>(t)); }

    // Writes the low `size` bytes, lowest first, whatever the host's byte order: 258 in 4 bytes
    // becomes 02 01 00 00, and -1 from int32() becomes FF FF FF FF.
    void littleEndian(std::uint64_t value, int size) {
        for (int i = 0; i < size; ++i) out_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }

    void int32(std::int32_t v) { littleEndian(static_cast<std::uint32_t>(v), 4); }

    void string(const std::string& text) {
        if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            fail("a string is longer than 2147483647 bytes");
        }
        // The length goes out seven bits at a time, lowest first, with the top bit set on each
        // byte but the last. For 300 (0x12C) the loop writes 0xAC and leaves 300 >> 7 = 2, so the
        // last byte is 0x02. An empty string is a single 0 byte.
        auto length = static_cast<std::uint32_t>(text.size());
        while (length >= 0x80) {
            byte(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        byte(static_cast<std::uint8_t>(length));
        out_.insert(out_.end(), text.begin(), text.end());
    }

    // Writes the bare value without its type, which the reader has to know from the class
    // metadata, the array header or the byte valueRecord() puts in front. Char and Decimal vary in
    // size, so they are handled before primitiveFixedSize() is asked.
    void primitive(const NrbfPrimitive& p) {
        switch (p.type) {
            case PrimitiveType::Char:
                character(p.bits);
                return;
            case PrimitiveType::Decimal:
                string(p.decimalText);
                return;
            case PrimitiveType::Null:
            case PrimitiveType::String:
                fail("a primitive value cannot have the type Null or String");
            default:
                littleEndian(p.bits, primitiveFixedSize(p.type));
                return;
        }
    }

    // Encodes as UTF-8. For example, U+00E9 takes the two-byte branch: 0xc0 | 3 = 0xC3, then 0x80
    // | 0x29 = 0xA9.
    void character(std::uint64_t code) {
        if (code < 0x80) {
            byte(static_cast<std::uint8_t>(code));
        } else if (code < 0x800) {
            byte(static_cast<std::uint8_t>(0xc0 | (code >> 6)));
            byte(static_cast<std::uint8_t>(0x80 | (code & 0x3f)));
        } else if (code < 0x10000) {
            byte(static_cast<std::uint8_t>(0xe0 | (code >> 12)));
            byte(static_cast<std::uint8_t>(0x80 | ((code >> 6) & 0x3f)));
            byte(static_cast<std::uint8_t>(0x80 | (code & 0x3f)));
        } else if (code <= 0x10ffff) {
            byte(static_cast<std::uint8_t>(0xf0 | (code >> 18)));
            byte(static_cast<std::uint8_t>(0x80 | ((code >> 12) & 0x3f)));
            byte(static_cast<std::uint8_t>(0x80 | ((code >> 6) & 0x3f)));
            byte(static_cast<std::uint8_t>(0x80 | (code & 0x3f)));
        } else {
            fail("a Char value " + std::to_string(code) + " has no UTF-8 form");
        }
    }

    // --- Libraries and metadata -----------------------------------------------------

    std::int32_t library(const std::string& name) {
        auto it = libraryIds_.find(name);
        if (it != libraryIds_.end()) return it->second;
        // On first use of a name the BinaryLibrary record goes straight to the output, so callers
        // must ask for the id before the first byte of their own record, or this one would land
        // inside it.
        const std::int32_t id = nextId();
        libraryIds_.emplace(name, id);
        byte(RecordType::BinaryLibrary);
        int32(id);
        string(name);
        return id;
    }

    // The object id whose record carried an equal layout, or 0.
    std::int32_t metadataFor(const ClassLayout& layout) const {
        // The name only narrows the search. Layouts can share a class name and still differ, so
        // each candidate is compared in full, and a layout without an equal gets a complete record
        // of its own.
        auto range = metadata_.equal_range(layout.name);
        for (auto it = range.first; it != range.second; ++it) {
            if (*it->second.first == layout) return it->second.second;
        }
        return 0;
    }

    // --- Objects --------------------------------------------------------------------

    void objectRecord(const NrbfObject& object, std::int32_t id) {
        switch (object.kind) {
            case NrbfObject::Kind::String:
                byte(RecordType::BinaryObjectString);
                int32(id);
                string(object.text);
                return;
            case NrbfObject::Kind::Class:
                classRecord(object, id);
                return;
            case NrbfObject::Kind::Array:
                arrayRecord(object, id);
                return;
        }
    }

    // The id is positive for an object from the queue and negative for a value object written in
    // place. Either kind can later serve as a metadata id.
    void classRecord(const NrbfObject& object, std::int32_t id) {
        if (!object.layout) fail("a class object has no layout");
        const ClassLayout& layout = *object.layout;
        const std::size_t count = layout.memberNames.size();
        if (object.values.size() != count) {
            fail("class " + layout.name + " has " + std::to_string(count) + " members but " +
                 std::to_string(object.values.size()) + " values");
        }
        if (layout.hasTypes && layout.memberTypes.size() != count) {
            fail("class " + layout.name + " has " + std::to_string(count) + " members but " +
                 std::to_string(layout.memberTypes.size()) + " member types");
        }

        // The libraries the record names, the class's own first.
        const std::int32_t libraryId = layout.system ? 0 : library(layout.libraryName);
        // These ids are collected before the record begins because library() may write a record
        // itself. Members of other binary types keep 0, which typeInfo() does not look at.
        std::vector<std::int32_t> memberLibraries(layout.hasTypes ? count : 0, 0);
        for (std::size_t i = 0; i < memberLibraries.size(); ++i) {
            if (layout.memberTypes[i].binaryType == BinaryType::Class) {
                memberLibraries[i] = library(layout.memberTypes[i].libraryName);
            }
        }

        // The record, or a pointer to the metadata written with an earlier object.
        const std::int32_t metadataId = metadataFor(layout);
        if (metadataId != 0) {
            byte(RecordType::ClassWithId);
            int32(id);
            int32(metadataId);
        } else {
            // Stored before the members are written, so that a value object with an equal layout
            // nested among them can already use the short ClassWithId form.
            metadata_.emplace(layout.name, std::make_pair(&layout, id));
            if (layout.hasTypes) {
                byte(layout.system ? RecordType::SystemClassWithMembersAndTypes
                                   : RecordType::ClassWithMembersAndTypes);
            } else {
                byte(layout.system ? RecordType::SystemClassWithMembers
                                   : RecordType::ClassWithMembers);
            }
            int32(id);
            string(layout.name);
            int32(static_cast<std::int32_t>(count));
            for (const std::string& name : layout.memberNames) string(name);
            if (layout.hasTypes) {
                for (const MemberType& type : layout.memberTypes) {
                    byte(static_cast<std::uint8_t>(type.binaryType));
                }
                for (std::size_t i = 0; i < count; ++i)
                    typeInfo(layout.memberTypes[i], memberLibraries[i]);
            }
            if (!layout.system) int32(libraryId);
        }

        // The member values in order.
        for (std::size_t i = 0; i < count; ++i) {
            const NrbfValue& value = object.values[i];
            // A member typed Primitive is written as bare bytes with no record type in front. A
            // value of another type could have another size and shift everything read after it, so
            // a mismatch fails the write.
            if (layout.hasTypes && layout.memberTypes[i].binaryType == BinaryType::Primitive) {
                const PrimitiveType expected = layout.memberTypes[i].primitive;
                if (!value.isPrimitive() || value.primitive.type != expected) {
                    fail("member " + layout.memberNames[i] + " of class " + layout.name +
                         " is typed " + std::string(primitiveTypeName(expected)) +
                         " but holds something else");
                }
                primitive(value.primitive);
            } else if (value.isNull()) {
                byte(RecordType::ObjectNull);
            } else {
                valueRecord(value);
            }
        }
    }

    void typeInfo(const MemberType& type, std::int32_t libraryId) {
        switch (type.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                if (!isValuePrimitiveType(static_cast<std::uint8_t>(type.primitive))) {
                    fail("a member or element type names the primitive type " +
                         std::string(primitiveTypeName(type.primitive)));
                }
                byte(static_cast<std::uint8_t>(type.primitive));
                return;
            case BinaryType::SystemClass:
                string(type.className);
                return;
            case BinaryType::Class:
                string(type.className);
                int32(libraryId);
                return;
            case BinaryType::String:
            case BinaryType::Object:
            case BinaryType::ObjectArray:
            case BinaryType::StringArray:
                return;
        }
        // Reached only when binaryType holds a number outside the enum, since each named case
        // returns or fails above.
        fail("unknown binary type " + std::to_string(static_cast<int>(type.binaryType)));
    }

    // A non-null value that stands as a record: a primitive of an untyped member, or an
    // object (written here when it is a string or a value met for the first time).
    void valueRecord(const NrbfValue& value) {
        if (value.isPrimitive()) {
            byte(RecordType::MemberPrimitiveTyped);
            if (!isValuePrimitiveType(static_cast<std::uint8_t>(value.primitive.type))) {
                fail("a primitive value has the type " +
                     std::string(primitiveTypeName(value.primitive.type)));
            }
            byte(static_cast<std::uint8_t>(value.primitive.type));
            primitive(value.primitive);
            return;
        }
        const NrbfObject* object = value.object;
        auto known = ids_.find(object);
        // An object met before, whether already written, still queued or being written right now,
        // is only referred to. This is what ends a cycle through value objects.
        if (known != ids_.end()) {
            memberReference(known->second);
            return;
        }
        if (object->isString()) {
            const std::int32_t id = nextId();
            ids_.emplace(object, id);
            objectRecord(*object, id);
            return;
        }
        // depth_ is the depth of the record now being written. At 63 a value object is still
        // nested, as depth 64; at 64 it falls through to the queue and is written later at the top
        // level with a positive id.
        if (object->isClass() && object->valueType && depth_ < kMaxDepth) {
            // The counter still advances, so numbers stay unique without their sign: after id 4
            // this object becomes -5, and the next id drawn is 6.
            const std::int32_t id = -nextId();
            ids_.emplace(object, id);
            ++depth_;
            classRecord(*object, id);
            --depth_;
            return;
        }
        // Left here are arrays, reference classes and value objects nested too deep. The reference
        // can be written now because the id is fixed before the record exists.
        const std::int32_t id = nextId();
        ids_.emplace(object, id);
        queue_.push_back(object);
        memberReference(id);
    }

    void memberReference(std::int32_t id) {
        byte(RecordType::MemberReference);
        int32(id);
    }

    // Chooses between the compact array records and the general BinaryArray. The compact ones
    // store no form, rank or bounds, so they serve only the Single form, and only for primitive,
    // object and string elements; other Single arrays fall through to BinaryArray.
    void arrayRecord(const NrbfObject& object, std::int32_t id) {
        const ArrayShape& shape = object.shape;
        const bool rectangular = shape.arrayType == BinaryArrayType::Rectangular ||
                                 shape.arrayType == BinaryArrayType::RectangularOffset;
        // More than one dimension is accepted for the rectangular forms only. Each dimension needs
        // a lower bound even in forms that do not write bounds, because the loop below reads both
        // lists by the same index.
        if (shape.rank() < 1 || (!rectangular && shape.rank() != 1) ||
            shape.lowerBounds.size() != shape.rank()) {
            fail("an array's form, rank and lower bounds do not fit together");
        }
        bool zeroBounds = true;
        for (std::size_t i = 0; i < shape.rank(); ++i) {
            if (shape.lengths[i] < 0) fail("an array has a negative length");
            if (shape.lowerBounds[i] != 0) zeroBounds = false;
        }
        if (!zeroBounds && !hasLowerBounds(shape.arrayType)) {
            fail("an array with lower bounds other than 0 needs an offset form");
        }
        if (object.values.size() != shape.elementCount()) {
            fail("an array's element count does not match its lengths");
        }
        const MemberType& element = shape.elementType;
        const std::int32_t libraryId =
            element.binaryType == BinaryType::Class ? library(element.libraryName) : 0;
        const auto length = static_cast<std::int32_t>(object.values.size());

        if (shape.arrayType == BinaryArrayType::Single) {
            switch (element.binaryType) {
                case BinaryType::Primitive:
                    byte(RecordType::ArraySinglePrimitive);
                    int32(id);
                    int32(length);
                    typeInfo(element, 0);
                    primitiveElements(object, element.primitive);
                    return;
                case BinaryType::Object:
                case BinaryType::String:
                    byte(element.binaryType == BinaryType::Object ? RecordType::ArraySingleObject
                                                                  : RecordType::ArraySingleString);
                    int32(id);
                    int32(length);
                    recordElements(object);
                    return;
                default:
                    break;
            }
        }

        byte(RecordType::BinaryArray);
        int32(id);
        byte(static_cast<std::uint8_t>(shape.arrayType));
        int32(static_cast<std::int32_t>(shape.rank()));
        for (std::int32_t n : shape.lengths) int32(n);
        if (hasLowerBounds(shape.arrayType)) {
            for (std::int32_t b : shape.lowerBounds) int32(b);
        }
        byte(static_cast<std::uint8_t>(element.binaryType));
        typeInfo(element, libraryId);
        if (element.binaryType == BinaryType::Primitive) {
            primitiveElements(object, element.primitive);
        } else {
            recordElements(object);
        }
    }

    void primitiveElements(const NrbfObject& object, PrimitiveType type) {
        for (const NrbfValue& v : object.values) {
            if (!v.isPrimitive() || v.primitive.type != type) {
                fail("an array of " + std::string(primitiveTypeName(type)) +
                     " holds something else");
            }
            primitive(v.primitive);
        }
    }

    // Nulls are counted and written once a non-null element or the end is reached. The elements
    // null, null, x, null give ObjectNullMultiple256 with count 2, the record for x, then one
    // ObjectNull.
    void recordElements(const NrbfObject& object) {
        std::size_t nulls = 0;
        for (const NrbfValue& v : object.values) {
            if (v.isNull()) {
                ++nulls;
                continue;
            }
            nullRun(nulls);
            nulls = 0;
            valueRecord(v);
        }
        nullRun(nulls);
    }

    // Takes the shortest form that holds the count: 255 still fits the one-byte count, 256 needs
    // four bytes. A count of 0 writes nothing, so callers need not test for it.
    void nullRun(std::size_t n) {
        if (n == 0) return;
        if (n == 1) {
            byte(RecordType::ObjectNull);
        } else if (n < 256) {
            byte(RecordType::ObjectNullMultiple256);
            byte(static_cast<std::uint8_t>(n));
        } else {
            byte(RecordType::ObjectNullMultiple);
            int32(static_cast<std::int32_t>(n));
        }
    }

    std::vector<std::uint8_t> out_;
    std::int32_t counter_ = 0;
    // Starts at 1 because records written from the queue are at depth 1; only valueRecord()
    // changes it.
    int depth_ = 1;
    std::unordered_map<const NrbfObject*, std::int32_t> ids_;
    std::unordered_map<std::string, std::int32_t> libraryIds_;
    std::unordered_multimap<std::string, std::pair<const ClassLayout*, std::int32_t>> metadata_;
    std::deque<const NrbfObject*> queue_;
};

}  // namespace

// Only WriteFailure becomes an error result; other exceptions, such as a failed allocation, pass
// on to the caller. Partial output is dropped with the emitter, so the caller gets a complete file
// or none.
NrbfWriteResult NrbfWriter::write(const NrbfGraph& graph) {
    try {
        Emitter emitter;
        return emitter.run(graph);
    } catch (const WriteFailure& failure) {
        return checkers::fail(failure.message);
    }
}

}  // namespace persistence::nrbf
