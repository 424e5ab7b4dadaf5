// Hostile and broken save files: each one is refused with a message naming the record and
// the offending byte, and none crashes, hangs or allocates from a number it did not check.

#include <gtest/gtest.h>

#include "AtomicFileTestSupport.h"
#include "NrbfTestSupport.h"
#include "persistence/nrbf/NrbfDump.h"
#include "persistence/nrbf/NrbfReader.h"
#include "persistence/nrbf/NrbfWriter.h"

namespace {

using namespace nrbf_test;
using save_test::bytesOf;

// A header naming object 1, then a library 2 named "L": 24 bytes.
Bytes start() {
    return Bytes().header(1).library(2, "L");
}

// A class "C" (id 1) with one member "m" of the given binary type, ready for its extra
// type information: 05 at 24, id 25, name 29, count 31, name 35, binary type 37.
Bytes classWithOneMember(int binaryType) {
    return start().u8(5).i32(1).str("C").i32(1).str("m").u8(binaryType);
}

// Records nested `levels` deep below a top-level class whose one Object member holds the
// next level, each a ClassWithId of the top-level class's metadata.
Bytes nested(int levels) {
    Bytes b = start().u8(5).i32(1).str("N").i32(1).str("m").u8(2).i32(2);
    for (int i = 0; i < levels; ++i) b.u8(1).i32(-2 - i).i32(1);
    return b.u8(10).end();
}

struct MalformedCase {
    const char* name;
    Bytes bytes;
    const char* message;  // a part of the expected message
    std::size_t offset;   // where the offending field starts
};

std::vector<MalformedCase> malformedCases() {
    return {
        {"EmptyFile", Bytes(), "SerializationHeader record at byte 0: the data ends at byte 0", 0},
        {"StartsWithAnotherRecord", Bytes().end(),
         "a save file starts with a SerializationHeader record, not with MessageEnd", 0},
        {"VersionTwo", Bytes().u8(0).i32(1).i32(-1).i32(2).i32(0).end(),
         "format version 2.0 is not 1.0", 9},
        {"NoMessageEnd", Bytes().header(1).u8(6).i32(1).str("x"),
         "ends at byte 24 without a MessageEnd", 24},
        {"UnknownRecordType", Bytes().header(1).u8(19), "unknown record type 19 at byte 17", 17},
        {"SecondHeader", Bytes().header(1).header(1).end(),
         "SerializationHeader record at byte 17: a second SerializationHeader", 17},
        {"ReferenceAtTopLevel", Bytes().header(1).u8(9).i32(1).end(),
         "MemberReference record at byte 17: this record may only stand for a member or element "
         "value",
         17},
        {"NullAtTopLevel", Bytes().header(1).u8(10).end(), "ObjectNull record at byte 17", 17},

        // Counts and lengths out of all proportion to the data.
        {"HugePrimitiveArray", Bytes().header(1).u8(15).i32(1).i32(0x7fffffff).u8(8).end(),
         "ArraySinglePrimitive record at byte 17: the array length 2147483647 of Int32 exceeds the "
         "1 bytes",
         22},
        {"PrimitiveArrayPastTheData",
         Bytes().header(1).u8(15).i32(1).i32(3).u8(9).i32(0).i32(0).i32(0).i32(0),
         "the array length 3 of Int64 exceeds the 16 bytes that remain", 22},
        {"NegativeArrayLength", Bytes().header(1).u8(16).i32(1).i32(-1).end(),
         "ArraySingleObject record at byte 17: the array length -1 is negative", 22},
        {"HugeObjectArray",
         Bytes().header(1).u8(16).i32(1).i32(0x7fffffff).u8(14).i32(0x7fffffff).end(),
         "an array of 2147483647 elements takes the file past the limit of 1048576", 22},
        {"HugeStringArray", Bytes().header(1).u8(17).i32(1).i32(0x7fffffff).end(),
         "ArraySingleString record", 22},
        {"RectangularLengthsOverflow",
         Bytes().header(1).u8(7).i32(1).u8(2).i32(2).i32(0x10000).i32(0x10000).u8(0).u8(8).end(),
         "BinaryArray record at byte 17: the array's 65536 x 65536 elements exceed the limit", 27},
        {"RankZero", Bytes().header(1).u8(7).i32(1).u8(2).i32(0).end(),
         "rank 0 does not fit a rectangular array", 23},
        {"HugeRank", Bytes().header(1).u8(7).i32(1).u8(5).i32(0x7fffffff).end(),
         "rank 2147483647 does not fit a rectangular-offset array", 23},
        {"SingleArrayOfRankTwo", Bytes().header(1).u8(7).i32(1).u8(0).i32(2).end(),
         "rank 2 does not fit a single array", 23},
        {"UnknownArrayForm", Bytes().header(1).u8(7).i32(1).u8(6).end(), "array form 6 is unknown",
         22},
        {"LowerBoundPastTheLastIndex",
         Bytes().header(1).u8(7).i32(1).u8(3).i32(1).i32(10).i32(0x7ffffffa).u8(0).u8(8).end(),
         "lower bound 2147483642 puts the last index past 2147483647", 31},
        {"StringLengthPastTheData",
         Bytes().header(1).u8(6).i32(1).raw({0xff, 0xff, 0xff, 0xff, 0x07}).end(),
         "BinaryObjectString record at byte 17: the string length 2147483647 exceeds the 1 bytes",
         22},
        {"StringLengthPastInt32",
         Bytes().header(1).u8(6).i32(1).raw({0xff, 0xff, 0xff, 0xff, 0x0f}).end(),
         "the string length 4294967295 is larger than 2147483647", 22},
        {"LengthPrefixOfSixBytes",
         Bytes().header(1).u8(6).i32(1).raw({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}).end(),
         "the length prefix of the string is longer than 5 bytes", 22},
        {"HugeMemberCount", start().u8(5).i32(1).str("C").i32(0x7fffffff).end(),
         "ClassWithMembersAndTypes record at byte 24: the member count 2147483647 exceeds the 1 "
         "bytes",
         31},
        {"NegativeMemberCount", start().u8(3).i32(1).str("C").i32(-5).end(),
         "ClassWithMembers record at byte 24: the member count -5 is negative", 31},
        {"MetadataMembersPastTheData",
         start()
             .u8(5)
             .i32(1)
             .str("C")
             .i32(3)
             .str("a")
             .str("b")
             .str("c")
             .raw({0, 0, 0})
             .u8(8)
             .u8(8)
             .u8(8)
             .i32(2)
             .i32(0)
             .i32(0)
             .i32(0)
             .u8(1)
             .i32(3)
             .i32(1)
             .end(),
         "ClassWithId record at byte 63: class C has 3 members but only 1 bytes remain", 68},

        // Ids: undefined, duplicated, zero.
        {"UndefinedLibrary", Bytes().header(1).u8(5).i32(1).str("C").i32(0).i32(7).end(),
         "ClassWithMembersAndTypes record at byte 17: library id 7 is not defined", 28},
        {"UndefinedLibraryOfAMemberType", classWithOneMember(4).str("D").i32(9).i32(2).end(),
         "library id 9 is not defined", 40},
        {"DuplicateLibrary", start().library(2, "M").end(),
         "BinaryLibrary record at byte 24: library id 2 is defined twice", 25},
        {"DuplicateObjectId", Bytes().header(1).u8(6).i32(1).str("a").u8(6).i32(1).str("b").end(),
         "BinaryObjectString record at byte 24: object id 1 is defined twice", 25},
        {"ObjectIdZero", Bytes().header(1).u8(6).i32(0).str("a").end(),
         "object id 0 is not allowed", 18},
        {"ReferenceToUndefinedId", Bytes().header(1).u8(16).i32(1).i32(1).u8(9).i32(5).end(),
         "MemberReference record at byte 26: object id 5 is not defined", 27},
        {"RootUndefined", Bytes().header(9).u8(6).i32(1).str("a").end(),
         "SerializationHeader record at byte 0: root object id 9 is not defined", 1},
        {"ClassWithIdWithoutMetadata", Bytes().header(1).u8(1).i32(1).i32(5).end(),
         "ClassWithId record at byte 17: metadata id 5 does not name an earlier class record", 22},
        {"ClassWithIdNamingAString",
         Bytes().header(1).u8(6).i32(2).str("s").u8(1).i32(1).i32(2).end(),
         "metadata id 2 does not name an earlier class record", 29},

        // Types and values that do not exist or do not fit where they stand.
        {"UnknownBinaryType", classWithOneMember(9).i32(2).end(),
         "ClassWithMembersAndTypes record at byte 24: binary type 9 is unknown", 37},
        {"PrimitiveTypeNull", classWithOneMember(0).u8(17).i32(2).end(),
         "the primitive type 17 is not a primitive value type", 38},
        {"PrimitiveTypeFour", classWithOneMember(7).u8(4).i32(2).end(),
         "the primitive type 4 is not", 38},
        {"TypedPrimitiveOfTypeString", Bytes().header(1).u8(16).i32(1).i32(1).u8(8).u8(18).end(),
         "MemberPrimitiveTyped record at byte 26: the primitive type 18 is not", 27},
        {"NullRunPastTheArray", Bytes().header(1).u8(16).i32(1).i32(2).u8(13).u8(3).end(),
         "ObjectNullMultiple256 record at byte 26: the null count 3 exceeds the 2 elements left",
         27},
        {"NullRunOfZero", Bytes().header(1).u8(16).i32(1).i32(2).u8(14).i32(0).end(),
         "ObjectNullMultiple record at byte 26: the null count 0 is not positive", 27},
        {"NullRunAsAMember", classWithOneMember(2).i32(2).u8(13).u8(1).end(),
         "ObjectNullMultiple256 record at byte 42: a run of nulls may only stand among array "
         "elements",
         42},
        {"MessageEndAsAValue", Bytes().header(1).u8(16).i32(1).i32(1).end().end(),
         "ArraySingleObject record at byte 17: MessageEnd at byte 26 cannot stand for a value", 26},
        {"InvalidCharLeadByte", Bytes().header(1).u8(15).i32(1).i32(1).u8(3).u8(0xff).end(),
         "byte 255 does not start a UTF-8 character", 27},
        {"InvalidCharContinuation",
         Bytes().header(1).u8(15).i32(1).i32(1).u8(3).raw({0xc3, 0x41}).end(),
         "the Char value is not valid UTF-8", 27},
        // Depth 65 is the 64th nested record, after the 42 bytes of header, library and
        // top-level record and 63 nested records of 9 bytes.
        {"TooDeep", nested(64),
         "ClassWithId record at byte 609: records are nested more than 64 deep", 609},
    };
}

TEST(MalformedInput, EachIsRefusedWithASpecificMessage) {
    for (const MalformedCase& c : malformedCases()) {
        SCOPED_TRACE(c.name);
        NrbfReadResult read = NrbfReader::read(c.bytes.data);
        ASSERT_FALSE(read.has_value());
        EXPECT_NE(read.error().message.find(c.message), std::string::npos) << read.error().message;
        EXPECT_EQ(read.error().offset, c.offset) << read.error().message;
    }
}

// The offset is named once: in the message when it says it already, else after it.
TEST(MalformedInput, EachDescriptionNamesTheOffsetOnce) {
    for (const MalformedCase& c : malformedCases()) {
        SCOPED_TRACE(c.name);
        const NrbfReadResult read = NrbfReader::read(c.bytes.data);
        ASSERT_FALSE(read.has_value());
        const std::string described = read.error().describe();
        const std::string at = "at byte " + std::to_string(c.offset);
        EXPECT_NE(described.find(at), std::string::npos) << described;
        EXPECT_EQ(described.find(at + " (" + at + ")"), std::string::npos) << described;
        EXPECT_EQ(described.find(at + ": " + at), std::string::npos) << described;
    }
    struct Case {
        std::string message;
        std::size_t offset;
        std::string described;
    };
    const Case cases[] = {
        {"unknown record type 19 at byte 91", 91, "unknown record type 19 at byte 91"},
        {"the data ends at byte 91 without a MessageEnd record", 91,
         "the data ends at byte 91 without a MessageEnd record"},
        // Another offset in the message, a longer number, or a word ending in "at".
        {"X record at byte 26: the null count 0 is not positive", 27,
         "X record at byte 26: the null count 0 is not positive (at byte 27)"},
        {"X record at byte 170: bad", 17, "X record at byte 170: bad (at byte 17)"},
        {"that byte 17 is bad", 17, "that byte 17 is bad (at byte 17)"},
    };
    for (const Case& c : cases) {
        const checkers::Error error{c.message, checkers::Error::Kind::Malformed, c.offset};
        EXPECT_EQ(error.describe(), c.described);
    }
    EXPECT_EQ(
        (checkers::Error{"no offset", checkers::Error::Kind::Malformed, std::nullopt}).describe(),
        "no offset");
}

TEST(MalformedInput, NestingUpToTheLimitIsFine) {
    // The top-level record is depth 1; 63 records inside it reach depth 64.
    NrbfReadResult read = NrbfReader::read(nested(63).data);
    ASSERT_TRUE(read.has_value()) << read.error().message;
    EXPECT_FALSE(NrbfReader::read(nested(64).data).has_value());

    NrbfReader::Limits shallow;
    shallow.maxDepth = 8;
    EXPECT_TRUE(NrbfReader::read(nested(7).data, shallow).has_value());
    EXPECT_FALSE(NrbfReader::read(nested(8).data, shallow).has_value());
}

TEST(MalformedInput, ElementLimitCoversNullRunsAcrossTheFile) {
    // A root array of 2 references, then two object arrays of 600 nulls each (5 bytes of
    // nulls per array): 1202 element slots.
    Bytes b = Bytes().header(1).u8(16).i32(1).i32(2).u8(9).i32(2).u8(9).i32(3);
    b.u8(16).i32(2).i32(600).u8(14).i32(600);
    b.u8(16).i32(3).i32(600).u8(14).i32(600);
    b.end();
    NrbfReader::Limits limits;
    limits.maxElements = 1202;
    EXPECT_TRUE(NrbfReader::read(b.data, limits).has_value());
    limits.maxElements = 1201;
    NrbfReadResult read = NrbfReader::read(b.data, limits);
    ASSERT_FALSE(read.has_value());
    EXPECT_NE(read.error().message.find("limit of 1201"), std::string::npos)
        << read.error().message;
}

void expectTruncationRefused(const std::vector<std::uint8_t>& data, std::size_t n) {
    NrbfReadResult read = NrbfReader::read(std::span(data.data(), n));
    ASSERT_FALSE(read.has_value()) << "prefix of " << n << " bytes";
    ASSERT_FALSE(read.error().message.empty());
    ASSERT_LE(read.error().offset, n);
}

// Every strict prefix of a good file is refused; none crashes (the sanitizer build checks
// that nothing reads out of bounds on the way).
TEST(MalformedInput, EveryTruncationOfEveryFixtureIsRefused) {
    for (const char* name : {"snapshot-start-8x8.dat", "snapshot-midgame-10x10.dat",
                             "snapshot-with-history-6x6.dat", "stages-progress.dat"}) {
        SCOPED_TRACE(name);
        const auto data = bytesOf(fixturePath(name));
        ASSERT_FALSE(data.empty());
        for (std::size_t n = 0; n < data.size(); ++n) expectTruncationRefused(data, n);
    }
}

// The 300-entry table repeats one pair and one stage record; every record kind it holds
// appears in its first 1800 bytes. Past those, a sample of cut points and the tail.
TEST(MalformedInput, TruncationsOfTheLargeTableAreRefused) {
    const auto data = bytesOf(fixturePath("stages-first-run.dat"));
    ASSERT_GT(data.size(), 2000u);
    for (std::size_t n = 0; n < data.size(); ++n) {
        if (n < 1800 || n % 61 == 0 || n + 100 > data.size()) expectTruncationRefused(data, n);
    }
}

// Each byte of a good file changed in turn (to 0, 0xff, 0x7f, 0x80 or its low bit
// flipped, by position): whatever happens, reading answers (a graph or an error) and a
// graph read is one the writer can write and read again.
TEST(MalformedInput, CorruptedBytesNeverBreakTheReader) {
    const auto data = bytesOf(fixturePath("snapshot-with-history-6x6.dat"));
    for (std::size_t i = 0; i < data.size(); ++i) {
        const std::uint8_t replacements[] = {0x00, 0xff, 0x7f, 0x80,
                                             static_cast<std::uint8_t>(data[i] ^ 1)};
        auto corrupted = data;
        corrupted[i] = replacements[i % 5];
        NrbfReadResult read = NrbfReader::read(corrupted);
        if (!read.has_value()) {
            ASSERT_FALSE(read.error().message.empty());
            continue;
        }
        NrbfDump::saveFile(**read);
        NrbfWriteResult written = NrbfWriter::write(**read);
        ASSERT_TRUE(written.has_value()) << "byte " << i << ": " << written.error().message;
        ASSERT_TRUE(NrbfReader::read(*written).has_value()) << "byte " << i;
    }
}

// Graphs that read fine but are not what the game saves: the save-file dump refuses them
// instead of following their references forever.
TEST(MalformedInput, CyclicOrMistypedSaveGraphsAreRefusedByTheDump) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* message;
    };
    const std::vector<Case> cases = {
        // A snapshot whose logic is the snapshot itself (its mode a bare Int32).
        {"SnapshotIsItsOwnLogic",
         start()
             .u8(5)
             .i32(1)
             .str("GameProgressUtils+GameSnapshot")
             .i32(6)
             .str("gameMode")
             .str("level")
             .str("gameTime")
             .str("logic")
             .str("moveRed")
             .str("moveBlack")
             .raw({2, 0, 0, 2, 0, 0})
             .raw({8, 11, 8, 8})
             .i32(2)
             .u8(8)
             .u8(8)
             .i32(0)
             .i32(0)
             .i32(0)
             .u8(9)
             .i32(1)
             .i32(0)
             .i32(0)
             .end(),
         "GameProgressUtils+GameSnapshot.boardSize is missing"},
        // A dictionary whose pairs array holds the dictionary.
        {"DictionaryContainsItself",
         Bytes()
             .header(1)
             .u8(4)
             .i32(1)
             .str("System.Collections.Generic.Dictionary`2[x]")
             .i32(3)
             .str("Version")
             .str("HashSize")
             .str("KeyValuePairs")
             .raw({0, 0, 5})
             .u8(8)
             .u8(8)
             .i32(1)
             .i32(3)
             .u8(9)
             .i32(2)
             .u8(16)
             .i32(2)
             .i32(1)
             .u8(9)
             .i32(1)
             .end(),
         "System.Collections.Generic.Dictionary`2[x].key is missing"},
        {"NeitherSnapshotNorTable", Bytes().header(1).u8(6).i32(1).str("text").end(),
         "not a class object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NrbfReadResult read = NrbfReader::read(c.bytes.data);
        ASSERT_TRUE(read.has_value()) << read.error().message;
        NrbfDumpResult dump = NrbfDump::saveFile(**read);
        ASSERT_FALSE(dump.has_value());
        EXPECT_NE(dump.error().message.find(c.message), std::string::npos) << dump.error().message;
        // The listing still shows what the file holds, from its root on.
        EXPECT_EQ(NrbfDump::listing(**read).rfind("root #1\n", 0), 0u) << NrbfDump::listing(**read);
    }
}

}  // namespace
