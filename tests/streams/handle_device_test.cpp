// The devices of handles other than 0, 1 and 2 refuse everything.
#include <gtest/gtest.h>

#include "streams/handle_device.h"

namespace {

TEST(HandleDevice, OtherHandlesAreRefused) {
    for (int handle : {-1, 3, 1000}) {
        const calc::Device& d = calc::handle_device(handle);
        char buffer[4];
        EXPECT_EQ(d.read(d.context, buffer, sizeof buffer), -1) << handle;
        EXPECT_EQ(d.write(d.context, "x", 1), 0) << handle;
        EXPECT_FALSE(d.is_character_device(d.context)) << handle;
    }
}

}  // namespace
