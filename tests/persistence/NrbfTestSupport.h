#pragma once

// Helpers for the save-file codec tests: hand-assembled record bytes, the paths of the
// shared fixture files (read them with save_test::bytesOf and textOf), and a structural
// comparison of two object graphs.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "persistence/nrbf/NrbfGraph.h"

namespace nrbf_test {

using namespace persistence::nrbf;

// Record bytes written out by hand, field by field.
class Bytes {
public:
    Bytes& u8(int b) {
        data.push_back(static_cast<std::uint8_t>(b));
        return *this;
    }
    Bytes& i32(std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // A string with a one-byte length prefix (for texts under 128 bytes).
    Bytes& str(std::string_view s) {
        u8(static_cast<int>(s.size()));
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& raw(std::initializer_list<int> bytes) {
        for (int b : bytes) u8(b);
        return *this;
    }
    Bytes& header(std::int32_t rootId) { return u8(0).i32(rootId).i32(-1).i32(1).i32(0); }
    Bytes& library(std::int32_t id, std::string_view name) { return u8(12).i32(id).str(name); }
    Bytes& end() { return u8(11); }
    std::size_t size() const { return data.size(); }

    std::vector<std::uint8_t> data;
};

inline std::string fixturePath(const std::string& name) {
    return std::string(CHECKERS_TEST_DATA_DIR) + "/nrbf-fixtures/" + name;
}

// "" when the graphs reached from the two roots have the same shape: the same objects in
// the same places (a one-to-one match, so sharing and cycles must agree), equal layouts,
// shapes, texts and primitive values. Otherwise the first difference found.
inline std::string compareGraphs(const NrbfGraph& a, const NrbfGraph& b) {
    std::unordered_map<const NrbfObject*, const NrbfObject*> forward, backward;
    std::vector<std::pair<const NrbfObject*, const NrbfObject*>> work;
    std::string difference;
    const auto match = [&](const NrbfObject* x, const NrbfObject* y, const std::string& where) {
        auto fx = forward.find(x);
        auto by = backward.find(y);
        if (fx == forward.end() && by == backward.end()) {
            forward.emplace(x, y);
            backward.emplace(y, x);
            work.emplace_back(x, y);
            return true;
        }
        if (fx != forward.end() && fx->second == y) return true;
        difference = where + ": objects are shared differently";
        return false;
    };
    const auto sameValue = [&](const NrbfValue& x, const NrbfValue& y, const std::string& where) {
        if (x.kind != y.kind) {
            difference = where + ": value kinds differ";
            return false;
        }
        if (x.isPrimitive() && !(x.primitive == y.primitive)) {
            difference = where + ": primitive values differ";
            return false;
        }
        return !x.isObject() || match(x.object, y.object, where);
    };
    if (!a.root() || !b.root()) return a.root() == b.root() ? "" : "one graph has no root";
    match(a.root(), b.root(), "root");
    for (std::size_t next = 0; next < work.size(); ++next) {
        const NrbfObject& x = *work[next].first;
        const NrbfObject& y = *work[next].second;
        const std::string where = x.isClass() ? x.className() : (x.isArray() ? "array" : "string");
        if (x.kind != y.kind) return where + ": object kinds differ";
        if (x.isString() && x.text != y.text) return where + ": texts differ";
        if (x.isClass() && (!(*x.layout == *y.layout) || x.valueType != y.valueType)) {
            return where + ": layouts differ";
        }
        if (x.isArray() && !(x.shape == y.shape)) return where + ": array shapes differ";
        if (x.values.size() != y.values.size()) return where + ": value counts differ";
        for (std::size_t i = 0; i < x.values.size(); ++i) {
            if (!sameValue(x.values[i], y.values[i], where + " value " + std::to_string(i)))
                return difference;
        }
    }
    return "";
}

}  // namespace nrbf_test
