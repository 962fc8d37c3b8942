#include "platform/PostDelegateTable.h"

#include "app/NativePostDelegate.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "support/HeadlessFixture.h"

#include <limits>
#include <string>
#include <vector>

namespace {

// A scene object that can be told how a post went, as the game's screens are.
class PostingNode : public engine::Node, public NativePostDelegate {
public:
    void NativePostDelegatePostEnd(int result) override { results.push_back(result); }
    std::vector<int> results;
};

struct PlainDelegate : NativePostDelegate {
    void NativePostDelegatePostEnd(int) override { }
};

using PostDelegateTableTest = testing_support::HeadlessFixture;

TEST_F(PostDelegateTableTest, OnlyAHandleIssuedForALivingDelegateFindsIt)
{
    std::vector<std::string> logged;
    engine::setLogSink([&](std::string const& line) { logged.push_back(line); });
    PostDelegateTable table;
    auto* node = new PostingNode();
    int64_t const handle = table.issue(*node);
    ASSERT_NE(handle, 0);
    EXPECT_EQ(table.find(handle), node);
    EXPECT_NE(table.issue(*node), handle) << "every issue is a new handle";

    PlainDelegate plain;
    EXPECT_EQ(table.issue(plain), 0) << "a delegate whose life the table cannot follow gets none";
    for (int64_t bogus : { int64_t(0), int64_t(0x1234), int64_t(-1), std::numeric_limits<int64_t>::max() })
        EXPECT_EQ(table.find(bogus), nullptr) << bogus;

    node->release();
    EXPECT_EQ(table.find(handle), nullptr) << "a stale handle";
    // Each bad handle is said once, however often a host sends it; 0 is never said.
    EXPECT_EQ(logged.size(), 4u);
    table.find(0x1234);
    table.find(handle);
    table.find(0);
    EXPECT_EQ(logged.size(), 4u);
}

}
