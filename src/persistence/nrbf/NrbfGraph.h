#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/nrbf/NrbfPrimitive.h"
#include "persistence/nrbf/NrbfTypes.h"

namespace persistence::nrbf {

class NrbfObject;

// What a member or an array element holds: nothing, a primitive value, or an object of
// the graph (a string, a class object or an array).
struct NrbfValue {
    enum class Kind : std::uint8_t { Null, Primitive, Object };

    Kind kind = Kind::Null;
    NrbfPrimitive primitive;
    NrbfObject* object = nullptr;

    static NrbfValue null() { return {}; }
    static NrbfValue of(NrbfPrimitive p) { return {Kind::Primitive, std::move(p), nullptr}; }
    static NrbfValue of(NrbfObject* o) { return o ? NrbfValue{Kind::Object, {}, o} : NrbfValue{}; }

    bool isNull() const { return kind == Kind::Null; }
    bool isPrimitive() const { return kind == Kind::Primitive; }
    bool isObject() const { return kind == Kind::Object; }
};

// The metadata of a class record: its name, the library it lives in (empty for the
// runtime's own classes) and its members. A record without member types (ClassWithMembers,
// SystemClassWithMembers) has hasTypes false and no memberTypes.
struct ClassLayout {
    std::string name;
    std::string libraryName;
    bool system = false;
    bool hasTypes = true;
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;

    friend bool operator==(const ClassLayout&, const ClassLayout&) = default;
};

// The shape of an array: its form, one length and one lower bound per dimension, and the
// element type. Elements are stored in index order with the last index fastest.
struct ArrayShape {
    BinaryArrayType arrayType = BinaryArrayType::Single;
    std::vector<std::int32_t> lengths;
    std::vector<std::int32_t> lowerBounds;
    MemberType elementType;

    std::size_t rank() const { return lengths.size(); }
    // The number of elements (the product of the lengths; SIZE_MAX when that overflows).
    std::size_t elementCount() const;

    friend bool operator==(const ArrayShape&, const ArrayShape&) = default;
};

// An object of the graph. Objects refer to each other through NrbfValue pointers; the
// graph owns them all, so references may form cycles.
class NrbfObject {
public:
    enum class Kind : std::uint8_t { String, Class, Array };

    Kind kind = Kind::Class;
    // The id the object had in the file it was read from; 0 for objects built in memory.
    std::int32_t objectId = 0;

    // String: the UTF-8 text.
    std::string text;

    // Class: the shared metadata, and whether the object is a value written in place
    // (an enum value or a struct), which gets no id of its own in the writer's queue.
    std::shared_ptr<const ClassLayout> layout;
    bool valueType = false;

    // Array: the shape.
    ArrayShape shape;

    // Class: the member values in layout order. Array: the elements.
    std::vector<NrbfValue> values;

    bool isString() const { return kind == Kind::String; }
    bool isClass() const { return kind == Kind::Class; }
    bool isArray() const { return kind == Kind::Array; }

    // The class name, or "" for strings and arrays.
    const std::string& className() const;
    // The value of the named member of a class object, or nullptr.
    const NrbfValue* member(std::string_view name) const;
};

// An object graph read from or to be written to a save file. Owns its objects.
class NrbfGraph {
public:
    NrbfGraph() = default;
    NrbfGraph(const NrbfGraph&) = delete;
    NrbfGraph& operator=(const NrbfGraph&) = delete;
    NrbfGraph(NrbfGraph&&) noexcept = default;
    NrbfGraph& operator=(NrbfGraph&&) noexcept = default;
    ~NrbfGraph() = default;

    NrbfObject* root() const { return root_; }
    void setRoot(NrbfObject* object) { root_ = object; }

    NrbfObject* addString(std::string text);
    // A class object whose values start as nulls, one per member of `layout`.
    NrbfObject* addClass(std::shared_ptr<const ClassLayout> layout, bool valueType = false);
    // An array whose elements start as nulls, shape.elementCount() of them.
    NrbfObject* addArray(ArrayShape shape);

    const std::vector<std::unique_ptr<NrbfObject>>& objects() const { return objects_; }

private:
    std::vector<std::unique_ptr<NrbfObject>> objects_;
    NrbfObject* root_ = nullptr;
};

}  // namespace persistence::nrbf
