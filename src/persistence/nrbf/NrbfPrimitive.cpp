/*
 * Packs numbers into the shared 64-bit field of a primitive and turns them back into numbers or
 * text. Signed values pass through the unsigned type of their own width, so the unused upper bits
 * stay zero, just as when a reader assembles them from bytes. Equality compares the raw bits, so
 * both ways of building a value must agree on this.
 */
#include "persistence/nrbf/NrbfPrimitive.h"

#include <bit>
#include <charconv>
#include <cstdio>

namespace persistence::nrbf {

NrbfPrimitive NrbfPrimitive::sbyte(std::int8_t v) {
    // For example, -1 is stored as 0xFF; converting it straight to 64 bits would set all the upper
    // bits too.
    return {PrimitiveType::SByte, static_cast<std::uint8_t>(v), {}};
}

NrbfPrimitive NrbfPrimitive::float64(double v) {
    return {PrimitiveType::Double, std::bit_cast<std::uint64_t>(v), {}};
}

NrbfPrimitive NrbfPrimitive::int16(std::int16_t v) {
    return {PrimitiveType::Int16, static_cast<std::uint16_t>(v), {}};
}

NrbfPrimitive NrbfPrimitive::int32(std::int32_t v) {
    return {PrimitiveType::Int32, static_cast<std::uint32_t>(v), {}};
}

NrbfPrimitive NrbfPrimitive::int64(std::int64_t v) {
    return {PrimitiveType::Int64, static_cast<std::uint64_t>(v), {}};
}

NrbfPrimitive NrbfPrimitive::float32(float v) {
    return {PrimitiveType::Single, std::bit_cast<std::uint32_t>(v), {}};
}

NrbfPrimitive NrbfPrimitive::timeSpan(std::int64_t ticks) {
    return {PrimitiveType::TimeSpan, static_cast<std::uint64_t>(ticks), {}};
}

float NrbfPrimitive::asFloat() const {
    return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
}

double NrbfPrimitive::asDouble() const {
    return std::bit_cast<double>(bits);
}

namespace {

template <typename T>
std::string shortest(T v) {
    char buf[64];
    auto result = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the end pointer it returns sets the length.
    return std::string(buf, result.ptr);
}

}  // namespace

std::string NrbfPrimitive::toString() const {
    switch (type) {
        case PrimitiveType::Boolean:
            return asBool() ? "true" : "false";
        case PrimitiveType::Byte:
        case PrimitiveType::UInt16:
        case PrimitiveType::UInt32:
        case PrimitiveType::UInt64:
        case PrimitiveType::DateTime:
            return std::to_string(bits);
        case PrimitiveType::SByte:
            // Narrowing to the signed width brings the sign back: bits 0xFF give -1 rather than
            // 255.
            return std::to_string(static_cast<std::int8_t>(bits));
        case PrimitiveType::Int16:
            return std::to_string(static_cast<std::int16_t>(bits));
        case PrimitiveType::Int32:
            return std::to_string(asInt32());
        case PrimitiveType::Int64:
        case PrimitiveType::TimeSpan:
            return std::to_string(asInt64());
        case PrimitiveType::Single:
            return shortest(asFloat());
        case PrimitiveType::Double:
            return shortest(asDouble());
        case PrimitiveType::Decimal:
            return decimalText;
        case PrimitiveType::Char: {
            char buf[16];
            // Short codes are padded to four digits, so 0x41 gives "U+0041"; 32 bits need at most
            // eight digits, which fit the buffer with the prefix and the terminator.
            std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(bits));
            return buf;
        }
        case PrimitiveType::Null:
        case PrimitiveType::String:
            break;
    }
    return "?";
}

}  // namespace persistence::nrbf
