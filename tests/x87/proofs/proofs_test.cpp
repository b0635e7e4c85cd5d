// The software unit's error bounds against the scripts that prove them. Each family folder
// (src/x87/soft/<family>/) holds Gappa scripts (*.g) for the evaluation error of the code's
// fixed-point steps and Sollya scripts (*.sollya) for the approximation error of its series.
// A line of a script carries a marker, in a comment after the figure it states:
//
//     ... -> d - D in [-6b-128, 6b-128]     #> proves table_step_bound = 6b-128
//     ... /\ s0 - P in [-27b-131, 27b-131]  #> assumes atan.quotient_error = 27b-131
//
// A name without a dot is a constant of the family's bounds.h, its figure the constant times
// its unit; a dotted name is a step that one script proves and another assumes. Here: every
// constant is the figure a script proves, every figure a script proves is a constant's,
// every assumption is proved, and each marked figure is the one its own line states; then
// gappa and sollya, where installed, run every script. All but the runs hold in a cross
// build too, whose tests read the source tree under the emulator.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "x87/soft/atan/bounds.h"
#include "x87/soft/exp2/bounds.h"
#include "x87/soft/log2/bounds.h"
#include "x87/soft/trig/bounds.h"

namespace {

namespace fs = std::filesystem;
using u128 = unsigned __int128;

const fs::path soft_folder{CALC_SOFT_SOURCE_DIR};

// An exact figure n x 2^e, reduced to an odd n (or zero).
struct Figure {
    u128 n;
    int e;
    bool operator<(const Figure& o) const { return n != o.n ? n < o.n : e < o.e; }
    bool operator==(const Figure& o) const { return n == o.n && e == o.e; }
};

Figure reduced(u128 n, int e) {
    if (n == 0) return {0, 0};
    while ((n & 1) == 0) n >>= 1, ++e;
    return {n, e};
}

std::string text_of(u128 n) {
    std::string s;
    do s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(n % 10))), n /= 10;
    while (n != 0);
    return s;
}

std::string text_of(const Figure& f) {
    return text_of(f.n) + "b" + std::to_string(f.e);
}

// A named constant in its unit: `value` units of 2^unit.
struct Bound {
    const char* family;
    const char* name;
    u128 value;
    int unit;
    Figure figure() const { return reduced(value, unit); }
};

// Every constant of the families' bounds.h with the unit its comment gives. A constant used
// in two units (the atan constants on the fast and the wide path) has a row for each.
const Bound bounds[] = {
    // fpatan, fast path
    {"atan", "table_step_bound", calc::soft::atan::table_step_bound, -128},
    {"atan", "arctan_d_bound", calc::soft::atan::arctan_d_bound, -127},
    {"atan", "series_bound", calc::soft::atan::series_bound, -126},  // p in [1, 2)
    {"atan", "series_angle_bound", calc::soft::atan::series_angle_bound, -126},
    {"atan", "table_bound", calc::soft::atan::table_bound, -126},
    {"atan", "constant_bound", calc::soft::atan::constant_bound, -126},
    {"atan", "reflection_bound", calc::soft::atan::reflection_bound, -126},
    // fpatan, wide path
    {"atan", "constant_bound", calc::soft::atan::constant_bound, -254},
    {"atan", "reflection_bound", calc::soft::atan::reflection_bound, -254},
    {"atan", "wide_table_step_bound", calc::soft::atan::wide_table_step_bound, -256},
    {"atan", "wide_series_bound", calc::soft::atan::wide_series_bound, -254},  // p in [1, 2)
    {"atan", "wide_series_angle_bound", calc::soft::atan::wide_series_angle_bound, -254},
    {"atan", "wide_table_bound", calc::soft::atan::wide_table_bound, -254},
    // f2xm1, fast path
    {"exp2", "series_bound", calc::soft::exp2::series_bound, -127},
    {"exp2", "small_bound", calc::soft::exp2::small_bound, -126},  // r in [1, 2)
    {"exp2", "k_rounding_bound", calc::soft::exp2::k_rounding_bound, -124},
    {"exp2", "table_series_bound", calc::soft::exp2::table_series_bound, -127},
    {"exp2", "table_bound", calc::soft::exp2::table_bound, -126},
    // f2xm1, wide path
    {"exp2", "wide_bound", calc::soft::exp2::wide_bound, -254},  // r in [1, 2)
    // fyl2x and fyl2xp1, fast path
    {"log2", "series_bound", calc::soft::log2::series_bound, -127},
    {"log2", "reduced_series_bound", calc::soft::log2::reduced_series_bound, -127},
    {"log2", "near_one_bound", calc::soft::log2::near_one_bound, -126},  // m in [1, 4)
    {"log2", "reduced_bound", calc::soft::log2::reduced_bound, -108},
    {"log2", "product_bound", calc::soft::log2::product_bound, -126},
    // fyl2x and fyl2xp1, wide path
    {"log2", "wide_series_bound", calc::soft::log2::wide_series_bound, -255},
    {"log2", "wide_reduced_series_bound", calc::soft::log2::wide_reduced_series_bound, -255},
    {"log2", "wide_near_one_bound", calc::soft::log2::wide_near_one_bound, -254},
    {"log2", "wide_reduced_bound", calc::soft::log2::wide_reduced_bound, -236},
    {"log2", "wide_product_bound", calc::soft::log2::wide_product_bound, -254},
    // fsin and fcos, fast path
    {"trig", "sine_tail_bound", calc::soft::trig::sine_tail_bound, -128},
    {"trig", "cosine_tail_bound", calc::soft::trig::cosine_tail_bound, -128},
    {"trig", "small_sine_bound", calc::soft::trig::small_sine_bound, -127},  // t's binade
    {"trig", "small_sine_bound", calc::soft::trig::small_sine_bound, -128},  // one below it
    {"trig", "small_cosine_bound", calc::soft::trig::small_cosine_bound, -128},
    {"trig", "table_bound", calc::soft::trig::table_bound, -128},
    // fsin and fcos, wide path
    {"trig", "wide_series_bound", calc::soft::trig::wide_series_bound, -255},
    {"trig", "wide_bound", calc::soft::trig::wide_bound, -256},  // the cosine; the sine, two places
    {"trig", "wide_bound", calc::soft::trig::wide_bound, -255},  // the sine shifted one place
};

struct Marker {
    fs::path script;
    int line;
    bool proves;
    std::string name;
    Figure figure;
    std::string literal;  // as written: n b e
    std::string code;     // the line before the marker
};

std::vector<fs::path> scripts() {
    std::vector<fs::path> found;
    for (const auto& family : fs::directory_iterator(soft_folder)) {
        if (!family.is_directory()) continue;
        for (const auto& f : fs::directory_iterator(family.path())) {
            auto ext = f.path().extension();
            if (ext == ".g" || ext == ".sollya") found.push_back(f.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string family_of(const fs::path& script) {
    return script.parent_path().filename().string();
}

std::vector<Marker> markers_of(const fs::path& script) {
    static const std::regex marker(
        R"((#|//)> (proves|assumes) ([A-Za-z0-9_.]+) = ([0-9]+)b(-?[0-9]+)\s*$)");
    std::vector<Marker> found;
    std::ifstream in(script);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::smatch m;
        if (!std::regex_search(line, m, marker)) continue;
        u128 n = 0;
        for (char c : m[4].str()) n = n * 10 + static_cast<unsigned>(c - '0');
        found.push_back(Marker{script, number, m[2] == "proves", m[3], reduced(n, std::stoi(m[5])),
                               m[4].str() + "b" + m[5].str(),
                               line.substr(0, static_cast<std::size_t>(m.position(0)))});
    }
    return found;
}

std::vector<Marker> all_markers() {
    std::vector<Marker> all;
    for (const auto& s : scripts()) {
        auto m = markers_of(s);
        all.insert(all.end(), m.begin(), m.end());
    }
    return all;
}

bool is_constant(const std::string& name) {
    return name.find('.') == std::string::npos;
}

std::string where(const Marker& m) {
    return m.script.filename().string() + ":" + std::to_string(m.line);
}

TEST(BoundProofs, TheFamiliesHaveScripts) {
    std::set<std::string> families;
    for (const auto& s : scripts()) families.insert(family_of(s));
    for (const Bound& b : bounds) EXPECT_TRUE(families.count(b.family)) << b.family;
}

// Each row's constant, in its unit, is what a script of its family proves under its name.
TEST(BoundProofs, EveryConstantIsAProvedFigure) {
    auto markers = all_markers();
    for (const Bound& b : bounds) {
        std::vector<std::string> others;
        bool proved = false;
        for (const Marker& m : markers) {
            if (!m.proves || m.name != b.name || family_of(m.script) != b.family) continue;
            if (m.figure == b.figure()) proved = true;
            others.push_back(where(m) + " proves " + m.literal);
        }
        std::ostringstream seen;
        for (const auto& o : others) seen << "\n  " << o;
        EXPECT_TRUE(proved) << b.family << "::" << b.name << " is " << text_of(b.value)
                            << " units of 2^" << b.unit << " (" << text_of(b.figure())
                            << "); the scripts:" << (others.empty() ? " none" : seen.str());
    }
}

// And the other way round: a script's figure for a constant is that constant's, so that a
// constant changed without its proof, or a proof without its constant, shows.
TEST(BoundProofs, EveryProvedConstantIsTheCode) {
    for (const Marker& m : all_markers()) {
        if (!m.proves || !is_constant(m.name)) continue;
        bool found = false;
        for (const Bound& b : bounds)
            found = found ||
                    (b.name == m.name && b.family == family_of(m.script) && b.figure() == m.figure);
        EXPECT_TRUE(found) << where(m) << " proves " << m.name << " = " << m.literal
                           << ", which no constant of bounds.h is in its unit";
    }
}

// Every constant a family's bounds.h declares has its rows above.
TEST(BoundProofs, EveryDeclaredConstantHasARow) {
    static const std::regex declared(R"(inline constexpr [^=]*\b([a-z_0-9]+) =)");
    int headers = 0;
    for (const auto& folder : fs::directory_iterator(soft_folder)) {
        std::ifstream in(folder.path() / "bounds.h");
        if (!in) continue;
        ++headers;
        std::string family = folder.path().filename().string();
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            if (!std::regex_search(line, m, declared)) continue;
            bool listed = false;
            for (const Bound& b : bounds) listed = listed || (b.family == family && b.name == m[1]);
            EXPECT_TRUE(listed) << family << "::" << m[1] << " has no proof listed here";
        }
    }
    EXPECT_GE(headers, 4);
}

// A marker names the figure its own line states, so that the figure in the goal or the
// hypothesis cannot drift from the marker.
TEST(BoundProofs, EveryMarkedFigureIsItsLines) {
    for (const Marker& m : all_markers()) {
        std::regex literal("(^|[^0-9A-Za-z_.])" + m.literal + "($|[^0-9])");
        EXPECT_TRUE(std::regex_search(m.code, literal))
            << where(m) << ": the line does not state " << m.literal;
    }
}

// A line of code, as the scripts quote it: without its comment, its spaces collapsed.
std::string normalized_code(std::string line) {
    auto comment = line.find("//");
    if (comment != std::string::npos) line.erase(comment);
    std::string out;
    for (char c : line) {
        bool space = c == ' ' || c == '\t';
        if (space && (out.empty() || out.back() == ' ')) continue;
        out += space ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Each script quotes the lines of code whose arithmetic it follows (`#> code ...`): each is
// a line of the unit's sources as they stand, so that a step changed in the code without
// its proof shows.
TEST(BoundProofs, EveryQuotedLineIsTheCode) {
    std::set<std::string> code;
    for (const auto& f : fs::recursive_directory_iterator(soft_folder)) {
        auto ext = f.path().extension();
        if (ext != ".cpp" && ext != ".h" && ext != ".inc") continue;
        std::ifstream in(f.path());
        std::string line;
        while (std::getline(in, line)) code.insert(normalized_code(line));
    }
    static const std::regex quoted(R"((#|//)> code (.*)$)");
    int quotes = 0;
    for (const auto& script : scripts()) {
        std::ifstream in(script);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, quoted)) continue;
            ++quotes;
            EXPECT_TRUE(code.count(normalized_code(m[2])))
                << script.filename().string() << ":" << number
                << " quotes a line no source holds: " << m[2];
        }
    }
    EXPECT_GT(quotes, 0);
}

// What one script assumes of a step another proves, with the same figure.
TEST(BoundProofs, EveryAssumptionIsProved) {
    auto markers = all_markers();
    for (const Marker& a : markers) {
        if (a.proves) continue;
        bool proved = false;
        for (const Marker& p : markers)
            proved = proved || (p.proves && p.name == a.name && p.figure == a.figure);
        EXPECT_TRUE(proved) << where(a) << " assumes " << a.name << " = " << a.literal
                            << ", which no script proves";
    }
}

// Why the build runs neither tool (a cross build: its tests run under the emulator, the
// tools on the build machine), or empty.
const std::string tools_not_run = CALC_PROOF_TOOLS_NOT_RUN;

// The tool, or empty when the build did not find it.
std::string tool(const char* configured) {
    std::string path = configured;
    if (path.empty() || path.ends_with("NOTFOUND")) return "";
    return path;
}

struct ToolRun {
    int status;
    std::string output;
};

ToolRun run_tool(const std::string& command) {
    ToolRun r{-1, ""};
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (p == nullptr) return r;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) r.output.append(buffer, n);
    int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string shell_quoted(const std::string& p) {
    return "'" + p + "'";
}

// The script with the interval of each goal it marks as proved replaced by a question.
std::string goals_as_questions(const fs::path& script) {
    static const std::regex interval(R"(in \[[^\]]*\])");
    std::ifstream in(script);
    std::string line, text;
    while (std::getline(in, line)) {
        if (line.find("#> proves") != std::string::npos)
            line =
                std::regex_replace(line, interval, "in ?", std::regex_constants::format_first_only);
        text += line + "\n";
    }
    return text;
}

std::string script_file(const fs::path& script) {
    return family_of(script) + "_" + script.filename().string();
}

class ScriptProof : public testing::TestWithParam<fs::path> {};

// gappa exits 0 and says nothing when every property holds.
TEST_P(ScriptProof, Holds) {
    const fs::path& script = GetParam();
    auto markers = markers_of(script);
    EXPECT_TRUE(
        std::any_of(markers.begin(), markers.end(), [](const Marker& m) { return m.proves; }))
        << script << " proves nothing marked";
    if (!tools_not_run.empty()) GTEST_SKIP() << tools_not_run << ": " << script << " not run";
    if (script.extension() == ".g") {
        std::string gappa = tool(CALC_GAPPA);
        if (gappa.empty()) GTEST_SKIP() << "gappa not installed: " << script << " not run";
        ToolRun r = run_tool(shell_quoted(gappa) + " " + shell_quoted(script.string()));
        EXPECT_EQ(r.status, 0) << script << "\n" << r.output;
        EXPECT_EQ(r.output, "") << script;
        // Contradictory hypotheses would prove anything, silently: asked for the ranges of
        // its goals instead, gappa says so.
        fs::path ranges = fs::path(testing::TempDir()) / ("ranges_" + script_file(script));
        {
            std::ofstream out(ranges);
            out << goals_as_questions(script);
        }
        ToolRun q = run_tool(shell_quoted(gappa) + " " + shell_quoted(ranges.string()));
        EXPECT_EQ(q.status, 0) << script << "\n" << q.output;
        EXPECT_NE(q.output.find("Results:"), std::string::npos) << script << "\n" << q.output;
        EXPECT_EQ(q.output.find("anything can be proved"), std::string::npos)
            << script << ": its hypotheses contradict one another";
        fs::remove(ranges);
    } else {
        std::string sollya = tool(CALC_SOLLYA);
        if (sollya.empty()) GTEST_SKIP() << "sollya not installed: " << script << " not run";
        ToolRun r =
            run_tool(shell_quoted(sollya) + " " + shell_quoted(script.string()) + " < /dev/null");
        EXPECT_EQ(r.status, 0) << script << "\n" << r.output;
        for (const Marker& m : markers) {
            if (!m.proves) continue;
            EXPECT_NE(r.output.find("proved " + m.name + "\n"), std::string::npos)
                << script << ": " << m.name << " not proved\n"
                << r.output.substr(0, 2000);
        }
        EXPECT_EQ(r.output.find("FAILED"), std::string::npos) << r.output.substr(0, 2000);
    }
}

std::string script_name(const testing::TestParamInfo<fs::path>& info) {
    std::string name = family_of(info.param) + "_" + info.param.stem().string() + "_" +
                       info.param.extension().string().substr(1);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptProof, testing::ValuesIn(scripts()), script_name);

}  // namespace
