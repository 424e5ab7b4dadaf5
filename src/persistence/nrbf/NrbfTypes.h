#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace persistence::nrbf {

// The record kinds of a save file, by the byte that starts each record.
enum class RecordType : std::uint8_t {
    SerializationHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

// How a member (or an array's elements) is typed in a class record.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// The primitive value types. 4 is unused; Null and String only name types, they never
// describe a stored primitive value.
enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// The shape of a BinaryArray record; the offset forms also carry lower bounds.
enum class BinaryArrayType : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// Record name for messages, e.g. "ClassWithId"; "record type 42" for unknown bytes.
std::string recordTypeName(std::uint8_t type);
std::string_view primitiveTypeName(PrimitiveType type);
std::string_view binaryArrayTypeName(BinaryArrayType type);

// True for the records that define an object: class, string and array records.
bool isObjectRecord(std::uint8_t type);
// True for the primitive types a value can have (everything but 4, Null and String).
bool isValuePrimitiveType(std::uint8_t type);
// Bytes a value of the type takes, or 0 for the variable-size ones (Char, Decimal).
int primitiveFixedSize(PrimitiveType type);
// True for the offset forms, which store a lower bound per dimension.
bool hasLowerBounds(BinaryArrayType type);

// The type of a class member or of an array's elements, with the extra information the
// binary type needs: the primitive type (Primitive, PrimitiveArray), the class name
// (SystemClass, Class) and the library name (Class).
struct MemberType {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;
    std::string className;
    std::string libraryName;

    static MemberType ofPrimitive(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
    static MemberType ofString() { return {BinaryType::String, PrimitiveType::Int32, {}, {}}; }
    static MemberType ofObject() { return {BinaryType::Object, PrimitiveType::Int32, {}, {}}; }
    static MemberType ofSystemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), {}};
    }
    static MemberType ofClass(std::string name, std::string library) {
        return {BinaryType::Class, PrimitiveType::Int32, std::move(name), std::move(library)};
    }
    static MemberType ofObjectArray() {
        return {BinaryType::ObjectArray, PrimitiveType::Int32, {}, {}};
    }
    static MemberType ofStringArray() {
        return {BinaryType::StringArray, PrimitiveType::Int32, {}, {}};
    }
    static MemberType ofPrimitiveArray(PrimitiveType p) {
        return {BinaryType::PrimitiveArray, p, {}, {}};
    }

    // Equal when the parts the binary type uses are equal.
    friend bool operator==(const MemberType& a, const MemberType& b);
};

}  // namespace persistence::nrbf
