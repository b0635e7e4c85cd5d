// The test body every family's hard-case rows share. A row names its operands, the correctly
// rounded result, the flags the x87 raises with it and the path the family's own code is
// meant to take (`result`, `flags`, `path`, `what`); the family's test hands each row to
// its traced entry point, `run(row, skip_fast)`, which answers with the soft::Decided.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "x87/extended.h"
#include "x87/fp_constants.h"
#include "x87/soft/core/strategy.h"
#include "x87/soft/path_name.h"
#include "x87/unit_operations.h"

namespace calc::test {

// The row run from the initial control word with no flag standing: what it decided, and
// the flags it raised.
template <typename Row, typename Run>
soft::Decided run_row(const Row& row, const Run& run, bool skip_fast, unsigned& flags) {
    soft::state.control = x87::initial_control_word;
    soft::state.status = 0;
    soft::Decided d = run(row, skip_fast);
    flags = soft::state.status & x87::exception_flags;
    return d;
}

template <typename Row>
void expect_row_result(const Row& row, const soft::Decided& d, unsigned flags) {
    EXPECT_EQ(d.result.sign_exponent, row.result.sign_exponent) << row.what;
    EXPECT_EQ(d.result.significand, row.result.significand) << row.what;
    EXPECT_EQ(flags, row.flags) << row.what;
}

// Every row gives its result and flags on the path it names.
template <typename Rows, typename Run>
void expect_rows_decided(const Rows& rows, const Run& run) {
    for (const auto& row : rows) {
        unsigned flags = 0;
        soft::Decided d = run_row(row, run, false, flags);
        expect_row_result(row, d, flags);
        EXPECT_STREQ(name(d.path), name(row.path)) << row.what;
    }
}

// Every row the approximations decide gives the same through the wide path alone, and the
// wide path settles it.
template <typename Rows, typename Run>
void expect_wide_path_alone_agrees(const Rows& rows, const Run& run) {
    for (const auto& row : rows) {
        if (row.path != soft::Path::fast && row.path != soft::Path::wide) continue;
        unsigned flags = 0;
        soft::Decided d = run_row(row, run, true, flags);
        expect_row_result(row, d, flags);
        EXPECT_STREQ(name(d.path), "wide") << row.what;
    }
}

}  // namespace calc::test
