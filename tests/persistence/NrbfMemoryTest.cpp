// What reading a save file may cost in memory: a fixed multiple of the file's size plus a
// small allowance, however its counts are chosen. Measured by counting every allocation the
// reader makes on this thread (the total asked for, which is never less than the peak).

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "AtomicFileTestSupport.h"
#include "NrbfTestSupport.h"
#include "persistence/nrbf/NrbfReader.h"

namespace {

thread_local bool counting = false;
thread_local std::size_t counted = 0;

}  // namespace

// The suite's allocations go through here; only those made while `counting` are added up.
void* operator new(std::size_t size) {
    if (counting) counted += size;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
// The forms that do not throw must be ours too, so that every pair matches (a sanitizer's
// own nothrow new would not be freed by ours).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return ::operator new(size, std::nothrow);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

using namespace nrbf_test;
using persistence::nrbf::NrbfReader;
using persistence::nrbf::NrbfReadResult;

// Reading a file of n bytes may allocate at most this much.
constexpr std::size_t kBytesPerFileByte = 4096;
constexpr std::size_t kAllowance = std::size_t{2} << 20;

struct Measured {
    bool read = false;
    std::string message;
    std::size_t allocated = 0;
};

Measured measureRead(const std::vector<std::uint8_t>& bytes) {
    counted = 0;
    counting = true;
    NrbfReadResult result = NrbfReader::read(bytes);
    counting = false;
    Measured m;
    m.allocated = counted;
    m.read = result.has_value();
    if (!result) m.message = result.error().describe();
    return m;
}

// A root object array claiming `length` elements, all given by one run of nulls: 32 bytes.
Bytes nullRun(std::int32_t length) {
    return Bytes().header(1).u8(16).i32(1).i32(length).u8(14).i32(length).end();
}

// The same through a BinaryArray of one dimension whose elements are objects.
Bytes binaryArrayNullRun(std::int32_t length) {
    return Bytes().header(1).u8(7).i32(1).u8(0).i32(1).i32(length).u8(2).u8(14).i32(length).end();
}

// A class of `members` unnamed members, each of whose objects holds the next one in its first
// member, `levels` deep: every level makes room for all the members at once, and the file
// ends before any of them is filled.
Bytes nestedWideClass(int members, int levels) {
    Bytes b = Bytes().header(1).u8(2).i32(1).str("C").i32(members);
    for (int i = 0; i < members; ++i) b.u8(0);
    for (int i = 0; i < levels; ++i) b.u8(1).i32(-2 - i).i32(1);
    return b;
}

TEST(NrbfMemory, HostileCountsCostAtMostAMultipleOfTheFileSize) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"a million nulls in one run", nullRun(1'000'000)},
        {"the largest run of nulls", nullRun(0x7fffffff)},
        {"a million nulls in a BinaryArray", binaryArrayNullRun(1'000'000)},
        {"a wide class nested deep", nestedWideClass(20'000, 63)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Measured m = measureRead(c.bytes.data);
        EXPECT_FALSE(m.read);
        EXPECT_LE(m.allocated, kBytesPerFileByte * c.bytes.data.size() + kAllowance)
            << c.bytes.data.size() << " bytes; " << m.message;
    }
    // The 32-byte file is refused for what it claims, saying what a file of its size may hold.
    EXPECT_EQ(nullRun(1'000'000).data.size(), 32u);
    const Measured small = measureRead(nullRun(1'000'000).data);
    EXPECT_NE(small.message.find("an array of 1000000 elements would take the file past"),
              std::string::npos)
        << small.message;
    EXPECT_NE(small.message.find("a file of 32 bytes"), std::string::npos) << small.message;
}

TEST(NrbfMemory, RunsOfNullsAFileCanPayForAreRead) {
    // Within the allowance, a run of nulls is read whatever the file's size.
    const Measured m = measureRead(nullRun(16'000).data);
    EXPECT_TRUE(m.read) << m.message;
    EXPECT_LE(m.allocated, kBytesPerFileByte * 32 + kAllowance);
}

TEST(NrbfMemory, TheGamesOwnFilesStayWithinTheBound) {
    for (const char* name :
         {"snapshot-start-8x8.dat", "snapshot-midgame-10x10.dat", "snapshot-with-history-6x6.dat",
          "stages-progress.dat", "stages-first-run.dat"}) {
        SCOPED_TRACE(name);
        const auto data = save_test::bytesOf(fixturePath(name));
        ASSERT_FALSE(data.empty());
        const Measured m = measureRead(data);
        EXPECT_TRUE(m.read) << m.message;
        EXPECT_LE(m.allocated, kBytesPerFileByte * data.size() + kAllowance);
    }
}

}  // namespace
