// The end-to-end tables' main for the Windows program: the rows that cannot apply to it
// (CALC_NOT_UNDER_WINE, a GoogleTest filter with their reasons in tests/windows/
// CMakeLists.txt) are taken out of whatever filter the run was given, so that they are
// neither listed nor run.
#include <gtest/gtest.h>

#include <string>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    std::string filter = GTEST_FLAG_GET(filter);
    filter += filter.find('-') == std::string::npos ? "-" : ":";
    filter += CALC_NOT_UNDER_WINE;
    GTEST_FLAG_SET(filter, filter);
    return RUN_ALL_TESTS();
}
