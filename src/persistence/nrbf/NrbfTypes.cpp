/*
 * Names, classifies and compares the type codes that the record format is built from. The
 * functions are stateless switches or range tests, so they can be called in any order. Those that
 * take a raw byte accept any value and can therefore be asked before the byte is trusted as an
 * enumerator; the others expect a typed code and fall back to a neutral answer outside the enum.
 * NrbfWriter uses the size, lower-bound and value-type answers to decide which bytes to emit, so a
 * changed answer here changes the written stream.
 */
#include "persistence/nrbf/NrbfTypes.h"

namespace persistence::nrbf {

std::string recordTypeName(std::uint8_t type) {
    // The cast is well defined for every byte because the enum has a fixed underlying type; a
    // value without an enumerator simply matches no case. Leaving out a default lets compilers
    // warn when a new enumerator is not handled.
    switch (static_cast<RecordType>(type)) {
        case RecordType::SerializationHeader:
            return "SerializationHeader";
        case RecordType::ClassWithId:
            return "ClassWithId";
        case RecordType::SystemClassWithMembers:
            return "SystemClassWithMembers";
        case RecordType::ClassWithMembers:
            return "ClassWithMembers";
        case RecordType::SystemClassWithMembersAndTypes:
            return "SystemClassWithMembersAndTypes";
        case RecordType::ClassWithMembersAndTypes:
            return "ClassWithMembersAndTypes";
        case RecordType::BinaryObjectString:
            return "BinaryObjectString";
        case RecordType::BinaryArray:
            return "BinaryArray";
        case RecordType::MemberPrimitiveTyped:
            return "MemberPrimitiveTyped";
        case RecordType::MemberReference:
            return "MemberReference";
        case RecordType::ObjectNull:
            return "ObjectNull";
        case RecordType::MessageEnd:
            return "MessageEnd";
        case RecordType::BinaryLibrary:
            return "BinaryLibrary";
        case RecordType::ObjectNullMultiple256:
            return "ObjectNullMultiple256";
        case RecordType::ObjectNullMultiple:
            return "ObjectNullMultiple";
        case RecordType::ArraySinglePrimitive:
            return "ArraySinglePrimitive";
        case RecordType::ArraySingleObject:
            return "ArraySingleObject";
        case RecordType::ArraySingleString:
            return "ArraySingleString";
    }
    // to_string promotes the byte to int, so 42 comes out as the digits "42" and not as a
    // character.
    return "record type " + std::to_string(type);
}

// The view points to a string literal, so it stays valid for the whole run; callers that join it
// to other text must first make a std::string of it.
std::string_view primitiveTypeName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
            return "Boolean";
        case PrimitiveType::Byte:
            return "Byte";
        case PrimitiveType::Char:
            return "Char";
        case PrimitiveType::Decimal:
            return "Decimal";
        case PrimitiveType::Double:
            return "Double";
        case PrimitiveType::Int16:
            return "Int16";
        case PrimitiveType::Int32:
            return "Int32";
        case PrimitiveType::Int64:
            return "Int64";
        case PrimitiveType::SByte:
            return "SByte";
        case PrimitiveType::Single:
            return "Single";
        case PrimitiveType::TimeSpan:
            return "TimeSpan";
        case PrimitiveType::DateTime:
            return "DateTime";
        case PrimitiveType::UInt16:
            return "UInt16";
        case PrimitiveType::UInt32:
            return "UInt32";
        case PrimitiveType::UInt64:
            return "UInt64";
        case PrimitiveType::Null:
            return "Null";
        case PrimitiveType::String:
            return "String";
    }
    return "unknown";
}

std::string_view binaryArrayTypeName(BinaryArrayType type) {
    switch (type) {
        case BinaryArrayType::Single:
            return "single";
        case BinaryArrayType::Jagged:
            return "jagged";
        case BinaryArrayType::Rectangular:
            return "rectangular";
        case BinaryArrayType::SingleOffset:
            return "single-offset";
        case BinaryArrayType::JaggedOffset:
            return "jagged-offset";
        case BinaryArrayType::RectangularOffset:
            return "rectangular-offset";
    }
    return "unknown";
}

// The dividing line is whether the record introduces an object with an id of its own. References,
// nulls and inline primitives only fill a value's place, while the header, library and end records
// belong to the stream itself. An unknown byte counts as no object.
bool isObjectRecord(std::uint8_t type) {
    switch (static_cast<RecordType>(type)) {
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryObjectString:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            return true;
        case RecordType::SerializationHeader:
        case RecordType::MemberPrimitiveTyped:
        case RecordType::MemberReference:
        case RecordType::ObjectNull:
        case RecordType::MessageEnd:
        case RecordType::BinaryLibrary:
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple:
            return false;
    }
    return false;
}

bool isValuePrimitiveType(std::uint8_t type) {
    // The range ends at 16 to shut out Null (17) and String (18), and 4 is the gap between Char
    // and Decimal. So 3 and 5 pass, while 0, 4 and 17 do not.
    return type >= 1 && type <= 16 && type != 4;
}

// A caller must treat 0 as "no fixed size", not as an empty value. The writer handles Char and
// Decimal before it asks, since a size of 0 would make it write no bytes at all.
int primitiveFixedSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Double:
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        // Char takes one to four bytes as UTF-8 and Decimal is stored as text, so their size
        // depends on the value. Null and String share the 0 because they have no primitive value
        // to store.
        case PrimitiveType::Char:
        case PrimitiveType::Decimal:
        case PrimitiveType::Null:
        case PrimitiveType::String:
            return 0;
    }
    return 0;
}

// The writer uses this both to refuse non-zero bounds in the plain forms and to decide whether the
// bounds go into the record, which keeps the two decisions in step.
bool hasLowerBounds(BinaryArrayType type) {
    return type == BinaryArrayType::SingleOffset || type == BinaryArrayType::JaggedOffset ||
           type == BinaryArrayType::RectangularOffset;
}

bool operator==(const MemberType& a, const MemberType& b) {
    // Once the binary types are known to agree, one switch on a's type is enough for both sides.
    if (a.binaryType != b.binaryType) return false;
    switch (a.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            // Only here does the primitive field matter. The factories fill it with Int32 for
            // other binary types, and that filler must not influence the comparison.
            return a.primitive == b.primitive;
        // A system class carries no library, so a leftover libraryName does not make two types
        // differ, while for Class the same name in two libraries means two types.
        case BinaryType::SystemClass:
            return a.className == b.className;
        case BinaryType::Class:
            return a.className == b.className && a.libraryName == b.libraryName;
        case BinaryType::String:
        case BinaryType::Object:
        case BinaryType::ObjectArray:
        case BinaryType::StringArray:
            return true;
    }
    // Reached only for a binary type outside the enum; such a type is unequal even to itself.
    return false;
}

}  // namespace persistence::nrbf
