// SPDX-License-Identifier: MIT
#include "command_line.h"

#include "magick_io.h"
#include "option_utils.h"
#include "ridgecal.h"

#include <boost/program_options.hpp>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <exception>
#include <limits>
#include <optional>
#include <string>

namespace po = boost::program_options;

namespace {

// The texts of one option: its name, then what is printed when it is missing, not
// convertible, not greater than zero (or negative, for the values where 0 is
// allowed), and before its value when accepted.
struct OptionTexts {
    const char* name;
    const char* missing;
    const char* invalid;
    const char* outOfRange;
    const char* accepted;
};

enum class Lower { AboveZero, ZeroOrMore };

const OptionTexts kPpi{"ppi", "Pixels per inch (PPI) is required.", "Pixels per inch (PPI) is invalid.",
                       "Pixels per inch (PPI) must be a number greater than zero.",
                       "Pixels per inch (PPI) set to "};
const OptionTexts kStripsHeight{"strips-height", "Strips height is required.", "Strips height is invalid.",
                                "Strips height must be a number greater than zero.", "Strips height set to "};
// Negative separations and borders are refused: a separation of minus the strip
// height or less would repeat the same strip without end.
const OptionTexts kStripsSeparation{
    "strips-separation", "Separation between strips is required.", "Separation between strips is invalid.",
    "Separation between strips must not be negative.", "Separation between strips set to "};
const OptionTexts kInitialPitch{
    "initial-pitch", "Initial pitch (LPI) is required.", "Initial pitch (LPI) is invalid.",
    "Initial pitch (LPI) must be a number greater than zero.", "Initial pitch (LPI) set to "};
const OptionTexts kPitchIncrement{
    "pitch-increment", "Pitch increment (LPI) is required.", "Pitch increment (LPI) is invalid.",
    "Pitch increment (LPI) must be a number greater than zero.", "Pitch increment (LPI) set to "};
const OptionTexts kWidth{"width", "Print width is required.", "Print width is invalid.",
                         "Print width must be a number greater than zero.", "Print width set to "};
const OptionTexts kHeight{"height", "Print height is required.", "Print height is invalid.",
                          "Print height must be a number greater than zero.", "Print height set to "};
const OptionTexts kBorder{"border", "Page border is required.", "Page border is invalid.",
                          "Page border must not be negative.", "Page border set to "};

po::options_description describeOptions() {
    po::options_description options("Allowed options");
    const auto text = [] { return po::value<std::string>(); };
    options.add_options()("help", "Produce this help message.")("o", text(),
                                                                "The pitch test image output file name.")(
        "ppi", text(), "The number of Pixels per Inch (PPI) to use when generating the pitch test image.")(
        "strips-height", text(), "The strip heights e.g 0.4in, 1.016cm, 10.16mm.")(
        "strips-separation", text(), "The space between each strip e.g. 0.1in, 0.254cm, 2.54mm.")(
        "initial-pitch", text(), "The number of Lenses per Inch (LPI) associated to the first strip.")(
        "pitch-increment", text(),
        "The increment of the number of Lenses per Inch (LPI) associated to each following strip e.g 0.01.")(
        "width", text(), "The print width e.g. 13in, 33.02cm, 330.20mm, 7800px.")(
        "height", text(), "The print height e.g. 19in, 48.26cm, 482.60mm, 11400px.")(
        "border", text(), "The page border e.g. 0.5in, 1.27cm, 12.7mm.");
    return options;
}

// Long options only ("--name value" or "--name=value"), unambiguous beginnings of
// names accepted; no single-dash forms, no positional arguments.
constexpr int kCommandLineStyle =
    po::command_line_style::allow_long | po::command_line_style::long_allow_adjacent |
    po::command_line_style::long_allow_next | po::command_line_style::allow_guessing;

// Walks through the checks in their order; the first error ends the run.
class OptionChecks {
public:
    OptionChecks(const po::variables_map& values, std::ostream& out, std::ostream& err)
        : values_(values), out_(out), err_(err) {}

    /// A number through OptionUtils::parseToDouble that must be greater than zero.
    std::optional<double> positiveNumber(const OptionTexts& texts) {
        const auto text = find(texts);
        if (!text) return std::nullopt;
        double value = 0;
        try {
            value = OptionUtils::parseToDouble(*text);
        } catch (const std::exception&) {
            return fail(texts.invalid);
        }
        if (!(value > 0)) return fail(texts.outOfRange);
        accept(texts, *text);
        return value;
    }

    /// A length with a unit or a pixel count, as pixels at `ppi`.
    std::optional<std::int32_t> pixels(const OptionTexts& texts, double ppi, Lower lower) {
        const auto text = find(texts);
        if (!text) return std::nullopt;
        const auto value = toPixels(*text, ppi);
        if (!value) return fail(texts.invalid);
        if (lower == Lower::AboveZero ? *value <= 0 : *value < 0) return fail(texts.outOfRange);
        accept(texts, *text);
        return value;
    }

    /// The output file name, echoed in double quotes.
    std::optional<std::string> outputName() {
        if (!values_.count("o")) return fail("Pitch test image output not set");
        const auto name = values_["o"].as<std::string>();
        out_ << "Pitch test image output set to \"" << name << "\"\n";
        return name;
    }

    /// Prints an error line; the run ends with exit code 1.
    std::nullopt_t fail(const char* message) {
        err_ << message << '\n';
        return std::nullopt;
    }

private:
    std::optional<std::string> find(const OptionTexts& texts) {
        if (!values_.count(texts.name)) return fail(texts.missing);
        return values_[texts.name].as<std::string>();
    }

    void accept(const OptionTexts& texts, const std::string& text) {
        out_ << texts.accepted << text << ".\n";
    }

    // Pixels as given, else a length rounded to the nearest pixel at ppi. A length
    // whose pixel count leaves the 32-bit range is as unusable as a malformed one.
    static std::optional<std::int32_t> toPixels(const std::string& text, double ppi) {
        try {
            return OptionUtils::parseToPixels(text);
        } catch (const std::exception&) {
        }
        try {
            const double rounded = std::floor(OptionUtils::parseToInches(text) * ppi + 0.5);
            if (rounded >= std::numeric_limits<std::int32_t>::min() &&
                rounded <= std::numeric_limits<std::int32_t>::max())
                return static_cast<std::int32_t>(rounded);
        } catch (const std::exception&) {
        }
        return std::nullopt;
    }

    const po::variables_map& values_;
    std::ostream& out_;
    std::ostream& err_;
};

} // namespace

std::optional<PageRequest> parseRidgecalCli(int argc, const char* const argv[], std::ostream& out,
                                            std::ostream& err) {
    const auto options = describeOptions();
    po::variables_map values;
    try {
        // An empty positional description makes every stray argument an error
        // instead of being silently dropped.
        const po::positional_options_description noPositionals;
        po::store(po::command_line_parser(argc, argv)
                      .options(options)
                      .positional(noPositionals)
                      .style(kCommandLineStyle)
                      .run(),
                  values);
        po::notify(values);
    } catch (const po::error&) {
        err << "Unable to parse command line.\n";
        return std::nullopt;
    }
    if (values.count("help")) {
        out << options << '\n';
        return PageRequest{};
    }

    OptionChecks checks(values, out, err);
    const auto ppi = checks.positiveNumber(kPpi);
    if (!ppi) return std::nullopt;
    const auto outputName = checks.outputName();
    if (!outputName) return std::nullopt;
    const auto stripHeight = checks.pixels(kStripsHeight, *ppi, Lower::AboveZero);
    if (!stripHeight) return std::nullopt;
    const auto stripSeparation = checks.pixels(kStripsSeparation, *ppi, Lower::ZeroOrMore);
    if (!stripSeparation) return std::nullopt;
    const auto initialPitch = checks.positiveNumber(kInitialPitch);
    if (!initialPitch) return std::nullopt;
    const auto pitchIncrement = checks.positiveNumber(kPitchIncrement);
    if (!pitchIncrement) return std::nullopt;
    const auto width = checks.pixels(kWidth, *ppi, Lower::AboveZero);
    if (!width) return std::nullopt;
    const auto height = checks.pixels(kHeight, *ppi, Lower::AboveZero);
    if (!height) return std::nullopt;
    const auto border = checks.pixels(kBorder, *ppi, Lower::ZeroOrMore);
    if (!border) return std::nullopt;
    // 64 bits, so that a huge border cannot wrap around into a "fitting" page.
    if (std::int64_t{*height} - 2 * std::int64_t{*border} < *stripHeight) {
        checks.fail("The page height with the given border do not let enough space to print any strips.");
        return std::nullopt;
    }
    return PageRequest{*outputName,     *ppi,   *stripHeight, *stripSeparation, *initialPitch,
                       *pitchIncrement, *width, *height,      *border,          false};
}

Ridgecal pageDrawing(const PageRequest& page) {
    Ridgecal ridgecal;
    ridgecal.setPpi(page.ppi);
    ridgecal.setStripHeight(page.stripHeight);
    ridgecal.setStripSeparation(page.stripSeparation);
    ridgecal.setInitialPitch(page.initialPitch);
    ridgecal.setPitchIncrement(page.pitchIncrement);
    ridgecal.setWidth(page.width);
    ridgecal.setHeight(page.height);
    ridgecal.setBorder(page.border);
    return ridgecal;
}

int runRidgecalCli(int argc, const char* const argv[], std::ostream& out, std::ostream& err,
                   const std::filesystem::path& programDir) {
    const auto page = parseRidgecalCli(argc, argv, out, err);
    if (!page) return 1;
    if (page->help) return 0;

    initializeGraphicsMagick(argc > 0 ? argv[0] : nullptr, programDir);
    // A page the output format cannot hold is refused before any drawing.
    if (const std::string refusal = pageCapacityRefusal(page->output, page->width, page->height, page->ppi);
        !refusal.empty()) {
        err << refusal << '\n';
        return 1;
    }
    Ridgecal ridgecal = pageDrawing(*page);
    const std::time_t start = std::time(nullptr);
    try {
        const auto image = ridgecal.generate();
        writeImageReplacing(*image, page->output);
    } catch (const std::exception& exception) {
        err << "Caught exception: " << exception.what() << '\n';
        return 1;
    }
    out << "Runtime " << static_cast<long long>(std::difftime(std::time(nullptr), start)) << " seconds.\n";
    return 0;
}
