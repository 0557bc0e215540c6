#include "platform/input_script.h"
#include "platform/keys.h"

#include <gtest/gtest.h>

namespace {

TEST(InputScript, KeysBecomePressAndReleaseAndOddLinesAreIgnored) {
    const auto script =
        plat::parseInputScript("1500 key 44\nnonsense\n20 key 300\n-5 close\n99999999999 close\n"
                               "3000 close\n2000 key x\n");
    ASSERT_EQ(script.size(), 3u);
    EXPECT_EQ(script[0].atMs, 1500u);
    EXPECT_EQ(script[0].message.message, plat::WM_KEYDOWN);
    EXPECT_EQ(script[0].message.wParam, 44u);
    EXPECT_EQ((uint32_t(script[0].message.lParam) >> 16) & 0xFF, plat::scanCodeForVirtualKey(44));
    EXPECT_EQ(script[1].message.message, plat::WM_KEYUP);
    EXPECT_EQ(script[2].atMs, 3000u);
    EXPECT_EQ(script[2].message.message, plat::WM_CLOSE);
}

TEST(InputScript, AClickIsAMoveAPressAndARelease) {
    const auto script = plat::parseInputScript("100 click 770 710\n200 click 5\n300 click 9999 1\n");
    ASSERT_EQ(script.size(), 3u);
    EXPECT_EQ(script[0].message.message, plat::WM_MOUSEMOVE);
    EXPECT_EQ(script[1].message.message, plat::WM_LBUTTONDOWN);
    EXPECT_EQ(script[2].message.message, plat::WM_LBUTTONUP);
    EXPECT_EQ(script[2].message.lParam, plat::packPoint(770, 710));
}

TEST(InputScript, AMoveIsThePointerAlone) {
    const auto script = plat::parseInputScript("100 move 300 200\n200 move 7\n");
    ASSERT_EQ(script.size(), 1u);
    EXPECT_EQ(script[0].message.message, plat::WM_MOUSEMOVE);
    EXPECT_EQ(script[0].message.lParam, plat::packPoint(300, 200));
}

TEST(InputScript, ADragIsAPressMovesAndARelease) {
    const auto script = plat::parseInputScript("100 down 10 20\n150 move 30 20\n200 up 40 20\n250 up 5\n");
    ASSERT_EQ(script.size(), 5u);
    const uint32_t kinds[5] = {plat::WM_MOUSEMOVE, plat::WM_LBUTTONDOWN, plat::WM_MOUSEMOVE, plat::WM_MOUSEMOVE,
                               plat::WM_LBUTTONUP};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(script[i].message.message, kinds[i]) << i;
    EXPECT_EQ(script[1].message.lParam, plat::packPoint(10, 20));
    EXPECT_EQ(script[4].atMs, 200u);
    EXPECT_EQ(script[4].message.lParam, plat::packPoint(40, 20));
}

} // namespace
