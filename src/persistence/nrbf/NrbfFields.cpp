/*
 * Turns the loosely typed objects of a graph into typed values by checking the kind of each value
 * before reading it. The member getters go through memberValue, which refuses an owner that is not
 * a class object or lacks the member, and primitiveMember adds an exact type check. A failed check
 * leaves by the exception thrown in fail, so a getter that returns has returned a checked value.
 * The references and pointers handed out point into the graph, so they must not be used after it
 * is destroyed.
 */
#include "persistence/nrbf/NrbfFields.h"

namespace persistence::nrbf {

void NrbfFields::fail(std::string message) {
    throw Mismatch{std::move(message)};
}

std::string NrbfFields::where(const NrbfObject& owner, std::string_view member) {
    return owner.className() + "." + std::string(member);
}

namespace {

// A string or array owner is refused first with its own wording, because className() is empty for
// it and where() would give only ".member".
const NrbfValue& memberValue(const NrbfObject& owner, std::string_view member) {
    if (!owner.isClass())
        NrbfFields::fail("an object that should have " + std::string(member) +
                         " is not a class object");
    const NrbfValue* value = owner.member(member);
    if (!value) NrbfFields::fail(NrbfFields::where(owner, member) + " is missing");
    return *value;
}

const NrbfPrimitive& primitiveMember(const NrbfObject& owner, std::string_view member,
                                     PrimitiveType type) {
    const NrbfValue& value = memberValue(owner, member);
    // The kind is tested as well as the type because a null value still carries a default
    // primitive of type Int32 with zero bits, which would otherwise read as 0. Nothing is widened:
    // an Int16 member fails int32().
    if (!value.isPrimitive() || value.primitive.type != type) {
        NrbfFields::fail(NrbfFields::where(owner, member) + " is not a " +
                         std::string(primitiveTypeName(type)));
    }
    return value.primitive;
}

}  // namespace

const NrbfObject& NrbfFields::classObject(const NrbfObject& owner, std::string_view member) {
    const NrbfValue& value = memberValue(owner, member);
    if (!value.isObject() || !value.object->isClass()) {
        fail(where(owner, member) + " does not hold a class object");
    }
    return *value.object;
}

const NrbfObject& NrbfFields::array(const NrbfObject& owner, std::string_view member) {
    const NrbfValue& value = memberValue(owner, member);
    if (!value.isObject() || !value.object->isArray())
        fail(where(owner, member) + " does not hold an array");
    return *value.object;
}

const NrbfObject* NrbfFields::objectOrNull(const NrbfObject& owner, std::string_view member) {
    const NrbfValue& value = memberValue(owner, member);
    // Only a primitive is refused; for a null value the object pointer is already nullptr, which
    // is what the caller receives.
    if (value.isPrimitive()) fail(where(owner, member) + " holds a primitive value, not an object");
    return value.object;
}

std::int32_t NrbfFields::int32(const NrbfObject& owner, std::string_view member) {
    return primitiveMember(owner, member, PrimitiveType::Int32).asInt32();
}

bool NrbfFields::boolean(const NrbfObject& owner, std::string_view member) {
    return primitiveMember(owner, member, PrimitiveType::Boolean).asBool();
}

float NrbfFields::single(const NrbfObject& owner, std::string_view member) {
    return primitiveMember(owner, member, PrimitiveType::Single).asFloat();
}

std::int32_t NrbfFields::enumValue(const NrbfObject& owner, std::string_view member) {
    return enumValueOf(memberValue(owner, member), where(owner, member));
}

std::int32_t NrbfFields::enumValueOf(const NrbfValue& value, const std::string& what) {
    if (value.isPrimitive() && value.primitive.type == PrimitiveType::Int32) {
        return value.primitive.asInt32();
    }
    if (value.isObject() && value.object->isClass()) {
        const NrbfValue* inner = value.object->member("value__");
        // An inner value of another integer type, such as Int64, falls through to the failure
        // below.
        if (inner && inner->isPrimitive() && inner->primitive.type == PrimitiveType::Int32) {
            return inner->primitive.asInt32();
        }
    }
    fail(what + " is not an enum value");
}

std::vector<const NrbfObject*> NrbfFields::listItems(const NrbfObject& list,
                                                     const std::string& what) {
    if (!list.isClass()) fail(what + " is not a list object");
    const NrbfObject& items = array(list, "_items");
    const std::int32_t size = int32(list, "_size");
    if (items.shape.rank() != 1)
        fail(where(list, "_items") + " of " + what + " is not a one-dimensional array");
    // The array may be longer than the list: _size 3 with 4 elements in _items yields the first 3,
    // while _size 5 fails. The negative test must precede the cast, which would turn -1 into a
    // huge number.
    if (size < 0 || static_cast<std::size_t>(size) > items.values.size()) {
        fail(where(list, "_size") + " of " + what + " is " + std::to_string(size) +
             " but _items holds " + std::to_string(items.values.size()) + " elements");
    }
    std::vector<const NrbfObject*> result;
    result.reserve(static_cast<std::size_t>(size));
    for (std::int32_t i = 0; i < size; ++i) {
        const NrbfValue& v = items.values[static_cast<std::size_t>(i)];
        // A null among the first _size elements fails here too, so the pointers in the result are
        // never null.
        if (!v.isObject() || !v.object->isClass()) {
            fail("element " + std::to_string(i) + " of " + what + " is not a class object");
        }
        result.push_back(v.object);
    }
    return result;
}

}  // namespace persistence::nrbf
