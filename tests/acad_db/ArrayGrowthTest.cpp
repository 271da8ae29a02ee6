// The host's array grows geometrically whatever its grow length, and keeps
// its elements in order through every growth.
#include <gtest/gtest.h>

#include <arx.h>

#include <set>

TEST(AcArrayGrowth, AppendsKeepOrderAndReallocateOnlyLogarithmicallyOften) {
    for (int grow : {1, 8, 1000}) {
        SCOPED_TRACE("grow length " + std::to_string(grow));
        AcGeDoubleArray a(0, grow);
        std::set<int> capacities;
        const int n = 100000;
        for (int i = 0; i < n; ++i) {
            a.append(i * 0.5);
            capacities.insert(a.physicalLength());
            ASSERT_GE(a.physicalLength(), a.length());
        }
        ASSERT_EQ(a.length(), n);
        for (int i = 0; i < n; i += 997) EXPECT_EQ(a[i], i * 0.5);
        EXPECT_EQ(a.last(), (n - 1) * 0.5);
        // A fixed step of one would reallocate for every element.
        EXPECT_LT(capacities.size(), 40u);
        EXPECT_EQ(a.growLength(), grow);
    }
}
