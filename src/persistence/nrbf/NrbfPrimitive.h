#pragma once

#include <cstdint>
#include <string>

#include "persistence/nrbf/NrbfTypes.h"

namespace persistence::nrbf {

// One primitive value as stored in a save file. Fixed-size values keep their little-endian
// bits (so any value, also an odd Boolean byte, survives a read and a write unchanged);
// Char keeps its code point and Decimal its text.
struct NrbfPrimitive {
    PrimitiveType type = PrimitiveType::Int32;
    std::uint64_t bits = 0;
    std::string decimalText;

    static NrbfPrimitive boolean(bool v) { return {PrimitiveType::Boolean, v ? 1u : 0u, {}}; }
    static NrbfPrimitive byte(std::uint8_t v) { return {PrimitiveType::Byte, v, {}}; }
    static NrbfPrimitive sbyte(std::int8_t v);
    static NrbfPrimitive character(char32_t v) { return {PrimitiveType::Char, v, {}}; }
    static NrbfPrimitive decimal(std::string text) {
        return {PrimitiveType::Decimal, 0, std::move(text)};
    }
    static NrbfPrimitive float64(double v);
    static NrbfPrimitive int16(std::int16_t v);
    static NrbfPrimitive int32(std::int32_t v);
    static NrbfPrimitive int64(std::int64_t v);
    static NrbfPrimitive float32(float v);
    static NrbfPrimitive timeSpan(std::int64_t ticks);
    static NrbfPrimitive dateTime(std::uint64_t raw) { return {PrimitiveType::DateTime, raw, {}}; }
    static NrbfPrimitive uint16(std::uint16_t v) { return {PrimitiveType::UInt16, v, {}}; }
    static NrbfPrimitive uint32(std::uint32_t v) { return {PrimitiveType::UInt32, v, {}}; }
    static NrbfPrimitive uint64(std::uint64_t v) { return {PrimitiveType::UInt64, v, {}}; }

    bool asBool() const { return bits != 0; }
    std::int32_t asInt32() const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    }
    std::int64_t asInt64() const { return static_cast<std::int64_t>(bits); }
    float asFloat() const;
    double asDouble() const;

    // The value as text: "true"/"false", decimal integers, shortest round-trip floats,
    // the Decimal text, "U+XXXX" for a Char.
    std::string toString() const;

    friend bool operator==(const NrbfPrimitive&, const NrbfPrimitive&) = default;
};

}  // namespace persistence::nrbf
