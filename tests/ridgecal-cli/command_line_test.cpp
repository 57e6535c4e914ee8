// SPDX-License-Identifier: MIT
#include "command_line.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>

using test_support::kBlack;
using test_support::kRed;
using test_support::kWhite;

namespace {

// Options in the order the program checks them, with the text of their echo.
const std::vector<std::pair<std::string, std::string>> kEchoes{
    {"ppi", "Pixels per inch (PPI) set to "},
    {"o", ""},
    {"strips-height", "Strips height set to "},
    {"strips-separation", "Separation between strips set to "},
    {"initial-pitch", "Initial pitch (LPI) set to "},
    {"pitch-increment", "Pitch increment (LPI) set to "},
    {"width", "Print width set to "},
    {"height", "Print height set to "},
    {"border", "Page border set to "},
};

using Options = std::vector<std::pair<std::string, std::string>>;

// Each option becomes two separate argv words, "--name" then the value, in the order given, so a
// test can reorder or drop options only through the Options list.
std::vector<std::string> toArguments(const Options& options) {
    std::vector<std::string> arguments;
    for (const auto& [name, value] : options) {
        arguments.push_back("--" + name);
        arguments.push_back(value);
    }
    return arguments;
}

// The first `count` echo lines for these option values.
std::string echoes(const Options& options, std::size_t count) {
    // Looking up through operator[] yields an empty value for an option the list lacks, so an echo
    // line for a removed option would print with nothing in it; the callers only ask for echoes up
    // to the option that failed.
    std::map<std::string, std::string> values(options.begin(), options.end());
    std::string text;
    // `count` must not exceed the nine entries of kEchoes. For the valid options, 1 gives "Pixels
    // per inch (PPI) set to 100.\n", and the "o" entry is quoted without a trailing full stop.
    for (std::size_t i = 0; i < count; ++i) {
        const auto& [name, prefix] = kEchoes[i];
        text += name == "o" ? "Pitch test image output set to \"" + values[name] + "\"\n"
                            : prefix + values[name] + ".\n";
    }
    return text;
}

// The exit code and everything the program wrote to each stream during one in-process run.
struct Result {
    int exitCode;
    std::string out, err;
};

// The argv starts with the program name, as main would receive it. The pointers come from
// `arguments`, which outlives the call, and both streams go to string buffers instead of the
// terminal.
Result runInProcess(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv{"ridgecal-cli"};
    for (const auto& argument : arguments)
        argv.push_back(argument.c_str());
    std::ostringstream out, err;
    const int exitCode =
        runRidgecalCli(static_cast<int>(argv.size()), argv.data(), out, err, platform::programDir());
    return {exitCode, out.str(), err.str()};
}

// Standard output without the running time, which may differ from run to run.
std::string echoesOf(const Result& result) {
    // When no "Runtime" line exists, rfind gives npos and the whole output is kept.
    return result.out.substr(0, result.out.rfind("Runtime"));
}

// Single-quoted for the shell (the test paths hold no quotes).
std::string shellQuoted(const std::string& text) {
    // A single quote inside `text` would end the quoting early.
    std::string quoted(1, '\'');
    quoted += text;
    quoted += '\'';
    return quoted;
}

// Newlines and runs of spaces all become one space, so help lines wrapped into columns can be
// matched as single sentences.
std::string collapsedSpaces(const std::string& text) {
    return std::regex_replace(text, std::regex("\\s+"), " ");
}

// Each test gets a fresh temporary folder, so `folder.entries()` shows exactly what one run left
// behind.
class CommandLineTest : public testing::Test {
protected:
    // A 700 x 200 page at 100 ppi with strips of 20 px.
    Options validOptions() const {
        // In pixels: 700 x 200, strips 20 px high, border 10 px, separation 5 px. The order
        // matches kEchoes so echoes() lines up with what the program prints.
        return {{"ppi", "100"},
                {"o", output.string()},
                {"strips-height", "0.2in"},
                {"strips-separation", "5px"},
                {"initial-pitch", "10"},
                {"pitch-increment", "0.5"},
                {"width", "7in"},
                {"height", "2in"},
                {"border", "0.1in"}};
    }
    // The valid options with some values replaced (an empty value removes the option).
    Options validOptionsWith(const std::map<std::string, std::string>& changes) const {
        // Only names in validOptions are looked at, so a change for an unknown name is ignored,
        // and the original order is kept.
        Options options;
        for (auto [name, value] : validOptions()) {
            if (changes.count(name)) value = changes.at(name);
            if (!value.empty()) options.emplace_back(name, value);
        }
        return options;
    }

    test_support::TempFolder folder;
    std::filesystem::path output = folder.path() / "page.tif";
};

} // namespace

// `echoed` is the position of the broken option in kEchoes: every earlier option has been checked
// and echoed before the message. The page-level checks come after all nine echoes. "0.001in" at
// 100 ppi is 0.1 px and is expected to count as not greater than zero. Unitless "0.2" and "13",
// and upper-case "19IN", are refused as invalid.
TEST_F(CommandLineTest, EachCheckStopsAtItsMessageAfterTheEarlierEchoes) {
    struct Case {
        std::map<std::string, std::string> changes;
        std::size_t echoed; // echo lines printed before the error
        const char* message;
    };
    const std::vector<Case> cases{
        {{{"ppi", ""}}, 0, "Pixels per inch (PPI) is required."},
        {{{"ppi", "abc"}}, 0, "Pixels per inch (PPI) is invalid."},
        {{{"ppi", "0"}}, 0, "Pixels per inch (PPI) must be a number greater than zero."},
        {{{"ppi", "-600"}}, 0, "Pixels per inch (PPI) must be a number greater than zero."},
        {{{"o", ""}}, 1, "Pitch test image output not set"},
        {{{"strips-height", ""}}, 2, "Strips height is required."},
        {{{"strips-height", "0.2"}}, 2, "Strips height is invalid."},
        {{{"strips-height", "0px"}}, 2, "Strips height must be a number greater than zero."},
        {{{"strips-height", "0.001in"}}, 2, "Strips height must be a number greater than zero."},
        {{{"strips-separation", ""}}, 3, "Separation between strips is required."},
        {{{"strips-separation", "wide"}}, 3, "Separation between strips is invalid."},
        {{{"strips-separation", "-1px"}}, 3, "Separation between strips must not be negative."},
        {{{"initial-pitch", ""}}, 4, "Initial pitch (LPI) is required."},
        {{{"initial-pitch", "60lpi"}}, 4, "Initial pitch (LPI) is invalid."},
        {{{"initial-pitch", "0"}}, 4, "Initial pitch (LPI) must be a number greater than zero."},
        {{{"pitch-increment", ""}}, 5, "Pitch increment (LPI) is required."},
        {{{"pitch-increment", "x"}}, 5, "Pitch increment (LPI) is invalid."},
        {{{"pitch-increment", "0"}}, 5, "Pitch increment (LPI) must be a number greater than zero."},
        {{{"width", ""}}, 6, "Print width is required."},
        {{{"width", "13"}}, 6, "Print width is invalid."},
        {{{"width", "1e300in"}}, 6, "Print width is invalid."},
        {{{"width", "0in"}}, 6, "Print width must be a number greater than zero."},
        {{{"height", ""}}, 7, "Print height is required."},
        {{{"height", "19IN"}}, 7, "Print height is invalid."},
        {{{"height", "-2in"}}, 7, "Print height must be a number greater than zero."},
        {{{"border", ""}}, 8, "Page border is required."},
        {{{"border", "thin"}}, 8, "Page border is invalid."},
        {{{"border", "-1px"}}, 8, "Page border must not be negative."},
        // Page 200 px high: border beyond half the page, strip taller than what is left,
        // and a border so large that 32-bit arithmetic would wrap around.
        {{{"border", "1.01in"}},
         9,
         "The page height with the given border do not let enough space to print any strips."},
        {{{"strips-height", "181px"}},
         9,
         "The page height with the given border do not let enough space to print any strips."},
        {{{"border", "2000000000px"}},
         9,
         "The page height with the given border do not let enough space to print any strips."},
    };
    // The trace prints the full argument list, so a failing case can be found among the many.
    for (const auto& [changes, echoed, message] : cases) {
        const auto options = validOptionsWith(changes);
        SCOPED_TRACE(testing::PrintToString(toArguments(options)));
        const auto result = runInProcess(toArguments(options));
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, std::string(message) + "\n");
        EXPECT_EQ(result.out, echoes(options, echoed));
        // An empty folder means neither the page nor a temporary file was left after the refusal.
        EXPECT_TRUE(folder.entries().empty());
    }
}

// PPI is checked first, so a present output path is not even echoed when PPI is missing.
TEST_F(CommandLineTest, WithoutPpiNothingElseIsChecked) {
    const auto result = runInProcess({"--o", output.string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "Pixels per inch (PPI) is required.\n");
    EXPECT_EQ(result.out, "");
}

// Every malformed line gets the same generic message and no echo. "--strips" could begin both
// strips-height and strips-separation, and "--help=yes" gives a value to a switch that takes none.
TEST_F(CommandLineTest, MalformedCommandLinesAreRefused) {
    const auto valid = toArguments(validOptions());
    const std::vector<std::pair<const char*, std::vector<std::string>>> cases{
        {"single-dash output", {"-o", output.string(), "--ppi", "100"}},
        {"undeclared option", {"--ppi", "100", "--colour", "red"}},
        {"option twice", {"--ppi", "100", "--ppi", "200"}},
        {"stray argument", {"--ppi", "100", "extra"}},
        {"value missing", {"--ppi"}},
        {"ambiguous beginning", {"--strips", "1in"}},
        {"value for help", {"--help=yes"}},
    };
    for (const auto& [name, arguments] : cases) {
        const auto result = runInProcess(arguments);
        EXPECT_EQ(result.exitCode, 1) << name;
        EXPECT_EQ(result.err, "Unable to parse command line.\n") << name;
        EXPECT_EQ(result.out, "") << name;
    }
}

// Help exits with 0 and prints no error even with invalid values beside it, and "--hel" is
// accepted as a beginning of "--help".
TEST_F(CommandLineTest, HelpWinsOverInvalidValues) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help", "--ppi", "abc", "--border", "-5px"},
          std::vector<std::string>{"--hel"}}) {
        const auto result = runInProcess(arguments);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.err, "");
        // rfind from position 0 returns 0 only when the output begins with this text.
        EXPECT_EQ(result.out.rfind("Allowed options:\n  --help ", 0), 0u) << result.out;
        EXPECT_EQ(result.out.substr(result.out.size() - 2), "\n\n");
        // After spaces are collapsed, each expected line must appear as one run of text, whatever
        // the column wrapping.
        const auto text = collapsedSpaces(result.out);
        for (const char* help :
             {"--help Produce this help message.", "--o arg The pitch test image output file name.",
              "--ppi arg The number of Pixels per Inch (PPI) to use when generating the pitch test image.",
              "--strips-height arg The strip heights e.g 0.4in, 1.016cm, 10.16mm.",
              "--strips-separation arg The space between each strip e.g. 0.1in, 0.254cm, 2.54mm.",
              "--initial-pitch arg The number of Lenses per Inch (LPI) associated to the first strip.",
              "--pitch-increment arg The increment of the number of Lenses per Inch (LPI) associated to each "
              "following strip e.g 0.01.",
              "--width arg The print width e.g. 13in, 33.02cm, 330.20mm, 7800px.",
              "--height arg The print height e.g. 19in, 48.26cm, 482.60mm, 11400px.",
              "--border arg The page border e.g. 0.5in, 1.27cm, 12.7mm."})
            EXPECT_NE(text.find(help), std::string::npos) << help;
    }
}

// One page in four spellings. The last case mixes units: width 700px ignores the ppi, while 2in at
// 50 ppi gives 100 rows, and the resolution tag is 50.
TEST_F(CommandLineTest, WritesThePageAndEchoesEveryValue) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::uint32_t width, height;
        float resolution;
    };
    const auto full = toArguments(validOptions());
    std::vector<std::string> equalsForm;
    for (const auto& [name, value] : validOptions())
        equalsForm.push_back("--" + name + "=" + value);
    const std::vector<std::string> prefixes{
        "--pp", "100",     "--o", output.string(), "--strips-h", "0.2in", "--strips-s", "5px", "--i",
        "10",   "--pitch", "0.5", "--w",           "7in",        "--hei", "2in",        "--b", "0.1in"};
    auto pixelsAt50 = toArguments(validOptionsWith(
        {{"ppi", "50"}, {"width", "700px"}, {"border", "0px"}, {"strips-separation", "0in"}}));
    const std::vector<Case> cases{
        {"full names", full, 700, 200, 100},
        {"name=value", equalsForm, 700, 200, 100},
        {"unambiguous beginnings", prefixes, 700, 200, 100},
        {"pixels ignore ppi, zero separation and border", pixelsAt50, 700, 100, 50},
    };
    // Removing the page before each run makes the later checks see only this run's file.
    for (const auto& [name, arguments, width, height, resolution] : cases) {
        SCOPED_TRACE(name);
        std::filesystem::remove(output);
        const auto result = runInProcess(arguments);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.err, "");
        const auto lines = echoesOf(result);
        EXPECT_EQ(lines.find("Pixels per inch (PPI) set to "), 0u);
        // Nine newlines: one echo per option before the Runtime line.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 9);
        EXPECT_TRUE(std::regex_search(result.out, std::regex("\nRuntime [0-9]+ seconds\\.\n$")))
            << result.out;
        // Only the page is left behind, no temporary file beside it.
        EXPECT_EQ(folder.entries(), std::vector<std::string>{"page.tif"});
        const auto page = test_support::readTiffPage(output);
        EXPECT_EQ(page.width, width);
        EXPECT_EQ(page.height, height);
        EXPECT_FLOAT_EQ(page.xResolution, resolution);
        EXPECT_EQ(page.resolutionUnit, RESUNIT_INCH);
    }
    // The same echoes whichever way the options were spelt.
    EXPECT_EQ(echoesOf(runInProcess(full)), echoesOf(runInProcess(prefixes)));
}

// Both a folder that does not exist and an unknown extension are refused only after all nine
// echoes. The error is one line, and nothing is left in the folder.
TEST_F(CommandLineTest, UnwritableOutputIsReportedWithoutAPartialFile) {
    const auto missing = folder.path() / "missing" / "page.tif";
    for (const auto& target : {missing, folder.path() / "page.nosuchformat"}) {
        const auto options = validOptionsWith({{"o", target.string()}});
        const auto result = runInProcess(toArguments(options));
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err.rfind("Caught exception: ", 0), 0u) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
        EXPECT_EQ(result.out, echoes(options, 9));
        EXPECT_TRUE(folder.entries().empty());
    }
    // Without a temporary file nothing is written, and the message says why.
    const auto result = runInProcess(toArguments(validOptionsWith({{"o", missing.string()}})));
    // The first target is run again to check the exact wording naming the target and the system
    // error.
    EXPECT_EQ(result.err,
              "Caught exception: Unable to write file (" + missing.string() +
                  ") [cannot create a temporary file beside the target: No such file or directory]\n");
}

// Pages the output format cannot hold are refused before any drawing: 2 x 2 in at
// 100,000 ppi once asked GraphicsMagick for a pixel cache of 320 GB, and a ppi of 1e308
// once reached a conversion to an integer out of range (a TIFF without resolution).
TEST_F(CommandLineTest, PagesTheFormatCannotHoldAreRefusedBeforeDrawing) {
    // Sizes are given in pixels so that a changed ppi alters only the resolution, unless a case
    // overrides width or height in inches.
    const std::map<std::string, std::string> inPixels{{"strips-height", "20px"},
                                                      {"strips-separation", "5px"},
                                                      {"width", "700px"},
                                                      {"height", "200px"},
                                                      {"border", "10px"}};
    struct Case {
        std::string file;
        std::map<std::string, std::string> changes;
        std::string message;
    };
    // 2 x 2 in at 100,000 ppi is 200,000 px per side, 4e10 pixels. 13 x 19 in at 5000 ppi is
    // 65,000 x 95,000, about 6.2e9 pixels. Both are over 4 GB even at one byte each. 70000 is
    // above 65535, the largest 16-bit value. The unknown extension "xyz" is named upper-cased in
    // its message.
    const std::vector<Case> cases = {
        {"page.tif",
         {{"ppi", "100000"}, {"width", "2in"}, {"height", "2in"}},
         "The page is too large for TIF files: more than 4 GB of pixels."},
        {"page.tif", {{"ppi", "1e308"}}, "Pixels per inch (PPI) is too large for TIF files."},
        {"page.jpg", {{"ppi", "70000"}}, "Pixels per inch (PPI) is too large for JPG files."},
        {"page.jpg",
         {{"width", "70000px"}},
         "The page is too large for JPG files: a side has more pixels than the format allows."},
        {"page.bmp",
         {{"ppi", "5000"}, {"width", "13in"}, {"height", "19in"}},
         "The page is too large for BMP files: more than 4 GB of pixels."},
        {"page.xyz",
         {{"width", "70000px"}},
         "The page is too large for XYZ files: a side has more pixels than the format allows."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Case changes override the pixel sizes, and the output always goes into the test folder
        // with the case's extension.
        std::map<std::string, std::string> changes = inPixels;
        for (const auto& [name, value] : c.changes)
            changes[name] = value;
        changes["o"] = (folder.path() / c.file).string();
        const auto options = validOptionsWith(changes);
        const auto result = runInProcess(toArguments(options));
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, c.message + "\n");
        // All nine echoes come before these checks, which look at the whole page.
        EXPECT_EQ(result.out, echoes(options, 9));
        EXPECT_TRUE(folder.entries().empty());
    }
}

// The shipped program on the full example page: 13 x 19 inches at 600 ppi.
TEST(RidgecalCliProgram, FullPageExample) {
    // Runs the built binary through the shell with both streams sent to files, so real process
    // exit and real standard streams are checked.
    test_support::TempFolder folder;
    const auto output = folder.path() / "test.tif";
    const Options options{{"ppi", "600"},
                          {"o", output.string()},
                          {"strips-height", "0.4in"},
                          {"strips-separation", "0.1in"},
                          {"initial-pitch", "60"},
                          {"pitch-increment", "0.1"},
                          {"width", "13in"},
                          {"height", "19in"},
                          {"border", "0.5in"}};
    const auto outFile = folder.path() / "stdout.txt", errFile = folder.path() / "stderr.txt";
    std::string command = shellQuoted((platform::programDir() / "ridgecal-cli").string());
    for (const auto& argument : toArguments(options))
        command.append(" ").append(shellQuoted(argument));
    command.append(" >").append(shellQuoted(outFile.string()));
    command.append(" 2>").append(shellQuoted(errFile.string()));
    // std::system returns a wait status; WIFEXITED fails when the child was killed by a signal
    // rather than exiting.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::stringstream out, err;
    out << std::ifstream(outFile).rdbuf();
    err << std::ifstream(errFile).rdbuf();
    EXPECT_EQ(err.str(), "");
    const auto expectedEchoes = echoes(options, 9);
    EXPECT_EQ(out.str().substr(0, expectedEchoes.size()), expectedEchoes);
    // "Page border set to " (19) + "0.5in" (5) + ".\n" (2) is 26 characters, so the last echo is
    // the border line.
    EXPECT_EQ(expectedEchoes.substr(expectedEchoes.size() - 26), "Page border set to 0.5in.\n");
    EXPECT_TRUE(
        std::regex_match(out.str().substr(expectedEchoes.size()), std::regex("Runtime [0-9]+ seconds\\.\n")));

    const auto page = test_support::readTiffPage(output);
    // 13 in x 600 = 7800 and 19 in x 600 = 11400.
    ASSERT_EQ(page.width, 7800u);
    ASSERT_EQ(page.height, 11400u);
    EXPECT_FLOAT_EQ(page.xResolution, 600);
    EXPECT_FLOAT_EQ(page.yResolution, 600);
    EXPECT_EQ(page.resolutionUnit, RESUNIT_INCH);

    // The red reference line from (300, 300) to (300, 11100).
    EXPECT_EQ(page.at(300, 299), kWhite);
    // The 0.5 in border is 300 px, and the line ends 300 px above the bottom: 11400 - 300 = 11100.
    // It is sampled every 100 rows.
    for (std::int64_t y = 300; y <= 11100; y += 100)
        ASSERT_EQ(page.at(300, y), kRed) << y;
    EXPECT_EQ(page.at(300, 11100), kRed);
    EXPECT_EQ(page.at(300, 11101), kWhite);

    // First strip (60 lpi, period 10): 719 lines at 310, 320, ..., 7490, rows 300 to 541.
    std::vector<std::int64_t> firstStrip;
    // At 600 ppi a 60 lpi strip has a 10 px period: 310 to 7490 in steps of 10 is 719 columns.
    for (std::int64_t x = 310; x <= 7490; x += 10)
        firstStrip.push_back(x);
    EXPECT_EQ(page.columnsOf(301, kBlack), firstStrip);
    for (const auto x : firstStrip) {
        ASSERT_EQ(page.at(x, 299), kWhite) << x;
        ASSERT_EQ(page.at(x, 300), kBlack) << x;
        ASSERT_EQ(page.at(x, 541), kBlack) << x;
        ASSERT_EQ(page.at(x, 542), kWhite) << x;
    }
    // Second strip (60.1 lpi): 721 lines from 310 to 7498.
    const auto secondStrip = page.columnsOf(601, kBlack);
    EXPECT_EQ(secondStrip.size(), 721u);
    EXPECT_EQ(secondStrip.front(), 310);
    EXPECT_EQ(secondStrip.back(), 7498);

    // 36 strips with tops 300, 600, ..., 10800, each labelled in the middle of its box;
    // nothing drawn below the last one.
    for (std::int64_t strip = 0; strip < 36; ++strip) {
        // A strip is 0.4 in = 240 px plus 0.1 in = 60 px of separation, so tops are 300 apart. The
        // 36th top is 300 + 300 x 35 = 10800.
        const std::int64_t top = 300 + 300 * strip;
        SCOPED_TRACE("strip at row " + std::to_string(top));
        // The row just above a top has no black, so each strip starts exactly at its top.
        EXPECT_TRUE(page.columnsOf(top - 1, kBlack).empty());
        const auto lines = page.columnsOf(top, kBlack);
        EXPECT_GT(lines.size(), 700u);
        // Row top + 241 has the same columns as the top row, so every line runs the full height of
        // its strip.
        EXPECT_EQ(page.columnsOf(top + 241, kBlack), lines);
        std::int64_t left = page.width, right = -1;
        // Dark pixels (green below 128) in the middle band that are not on a line column are taken
        // as label. binary_search relies on columnsOf giving ascending columns, as the first-strip
        // comparison already requires.
        for (std::int64_t y = top; y < top + 240; ++y)
            for (std::int64_t x = 3000; x < 5400; ++x)
                if (page.at(x, y).green < 128 && !std::binary_search(lines.begin(), lines.end(), x))
                    left = std::min(left, x), right = std::max(right, x);
        ASSERT_GT(right, left) << "label missing";
        // The label's centre must lie within 20 px of 300 + 3900 = 4200.
        EXPECT_NEAR((left + right) / 2.0, 300 + 7800 / 2.0, 20);
    }
    // The last strip's lines end at 10800 + 241 = 11041, so every row from 11042 down to the
    // bottom edge must be free of black.
    for (std::int64_t y = 11042; y < 11400; ++y)
        ASSERT_TRUE(page.columnsOf(y, kBlack).empty()) << y;
}
