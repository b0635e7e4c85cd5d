// The software unit's paths by name, as the tests report them and the table makers write
// them.
#pragma once

#include "x87/soft/core/strategy.h"

namespace calc::test {

inline const char* name(soft::Path p) {
    switch (p) {
        case soft::Path::special:
            return "special";
        case soft::Path::exact:
            return "exact";
        case soft::Path::tiny:
            return "tiny";
        case soft::Path::beyond:
            return "beyond";
        case soft::Path::fast:
            return "fast";
        case soft::Path::wide:
            return "wide";
        case soft::Path::undecided:
            return "undecided";
    }
    return "?";
}

}  // namespace calc::test
