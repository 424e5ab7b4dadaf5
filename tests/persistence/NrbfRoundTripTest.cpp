// The writer's record kinds, byte by byte as the record grammar lays them out, and graphs
// that come back from a write and a read with the same shape.

#include <gtest/gtest.h>

#include "NrbfTestSupport.h"
#include "persistence/nrbf/NrbfBuilder.h"
#include "persistence/nrbf/NrbfDump.h"
#include "persistence/nrbf/NrbfReader.h"
#include "persistence/nrbf/NrbfWriter.h"

namespace {

using namespace nrbf_test;

// Written as type byte 0 followed by the primitive code 8 wherever a case uses it as a member's
// type, so those two bytes turn up in several expected files below.
const MemberType kInt32 = MemberType::ofPrimitive(PrimitiveType::Int32);

// Builds the class description that addClass takes. A case that wants two objects of one class
// passes the same returned pointer to both addClass calls. An empty library marks a runtime class,
// which is written with no library record and no library id.
std::shared_ptr<ClassLayout> layout(std::string name, std::string library,
                                    std::vector<std::pair<std::string, MemberType>> members,
                                    bool withTypes = true) {
    auto l = std::make_shared<ClassLayout>();
    l->name = std::move(name);
    l->libraryName = std::move(library);
    // The flag follows from the library name alone, so the two cannot disagree. It separates
    // records 2 and 4 (runtime classes) from 3 and 5 (classes of a library).
    l->system = l->libraryName.empty();
    l->hasTypes = withTypes;
    for (auto& [n, t] : members) {
        l->memberNames.push_back(n);
        // Without types the list stays empty instead of running parallel to memberNames, so the
        // types passed in by such a caller are dropped. That is why those callers can give {} for
        // them.
        if (withTypes) l->memberTypes.push_back(t);
    }
    return l;
}

// The same value takes two forms in a file: four raw bytes where the member or element type is
// Int32, and a record 8 with type code 8 in front where the slot is Object or has no type.
NrbfValue i32(std::int32_t v) {
    return NrbfValue::of(NrbfPrimitive::int32(v));
}

// Makes a one-dimensional array with lower bound 0 whose declared length is taken from the values,
// so length and element count agree by construction. Cases that need them to disagree call
// addArray directly.
NrbfObject* singleArray(NrbfGraph& g, MemberType element, std::vector<NrbfValue> values) {
    NrbfObject* a = g.addArray(ArrayShape{BinaryArrayType::Single,
                                          {static_cast<std::int32_t>(values.size())},
                                          {0},
                                          std::move(element)});
    // Replaces the elements that addArray made for the declared length. The length was read from
    // values in the statement above, before this move takes its contents away.
    a->values = std::move(values);
    return a;
}

// One graph and the complete file it must give, from header to end record. The bytes are compared
// as a whole, so a change in id order fails a case just as a change in a record's layout does.
struct WriterCase {
    const char* name;
    // Receives an empty graph and must call setRoot before it returns, since the writer refuses a
    // graph without a root.
    std::function<void(NrbfGraph&)> build;
    Bytes expected;
};

// The expected ids follow one counter: the root takes 1, the library it needs takes 2, and objects
// take the next number when they are first met. Adding a library or an object to a case therefore
// shifts the later ids in its expected bytes.
std::vector<WriterCase> writerCases() {
    std::vector<WriterCase> cases;

    // With no library the class is record 4, and no library id follows the member list. A member
    // count of 0 leaves nothing between the class and the end record.
    cases.push_back({"RuntimeClassNamesNoLibrary",
                     [](NrbfGraph& g) { g.setRoot(g.addClass(layout("Sys.Empty", "", {}))); },
                     Bytes().header(1).u8(4).i32(1).str("Sys.Empty").i32(0).end()});

    // The library gets the id after the root's; the member's value is raw bytes.
    cases.push_back({"GameClassAfterItsLibrary",
                     [](NrbfGraph& g) {
                         // addClass has already made one slot per member, so values[0] can be
                         // assigned straight away. In the expected bytes the single member gives
                         // its name, type byte 0, primitive code 8 and library id 2, and only then
                         // its value.
                         NrbfObject* o = g.addClass(layout("C", "Lib", {{"v", kInt32}}));
                         o->values[0] = i32(-2);
                         g.setRoot(o);
                     },
                     Bytes()
                         .header(1)
                         .library(2, "Lib")
                         .u8(5)
                         .i32(1)
                         .str("C")
                         .i32(1)
                         .str("v")
                         .u8(0)
                         .u8(8)
                         .i32(2)
                         .i32(-2)
                         .end()});

    // The second object of a class is queued (id 3), then refers to the first one's metadata.
    cases.push_back(
        {"LaterObjectOfAClassPointsAtTheFirst",
         [](NrbfGraph& g) {
             // Both objects take this one layout, which is what lets the second be a short record
             // 1: its own id 3, then 1 for the object that carries the names and types.
             auto l = layout("Node", "Lib", {{"next", MemberType::ofClass("Node", "Lib")}});
             NrbfObject* a = g.addClass(l);
             // The next member of this object is never set and stays null, which accounts for the
             // lone 10 before the end record.
             NrbfObject* b = g.addClass(l);
             a->values[0] = NrbfValue::of(b);
             g.setRoot(a);
         },
         Bytes()
             .header(1)
             .library(2, "Lib")
             .u8(5)
             .i32(1)
             .str("Node")
             .i32(1)
             .str("next")
             .u8(4)
             .str("Node")
             .i32(2)
             .i32(2)
             .u8(9)
             .i32(3)
             .u8(1)
             .i32(3)
             .i32(1)
             .u8(10)
             .end()});

    // Value-type members are written in place with negative ids from the shared counter.
    cases.push_back({"ValueTypesInPlaceWithNegativeIds",
                     [](NrbfGraph& g) {
                         // Root is 1 and the library 2, so the first value of this class takes 3,
                         // written as -3, with its full description. The second takes -4 and
                         // points back at -3 for its metadata, leaving only the number 8 to store.
                         auto e = layout("E", "Lib", {{"value__", kInt32}});
                         auto c = layout("C", "Lib",
                                         {{"a", MemberType::ofClass("E", "Lib")},
                                          {"b", MemberType::ofClass("E", "Lib")}});
                         NrbfObject* root = g.addClass(c);
                         for (int i = 0; i < 2; ++i) {
                             // The true argument marks the object as a value type. Without it the
                             // member would hold a reference (record 9) and the object would
                             // follow the root as a record of its own.
                             NrbfObject* v = g.addClass(e, true);
                             v->values[0] = i32(7 + i);
                             root->values[static_cast<std::size_t>(i)] = NrbfValue::of(v);
                         }
                         g.setRoot(root);
                     },
                     Bytes()
                         .header(1)
                         .library(2, "Lib")
                         .u8(5)
                         .i32(1)
                         .str("C")
                         .i32(2)
                         .str("a")
                         .str("b")
                         .u8(4)
                         .u8(4)
                         .str("E")
                         .i32(2)
                         .str("E")
                         .i32(2)
                         .i32(2)
                         .u8(5)
                         .i32(-3)
                         .str("E")
                         .i32(1)
                         .str("value__")
                         .u8(0)
                         .u8(8)
                         .i32(2)
                         .i32(7)
                         .u8(1)
                         .i32(-4)
                         .i32(-3)
                         .i32(8)
                         .end()});

    // A string is written where first met and referred to afterwards; Object-typed
    // members hold primitives as MemberPrimitiveTyped and nulls as ObjectNull.
    cases.push_back({"StringsPrimitivesAndNullsInMembers",
                     [](NrbfGraph& g) {
                         // The four type bytes 1, 1, 2, 2 stand together after all the names.
                         // String and Object need no further detail, so the values follow at once,
                         // with no library id because the class has none.
                         auto c = layout("S", "",
                                         {{"s1", MemberType::ofString()},
                                          {"s2", MemberType::ofString()},
                                          {"o", MemberType::ofObject()},
                                          {"n", MemberType::ofObject()}});
                         NrbfObject* root = g.addClass(c);
                         // No library takes a number here, so the string gets id 2, directly after
                         // the root.
                         NrbfObject* s = g.addString("hi");
                         // Both string members hold the same object, not two equal ones: the first
                         // comes out as record 6 with id 2, the second as a reference to 2. The
                         // Int16 carries its type code 7 before its two bytes, since an Object
                         // member does not say what it holds.
                         root->values = {NrbfValue::of(s), NrbfValue::of(s),
                                         NrbfValue::of(NrbfPrimitive::int16(-1)),
                                         NrbfValue::null()};
                         g.setRoot(root);
                     },
                     Bytes()
                         .header(1)
                         .u8(4)
                         .i32(1)
                         .str("S")
                         .i32(4)
                         .str("s1")
                         .str("s2")
                         .str("o")
                         .str("n")
                         .raw({1, 1, 2, 2})
                         .u8(6)
                         .i32(2)
                         .str("hi")
                         .u8(9)
                         .i32(2)
                         .u8(8)
                         .u8(7)
                         .raw({0xff, 0xff})
                         .u8(10)
                         .end()});

    // Null runs: one, a few (one-byte count) and many (Int32 count).
    cases.push_back({"NullRunsInObjectArrays",
                     [](NrbfGraph& g) {
                         // Elements start out null, and the terms of the sum are the runs: index 0
                         // is null, 1 is set, 2 to 4 are null, 5 is set and 6 to 305 are null. A
                         // run of one is record 10, the run of 3 is record 13 with a one-byte
                         // count, and 300 does not fit a byte, so it becomes record 14.
                         std::vector<NrbfValue> v(1 + 1 + 3 + 1 + 300);
                         v[1] = i32(1);
                         v[5] = i32(2);
                         g.setRoot(singleArray(g, MemberType::ofObject(), v));
                     },
                     Bytes()
                         .header(1)
                         .u8(16)
                         .i32(1)
                         .i32(306)
                         .u8(10)
                         .u8(8)
                         .u8(8)
                         .i32(1)
                         .u8(13)
                         .u8(3)
                         .u8(8)
                         .u8(8)
                         .i32(2)
                         .u8(14)
                         .i32(300)
                         .end()});

    cases.push_back(
        {"StringArray",
         [](NrbfGraph& g) {
             // The array is 1 and the string 2. The string is placed twice around a null, so the
             // elements come out as the full string, record 10 and a reference to 2.
             NrbfObject* s = g.addString("x");
             g.setRoot(singleArray(g, MemberType::ofString(),
                                   {NrbfValue::of(s), NrbfValue::null(), NrbfValue::of(s)}));
         },
         Bytes().header(1).u8(17).i32(1).i32(3).u8(6).i32(2).str("x").u8(10).u8(9).i32(2).end()});

    // Char values are UTF-8 (1 to 3 bytes here); Decimal values are length-prefixed text.
    cases.push_back({"PrimitiveArraysOfCharAndDecimal",
                     [](NrbfGraph& g) {
                         // The array length counts characters and not bytes: three characters are
                         // declared, but six bytes follow, one for U+0041, two for U+00E9 and
                         // three for U+20AC. A reader has to decode each one to find where the
                         // next begins.
                         NrbfObject* chars =
                             singleArray(g, MemberType::ofPrimitive(PrimitiveType::Char),
                                         {NrbfValue::of(NrbfPrimitive::character(U'A')),
                                          NrbfValue::of(NrbfPrimitive::character(U'\u00e9')),
                                          NrbfValue::of(NrbfPrimitive::character(U'\u20ac'))});
                         // The value is held as text, so the digits and the scale go into the file
                         // exactly as given here.
                         NrbfObject* decimals =
                             singleArray(g, MemberType::ofPrimitive(PrimitiveType::Decimal),
                                         {NrbfValue::of(NrbfPrimitive::decimal("-1.5"))});
                         // The outer array holds only references. Its elements are numbered 2 and
                         // 3 as they are met, and the two primitive arrays follow it in that same
                         // order.
                         g.setRoot(singleArray(g, MemberType::ofObject(),
                                               {NrbfValue::of(chars), NrbfValue::of(decimals)}));
                     },
                     Bytes()
                         .header(1)
                         .u8(16)
                         .i32(1)
                         .i32(2)
                         .u8(9)
                         .i32(2)
                         .u8(9)
                         .i32(3)
                         .u8(15)
                         .i32(2)
                         .i32(3)
                         .u8(3)
                         .raw({0x41, 0xc3, 0xa9, 0xe2, 0x82, 0xac})
                         .u8(15)
                         .i32(3)
                         .i32(1)
                         .u8(5)
                         .str("-1.5")
                         .end()});

    // Rectangular with lower bounds: BinaryArray form 5, lengths then bounds, last index
    // fastest.
    cases.push_back({"RectangularArrayWithLowerBounds",
                     [](NrbfGraph& g) {
                         // The lengths 2 and 1 give two elements and two dimensions. The first
                         // index runs from 1 to 2 and the second has only the value -3; the bounds
                         // are stored after both lengths, not next to the length they belong to.
                         NrbfObject* a =
                             g.addArray(ArrayShape{BinaryArrayType::RectangularOffset,
                                                   {2, 1},
                                                   {1, -3},
                                                   MemberType::ofPrimitive(PrimitiveType::Int16)});
                         // In index terms these are [1,-3] = 5 and [2,-3] = 6. The element type is
                         // primitive, so they follow as bare little-endian pairs without records.
                         a->values = {NrbfValue::of(NrbfPrimitive::int16(5)),
                                      NrbfValue::of(NrbfPrimitive::int16(6))};
                         g.setRoot(a);
                     },
                     Bytes()
                         .header(1)
                         .u8(7)
                         .i32(1)
                         .u8(5)
                         .i32(2)
                         .i32(2)
                         .i32(1)
                         .i32(1)
                         .i32(-3)
                         .u8(0)
                         .u8(7)
                         .raw({5, 0, 6, 0})
                         .end()});

    // A jagged array's elements are arrays, queued and referred to.
    cases.push_back({"JaggedArray",
                     [](NrbfGraph& g) {
                         // Taken up by reference from the outer array, so it gets id 2 and stands
                         // after it as a record 15 of one Int32.
                         NrbfObject* inner = singleArray(g, kInt32, {i32(4)});
                         // The element type is itself an array of primitives, written as type byte
                         // 7 and primitive code 8. Form 1 marks the array as jagged; it still has
                         // one dimension, of length 2.
                         NrbfObject* a = g.addArray(
                             ArrayShape{BinaryArrayType::Jagged,
                                        {2},
                                        {0},
                                        MemberType::ofPrimitiveArray(PrimitiveType::Int32)});
                         a->values = {NrbfValue::of(inner), NrbfValue::null()};
                         g.setRoot(a);
                     },
                     Bytes()
                         .header(1)
                         .u8(7)
                         .i32(1)
                         .u8(1)
                         .i32(1)
                         .i32(2)
                         .u8(7)
                         .u8(8)
                         .u8(9)
                         .i32(2)
                         .u8(10)
                         .u8(15)
                         .i32(2)
                         .i32(1)
                         .u8(8)
                         .i32(4)
                         .end()});

    // A class array's element type names its library, which comes first.
    cases.push_back({"ClassArrayNamesTheLibrary",
                     [](NrbfGraph& g) {
                         // Neither of the short records for object and string arrays has room for
                         // a class name, so even a plain one-dimensional array takes record 7 with
                         // form 0 here. The library record is needed although the only element is
                         // null, because the element type refers to its id.
                         g.setRoot(
                             singleArray(g, MemberType::ofClass("K", "Lib"), {NrbfValue::null()}));
                     },
                     Bytes()
                         .header(1)
                         .library(2, "Lib")
                         .u8(7)
                         .i32(1)
                         .u8(0)
                         .i32(1)
                         .i32(1)
                         .u8(4)
                         .str("K")
                         .i32(2)
                         .u8(10)
                         .end()});

    // Classes without member types carry every value as a record.
    cases.push_back(
        {"ClassesWithoutMemberTypes",
         [](NrbfGraph& g) {
             // This runtime class gives record 2 and the root's library class gives record 3.
             // Their members have names but no type bytes.
             NrbfObject* inner = g.addClass(layout("Sys.T", "", {{"p", {}}}, false));
             // With no declared type the value needs record 8 and its type code: 8, then 1 for
             // Boolean, then 1 for true.
             inner->values[0] = NrbfValue::of(NrbfPrimitive::boolean(true));
             NrbfObject* root = g.addClass(layout("G", "Lib", {{"q", {}}, {"r", {}}}, false));
             // Library Lib has taken id 2, so the inner object is 3. The root stores a reference
             // to it, then the Int32 as a typed record, and the inner object itself comes after
             // the root.
             root->values = {NrbfValue::of(inner), i32(3)};
             g.setRoot(root);
         },
         Bytes()
             .header(1)
             .library(2, "Lib")
             .u8(3)
             .i32(1)
             .str("G")
             .i32(2)
             .str("q")
             .str("r")
             .i32(2)
             .u8(9)
             .i32(3)
             .u8(8)
             .u8(8)
             .i32(3)
             .u8(2)
             .i32(3)
             .str("Sys.T")
             .i32(1)
             .str("p")
             .u8(8)
             .u8(1)
             .u8(1)
             .end()});

    // Lengths of 128 bytes and more take a second prefix byte.
    cases.push_back({"LongStringPrefix",
                     [](NrbfGraph& g) { g.setRoot(g.addString(std::string(200, 'z'))); },
                     [] {
                         // The prefix is spelled out by hand. It carries seven bits a byte, lowest
                         // first, with the top bit set while more follow: 200 is 72 + 1 * 128, so
                         // the first byte is 72 + 128 = 0xc8 and the second is 1.
                         Bytes b;
                         b.header(1).u8(6).i32(1).raw({0xc8, 0x01});
                         for (int i = 0; i < 200; ++i) b.u8('z');
                         return b.end();
                     }()});
    return cases;
}

// Checks each case in both directions. The byte comparison pins the layout without help from the
// reader, so a mistake shared by writer and reader cannot cancel out.
TEST(WriterRecords, EachRecordKindIsLaidOutAsTheGrammarSays) {
    for (const WriterCase& c : writerCases()) {
        SCOPED_TRACE(c.name);
        NrbfGraph g;
        c.build(g);
        NrbfWriteResult written = NrbfWriter::write(g);
        // A fatal check, because the result is dereferenced right after it. It leaves the whole
        // test, so the cases after a failing one do not run.
        ASSERT_TRUE(written.has_value()) << written.error().message;
        EXPECT_EQ(*written, c.expected.data);

        // And the reader turns those bytes back into the same graph.
        NrbfReadResult read = NrbfReader::read(*written);
        ASSERT_TRUE(read.has_value()) << read.error().message;
        // compareGraphs answers with text, empty when the graphs agree, so on failure the
        // difference itself is printed.
        EXPECT_EQ(compareGraphs(g, **read), "");
    }
}

// One graph with a value of every primitive type and every binary type of member.
TEST(RoundTrip, EveryPrimitiveAndMemberTypeComesBack) {
    NrbfGraph g;
    // The order matters: the members below are made from this list, and the value at index i goes
    // into member i. The smallest Int32 is written as a subtraction because 2147483648 does not
    // fit an int.
    const std::vector<NrbfPrimitive> primitives = {
        NrbfPrimitive::boolean(true),
        NrbfPrimitive::byte(200),
        NrbfPrimitive::character(U'\u00e9'),
        NrbfPrimitive::decimal("79228162514264337593543950335"),
        NrbfPrimitive::float64(-0.1),
        NrbfPrimitive::int16(-32768),
        NrbfPrimitive::int32(-2147483647 - 1),
        NrbfPrimitive::int64(-9000000000000000000),
        NrbfPrimitive::sbyte(-7),
        NrbfPrimitive::float32(1.0e-30f),
        NrbfPrimitive::timeSpan(-36000000000),
        NrbfPrimitive::dateTime(0x48d1'2a5b'0000'0000ull),
        NrbfPrimitive::uint16(65535),
        NrbfPrimitive::uint32(4000000000u),
        NrbfPrimitive::uint64(18000000000000000000ull)};
    std::vector<std::pair<std::string, MemberType>> members;
    for (const NrbfPrimitive& p : primitives) {
        // The member is named after its type, which tells which primitive went wrong when a
        // comparison fails.
        members.emplace_back(std::string(primitiveTypeName(p.type)),
                             MemberType::ofPrimitive(p.type));
    }
    // These eight members take the indices 15 to 22, after the fifteen primitives. The assignments
    // further down go by position, so a member added here needs its value added at the same place
    // there.
    members.emplace_back("str", MemberType::ofString());
    members.emplace_back("obj", MemberType::ofObject());
    members.emplace_back("sys", MemberType::ofSystemClass("Sys.Point"));
    members.emplace_back("other", MemberType::ofClass("B.Thing", "Library B"));
    members.emplace_back("objs", MemberType::ofObjectArray());
    members.emplace_back("strs", MemberType::ofStringArray());
    members.emplace_back("ints", MemberType::ofPrimitiveArray(PrimitiveType::Int64));
    members.emplace_back("self", MemberType::ofClass("A.Root", "Library A"));
    NrbfObject* root = g.addClass(layout("A.Root", "Library A", members));
    for (std::size_t i = 0; i < primitives.size(); ++i)
        root->values[i] = NrbfValue::of(primitives[i]);

    // A value type that is used twice, as the sys member and as an element of objs. Only one of
    // the two places can hold it in full; the other has to come back as the same object and not as
    // a copy.
    NrbfObject* point = g.addClass(layout("Sys.Point", "", {{"x", kInt32}}), true);
    point->values[0] = i32(3);
    // Its class belongs to a second library, so the file holds two library records and each class
    // must name the right one.
    NrbfObject* thing =
        g.addClass(layout("B.Thing", "Library B", {{"name", MemberType::ofString()}}));
    // The two escaped bytes are the UTF-8 form of U+00E9. Text is kept as bytes in this encoding,
    // so the length in the file is 5 and not 4.
    thing->values[0] = NrbfValue::of(g.addString("caf\xc3\xa9"));
    // One array mixes the kinds of element an Object slot can take: a reference, a null, a value
    // type and a primitive that brings its own type.
    NrbfObject* objs = singleArray(g, MemberType::ofObject(),
                                   {NrbfValue::of(thing), NrbfValue::null(), NrbfValue::of(point),
                                    NrbfValue::of(NrbfPrimitive::float64(2.5))});
    NrbfObject* strs = singleArray(g, MemberType::ofString(), {NrbfValue::of(g.addString(""))});
    // An array of length 0, which must come back as an array and not as null.
    NrbfObject* ints = singleArray(g, MemberType::ofPrimitive(PrimitiveType::Int64), {});
    // Starts at 15, the first index after the primitives, and each line below moves it on by one,
    // ending with the self member at 22.
    std::size_t i = primitives.size();
    root->values[i++] = thing->values[0];  // the same string object twice
    // The member is declared Object, so the UInt16 type has to travel with the value.
    root->values[i++] = NrbfValue::of(NrbfPrimitive::uint16(9));
    root->values[i++] = NrbfValue::of(point);
    root->values[i++] = NrbfValue::of(thing);
    root->values[i++] = NrbfValue::of(objs);
    root->values[i++] = NrbfValue::of(strs);
    root->values[i++] = NrbfValue::of(ints);
    // The root refers to itself, which works only if its id is known before its members are
    // written.
    root->values[i++] = NrbfValue::of(root);
    g.setRoot(root);

    NrbfWriteResult written = NrbfWriter::write(g);
    ASSERT_TRUE(written.has_value()) << written.error().message;
    NrbfReadResult read = NrbfReader::read(*written);
    ASSERT_TRUE(read.has_value()) << read.error().message;
    EXPECT_EQ(compareGraphs(g, **read), "");
    // Writing what was read gives the same bytes again.
    EXPECT_EQ(NrbfWriter::write(**read).value(), *written);
}

// References may run in circles; reading resolves them after the end and the writer
// refers back to objects it has already given an id, value types included.
TEST(RoundTrip, CyclesThroughReferencesAndValueTypes) {
    NrbfGraph g;
    // Both members are Object, so they accept ordinary objects and value types alike. The three
    // objects share the layout although one of them is a value type.
    auto node =
        layout("Node", "Lib", {{"next", MemberType::ofObject()}, {"tag", MemberType::ofObject()}});
    NrbfObject* a = g.addClass(node);
    NrbfObject* b = g.addClass(node);
    NrbfObject* v = g.addClass(node, true);
    // The links are a to b and v, b to a and itself, and v to itself and a. Each of the three can
    // be reached from the root, and each lies on a circle.
    a->values = {NrbfValue::of(b), NrbfValue::of(v)};
    b->values = {NrbfValue::of(a), NrbfValue::of(b)};
    // Its id must be given out before its members are written, so that the inner use becomes a
    // reference. Writing it in place again would never end.
    v->values = {NrbfValue::of(v), NrbfValue::of(a)};  // a value that contains itself
    g.setRoot(a);

    NrbfWriteResult written = NrbfWriter::write(g);
    ASSERT_TRUE(written.has_value()) << written.error().message;
    NrbfReadResult read = NrbfReader::read(*written);
    ASSERT_TRUE(read.has_value()) << read.error().message;
    EXPECT_EQ(compareGraphs(g, **read), "");

    // These are plain pointers into the graph that read holds, valid only as long as it lives.
    // Comparing addresses shows that a reference leads to the same object and not to an equal one.
    const NrbfObject* ra = (*read)->root();
    const NrbfObject* rb = ra->values[0].object;
    EXPECT_EQ(rb->values[0].object, ra);
    EXPECT_EQ(rb->values[1].object, rb);
    const NrbfObject* rv = ra->values[1].object;
    EXPECT_EQ(rv->values[0].object, rv);

    const std::string listing = NrbfDump::listing(**read);
    // The root is #1, and b is the object whose next member leads to it, so this line proves that
    // the listing prints a reference there and stops instead of following the circle.
    EXPECT_NE(listing.find("  next : Object = #1"), std::string::npos) << listing;
    // A graph of Node objects is not a save file, and saveFile reports that by returning no value.
    EXPECT_FALSE(NrbfDump::saveFile(**read).has_value());
}

// A chain of value types deeper than the in-place limit is still written (the deep ones
// as queued records) and reads back as the same chain.
TEST(RoundTrip, LongChainOfValueTypes) {
    NrbfGraph g;
    auto link = layout("Link", "Lib", {{"next", MemberType::ofObject()}});
    NrbfObject* first = g.addClass(link);
    NrbfObject* last = first;
    for (int i = 0; i < 200; ++i) {
        // All 200 links after the first are value types, so each would be nested in the one before
        // it if depth had no limit.
        NrbfObject* next = g.addClass(link, true);
        last->values[0] = NrbfValue::of(next);
        last = next;
    }
    g.setRoot(first);
    NrbfWriteResult written = NrbfWriter::write(g);
    ASSERT_TRUE(written.has_value()) << written.error().message;
    NrbfReadResult read = NrbfReader::read(*written);
    ASSERT_TRUE(read.has_value()) << read.error().message;
    std::size_t length = 0;
    // Counts the steps until a link holds no object. The last link was never given a next, so the
    // null there ends the walk, and the first object is not counted: 200 steps for 201 objects.
    for (const NrbfObject* o = (*read)->root(); o->values[0].isObject(); o = o->values[0].object)
        ++length;
    EXPECT_EQ(length, 200u);
}

// Around the in-place limit: the deepest value type written in place may hold a string,
// which then stands one record deeper still, and the file must read back.
TEST(RoundTrip, ValueTypeChainsEndingInAStringAroundTheInPlaceLimit) {
    // Made once and shared by all four graphs, each of which is built and dropped within its own
    // turn of the loop.
    auto link =
        layout("Link", "Lib", {{"next", MemberType::ofObject()}, {"tag", MemberType::ofString()}});
    // Lengths on both sides of the limit, so that the last link is tried both in place and as a
    // queued record. A chain far past the limit, like the 200 above, would not show an error of
    // one at the edge.
    for (const int length : {62, 63, 64, 65}) {
        SCOPED_TRACE(length);
        NrbfGraph g;
        NrbfObject* first = g.addClass(link);
        NrbfObject* last = first;
        for (int i = 0; i < length; ++i) {
            NrbfObject* next = g.addClass(link, true);
            last->values[0] = NrbfValue::of(next);
            last = next;
        }
        // Only the last link gets a string; the tags of the others stay null.
        last->values[1] = NrbfValue::of(g.addString("end"));
        g.setRoot(first);
        NrbfWriteResult written = NrbfWriter::write(g);
        ASSERT_TRUE(written.has_value()) << written.error().message;
        NrbfReadResult read = NrbfReader::read(*written);
        ASSERT_TRUE(read.has_value()) << read.error().message;
        const NrbfObject* o = (*read)->root();
        // Takes exactly as many steps as links were added, so it ends on the one that was given
        // the string.
        for (int i = 0; i < length; ++i) o = o->values[0].object;
        ASSERT_TRUE(o->values[1].isObject());
        EXPECT_EQ(o->values[1].object->text, "end");
    }
}

// The last character Unicode has comes back; anything above it has no UTF-8 form and is
// refused rather than written as bytes no reader takes.
TEST(RoundTrip, CharactersUpToTheLastCodePoint) {
    const MemberType charType = MemberType::ofPrimitive(PrimitiveType::Char);
    // 0x10000 is the first code that needs four bytes in UTF-8 and 0x10ffff the last one allowed.
    // 0x110000 is one too many, and 0x1fffff is the most that the 21 payload bits of a four-byte
    // form could carry, so it is the range that must be checked and not the bit count.
    for (const char32_t code :
         {char32_t{0x10000}, char32_t{0x10ffff}, char32_t{0x110000}, char32_t{0x1fffff}}) {
        SCOPED_TRACE(static_cast<unsigned>(code));
        NrbfGraph g;
        NrbfObject* a = g.addArray(ArrayShape{BinaryArrayType::Single, {1}, {0}, charType});
        a->values[0] = NrbfValue::of(NrbfPrimitive::character(code));
        g.setRoot(a);
        NrbfWriteResult written = NrbfWriter::write(g);
        if (code > 0x10ffff) {
            EXPECT_FALSE(written.has_value());
            EXPECT_NE(written.error().message.find("has no UTF-8 form"), std::string::npos)
                << written.error().message;
            // A refused graph leaves no bytes, so there is nothing to read back for this code.
            continue;
        }
        ASSERT_TRUE(written.has_value()) << written.error().message;
        NrbfReadResult read = NrbfReader::read(*written);
        ASSERT_TRUE(read.has_value()) << read.error().message;
        // The value is kept as the code point number, not as its UTF-8 bytes, so 0x10ffff must
        // come back as exactly that number.
        EXPECT_EQ((*read)->root()->values[0].primitive.bits, static_cast<std::uint64_t>(code));
    }
}

// Each graph breaks one rule that the file format has no way to express, and the writer must
// report it instead of producing a file.
TEST(WriterErrors, InconsistentGraphsAreRefused) {
    struct Case {
        const char* name;
        std::function<void(NrbfGraph&)> build;
        // Only a part of the expected error text; it is searched for within the message, so the
        // wording around it may change.
        const char* message;
    };
    const std::vector<Case> cases = {
        {"NoRoot", [](NrbfGraph&) {}, "no root"},
        {"PrimitiveMemberHoldsNull",
         [](NrbfGraph& g) {
             // The member keeps the null it started with. An Int32 member is four bare bytes with
             // no record in front, so there is no way to store a null in it.
             g.setRoot(g.addClass(layout("C", "L", {{"v", kInt32}})));
         },
         "member v of class C is typed Int32"},
        {"PrimitiveMemberHoldsAnotherType",
         [](NrbfGraph& g) {
             NrbfObject* o = g.addClass(layout("C", "L", {{"v", kInt32}}));
             // The number 1 would fit, but no conversion is made: an Int64 takes eight bytes where
             // the declared type promises four, and the records after it would be read from the
             // wrong place.
             o->values[0] = NrbfValue::of(NrbfPrimitive::int64(1));
             g.setRoot(o);
         },
         "is typed Int32"},
        {"ElementCountOffTheLengths",
         [](NrbfGraph& g) {
             NrbfObject* a =
                 g.addArray(ArrayShape{BinaryArrayType::Rectangular, {2, 2}, {0, 0}, kInt32});
             // Lengths 2 and 2 call for four elements, and this leaves three.
             a->values.pop_back();
             g.setRoot(a);
         },
         "element count"},
        {"LowerBoundsWithoutOffsetForm",
         [](NrbfGraph& g) {
             g.setRoot(
                 g.addArray(ArrayShape{BinaryArrayType::Single, {1}, {1}, MemberType::ofObject()}));
         },
         "offset form"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NrbfGraph g;
        c.build(g);
        NrbfWriteResult written = NrbfWriter::write(g);
        EXPECT_FALSE(written.has_value());
        EXPECT_NE(written.error().message.find(c.message), std::string::npos)
            << written.error().message;
    }
}

// The runtime's growth rules, which decide the list capacities and hash sizes in files.
TEST(RuntimeCollections, CapacitiesAndHashSizesAfterAdds) {
    // An empty list has no storage. The first add makes room for 4, and the room doubles when an
    // add finds it full.
    EXPECT_EQ(NrbfBuilder::listCapacityAfterAdds(0), 0);
    EXPECT_EQ(NrbfBuilder::listCapacityAfterAdds(1), 4);
    EXPECT_EQ(NrbfBuilder::listCapacityAfterAdds(4), 4);
    EXPECT_EQ(NrbfBuilder::listCapacityAfterAdds(5), 8);
    // Traced: 4 is full at the fifth add, 8 at the ninth and 16 at the seventeenth, which gives
    // 32.
    EXPECT_EQ(NrbfBuilder::listCapacityAfterAdds(17), 32);
    // 3, then the first listed prime past twice the count each time the table is full:
    // 3 -> 7 -> 17 -> 37 -> 89 -> 197 -> 431.
    EXPECT_EQ(NrbfBuilder::dictionaryHashSizeAfterAdds(0), 0);
    // The table is made at the first add, so no adds and one add give different sizes, 0 and 3.
    EXPECT_EQ(NrbfBuilder::dictionaryHashSizeAfterAdds(1), 3);
    EXPECT_EQ(NrbfBuilder::dictionaryHashSizeAfterAdds(3), 3);
    // Three entries fill the table, and the fourth add makes it grow: twice 3 is 6, and the next
    // prime in the list is 7.
    EXPECT_EQ(NrbfBuilder::dictionaryHashSizeAfterAdds(4), 7);
    EXPECT_EQ(NrbfBuilder::dictionaryHashSizeAfterAdds(5), 7);
    // The eighth add finds 7 full, and the first listed prime past 14 is 17.
    EXPECT_EQ(NrbfBuilder::dictionaryHashSizeAfterAdds(8), 17);
    // A table that is exactly full does not grow yet; it takes one more add. The 198th doubles 197
    // to 394 and moves on to 431, which is still large enough for 300.
    EXPECT_EQ(NrbfBuilder::dictionaryHashSizeAfterAdds(197), 197);
    EXPECT_EQ(NrbfBuilder::dictionaryHashSizeAfterAdds(198), 431);
    EXPECT_EQ(NrbfBuilder::dictionaryHashSizeAfterAdds(300), 431);
}

}  // namespace
