// SPDX-License-Identifier: MIT
// The pitch-test model: the inputs of one generation, the sizes derived from them,
// the checks made before anything is created, and the callbacks through which a
// generation talks to the person (message boxes, status, progress, message pump).
//
// Pixel sizes use round half away from zero; 2.54 cm to the inch. Rows are counted
// from the top of the written picture.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ridgecal {

/// A colour handed to a pixel store as (c1, c2, c3) = (R, G, B).
struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kGreen{0, 230, 150};
/// Colour of the edge marker columns 0 to 2 (black in grey and bilevel pictures).
inline constexpr Rgb kMarkerRed{255, 0, 0};

/// Background choice; the values are the positions of the Background list.
enum class Background : int { White = 0, Green = 1, Custom = 2 };
/// Line style; the values are the positions of the Strips list.
enum class LineStyle : int { Thin = 0, Thick = 1 };
/// Scaling of the pattern row; the values are the positions of the Scaling list.
enum class Scaling : int { Bilinear = 0, ByNeighbor = 1 };
/// Kind of the written picture.
enum class ImageKind : int { Bilevel = 0, Grey = 1, Rgb = 2 };

/// TIFF Compression tag values offered by the program.
inline constexpr std::uint32_t kCompressionNone = 1;
inline constexpr std::uint32_t kCompressionLzw = 5;
inline constexpr std::uint32_t kCompressionDeflate = 32946;
inline constexpr std::uint32_t kCompressionPackBits = 32773;

/// The inputs of one generation, in the units typed in the dialog.
struct LpiTestParams {
    double startingLpi = 60;  ///< lenses per inch of the first strip
    double stepLpi = 0.1;     ///< increase of lenses per inch from one strip to the next
    double stripWidthCm = 10; ///< width of the strips; the picture is exactly this wide
    double stripHeightCm = 1; ///< height of one strip
    double gapCm = 0.1;       ///< white gap below every strip
    std::int32_t stripCount = 10;
    double printResolution = 300; ///< dots per inch
    Background background = Background::White;
    Rgb backgroundColour = kWhite; ///< colour between the lines (the custom colour for Custom)
    LineStyle lineStyle = LineStyle::Thin;
    Scaling scaling = Scaling::Bilinear;
    std::uint32_t compression = kCompressionLzw; ///< TIFF Compression tag value
};

/// Round half away from zero; NaN gives 0 and values beyond +-9.2e18 saturate there.
long long RoundHalfAway(double value);

/// Sizes of the picture in pixels.
struct LpiTestGeometry {
    std::int32_t width = 0;       ///< W
    std::int32_t stripHeight = 0; ///< F
    std::int32_t gapHeight = 0;   ///< I
    std::int32_t bandHeight = 0;  ///< B = F + I
    std::int32_t height = 0;      ///< H = B x n
    ImageKind kind = ImageKind::Grey;
};

/// Derived sizes; `withGap` false gives the 1.0 layout (B = F). Call after CheckLpiTest.
LpiTestGeometry ComputeGeometry(const LpiTestParams& params, bool withGap = true);
/// Image kind from background and scaling.
ImageKind ImageKindFor(Background background, Scaling scaling);
/// Pitch of strip d: d x step + start.
double StripLpi(const LpiTestParams& params, int strip);
/// Integer period P = floor(dpi / lpi).
int IntegerPeriod(double dpi, double lpi);
/// Stretch factor S = dpi / (P x lpi).
double StretchFactor(double dpi, int period, double lpi);

/// Message of the last-pitch check.
inline constexpr const char* kResolutionTooSmall = "Print Resolution is too small";
/// Message for a print resolution above 1,000,000 dpi.
inline constexpr const char* kResolutionTooLarge = "Print Resolution is too large";
/// Message when the picture, uncompressed, would not fit a classic TIFF file (4 GiB).
inline constexpr const char* kTooLargeForTiff =
    "The picture is too large for a TIFF file (more than 4 GB uncompressed): lower the print resolution, the "
    "width or the number of strips.";

/// The checks made before anything is created: the last strip's pitch against the
/// resolution, then counts, sizes (the uncompressed picture must fit a classic TIFF)
/// and every strip's period (a negative step makes
/// earlier strips the finer ones). The message to show, or nullopt when the inputs
/// can be rendered.
std::optional<std::string> CheckLpiTest(const LpiTestParams& params, bool withGap = true);

/// Label text of a strip: "%.4f lpi".
std::string StripLabelText(double lpi);
/// Status text while strip `strip` (0-based) is made: "Making strip #%d" with strip + 1.
std::string MakingStripText(int strip);

/// How a generation talks to the person, in the order the calls are first made.
class LpiTestCallbacks {
public:
    virtual ~LpiTestCallbacks() = default;
    /// A message box with an OK button.
    virtual void message(const std::string& text) = 0;
    /// Progress bar range and the size of one step.
    virtual void setProgressRange(int lowest, int highest, int step) = 0;
    /// Status text ("Making strip #1", "Ready").
    virtual void status(const std::string& text) = 0;
    /// Called once per picture column: keeps the window live during long runs.
    virtual void pump() = 0;
    /// Advances the progress bar by one step.
    virtual void progressStep() = 0;
    virtual void setProgressPosition(int position) = 0;
    /// Vertical pixels per inch of the display the label font is sized for.
    virtual int displayDpiY() const { return 96; }
};

} // namespace ridgecal
