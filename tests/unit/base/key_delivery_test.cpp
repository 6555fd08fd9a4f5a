// When typed keys did not reach the focused window, and telling the user of
// it once per game process.
#include <gtest/gtest.h>

#include "base/key_delivery.h"

using namespace gt::keys;

namespace {

constexpr int kMedium = 0x2000, kHigh = 0x3000, kSystem = 0x4000;

struct Case {
    const char* what;
    KeyDelivery d;
    bool refused;
};

const Case kCases[] = {
    {"nothing sent", {0, 0, kMedium, kHigh, 7}, false},
    {"all taken, same rights", {6, 6, kMedium, kMedium, 7}, false},
    {"all taken, rights unknown", {6, 6, -1, -1, 7}, false},
    {"none taken", {6, 0, kMedium, kMedium, 7}, true},
    {"some taken", {6, 3, -1, -1, 7}, true},
    {"all taken by a program run as administrator", {6, 6, kMedium, kHigh, 7}, true},
    {"a system program, ours as administrator", {6, 6, kHigh, kSystem, 7}, true},
    {"ours as administrator, the game not", {6, 6, kHigh, kMedium, 7}, false},
    {"our own rights unknown", {6, 6, -1, kHigh, 7}, false},
    {"the game's rights unknown", {6, 6, kMedium, -1, 7}, false},
};

TEST(KeyDelivery, RefusedWhenFewerTakenOrTheTargetRunsHigher) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(refused(c.d), c.refused);
    }
}

TEST(KeyDelivery, TheUserIsToldOncePerTarget) {
    RefusalNotice notice;
    const KeyDelivery ok{6, 6, kMedium, kMedium, 7};
    const KeyDelivery game{6, 0, kMedium, kHigh, 7};
    const KeyDelivery otherGame{4, 0, kMedium, kHigh, 9};
    EXPECT_FALSE(notice.tell(ok));  // taken: the target is not marked as told
    EXPECT_TRUE(notice.tell(game));
    EXPECT_FALSE(notice.tell(game));
    EXPECT_FALSE(notice.tell(ok));
    EXPECT_FALSE(notice.tell(game));
    EXPECT_TRUE(notice.tell(otherGame));
    EXPECT_FALSE(notice.tell(KeyDelivery{}));
}

}  // namespace
