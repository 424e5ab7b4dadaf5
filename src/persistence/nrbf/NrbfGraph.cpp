/*
 * Creates the objects of a graph and answers lookups on them. Each add function stores a
 * separately allocated object and returns a plain pointer, which stays valid while the vector of
 * owners grows.
 */
#include "persistence/nrbf/NrbfGraph.h"

#include <cstdint>

namespace persistence::nrbf {

std::size_t ArrayShape::elementCount() const {
    std::size_t count = 1;
    for (std::int32_t length : lengths) {
        const std::size_t n = length > 0 ? static_cast<std::size_t>(length) : 0;
        // Dividing detects the overflow before the multiplication can wrap.
        if (n != 0 && count > SIZE_MAX / n) return SIZE_MAX;
        count *= n;
    }
    return count;
}

const std::string& NrbfObject::className() const {
    static const std::string empty;
    return kind == Kind::Class && layout ? layout->name : empty;
}

const NrbfValue* NrbfObject::member(std::string_view name) const {
    if (kind != Kind::Class || !layout) return nullptr;
    // Names and values run in parallel, so index i serves both; the second bound covers an object
    // with fewer values than names. The first match wins.
    for (std::size_t i = 0; i < layout->memberNames.size() && i < values.size(); ++i) {
        if (layout->memberNames[i] == name) return &values[i];
    }
    return nullptr;
}

NrbfObject* NrbfGraph::addString(std::string text) {
    auto object = std::make_unique<NrbfObject>();
    object->kind = NrbfObject::Kind::String;
    object->text = std::move(text);
    objects_.push_back(std::move(object));
    return objects_.back().get();
}

NrbfObject* NrbfGraph::addClass(std::shared_ptr<const ClassLayout> layout, bool valueType) {
    auto object = std::make_unique<NrbfObject>();
    object->kind = NrbfObject::Kind::Class;
    // The size is taken before the next line moves the layout away and leaves the parameter null.
    object->values.resize(layout ? layout->memberNames.size() : 0);
    object->layout = std::move(layout);
    object->valueType = valueType;
    objects_.push_back(std::move(object));
    return objects_.back().get();
}

NrbfObject* NrbfGraph::addArray(ArrayShape shape) {
    auto object = std::make_unique<NrbfObject>();
    object->kind = NrbfObject::Kind::Array;
    object->values.resize(shape.elementCount());
    object->shape = std::move(shape);
    objects_.push_back(std::move(object));
    return objects_.back().get();
}

}  // namespace persistence::nrbf
