#include <gtest/gtest.h>

#include "shell/DefaultInstance.h"

using namespace MessageEvent;

namespace {

// Counts how often it is made and initialised.
class Counted : public DefaultInstance<Counted> {
public:
    Counted() { ++made; }
    void Init() override { ++inits; }
    static inline int made = 0;
    static inline int inits = 0;
};

TEST(DefaultInstanceTest, DefaultCreatesOnceAndInitsOnce) {
    Counted& first = Counted::Default();
    const int madeAfterFirst = Counted::made;
    const int initsAfterFirst = Counted::inits;
    Counted& second = Counted::Default();

    EXPECT_EQ(&first, &second);
    EXPECT_TRUE(first.HasInit());
    EXPECT_EQ(Counted::made, madeAfterFirst);
    EXPECT_EQ(Counted::inits, initsAfterFirst);
    EXPECT_EQ(initsAfterFirst, 1);

    // Forgetting the instance makes the next Default build and initialise a new one.
    first.DestroyInstance();
    Counted& third = Counted::Default();
    EXPECT_EQ(Counted::made, madeAfterFirst + 1);
    EXPECT_EQ(Counted::inits, 2);
    EXPECT_TRUE(third.HasInit());

    // Init runs again whenever HasInit reads false.
    third.HasInit(false);
    Counted::Default();
    EXPECT_EQ(Counted::inits, 3);
}

}  // namespace
