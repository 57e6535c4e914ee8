// SPDX-License-Identifier: MIT
#include "magick_io.h"

#include "child_process.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

Magick::Image smallPage() {
    Magick::Image image(Magick::Geometry(40, 30), Magick::Color("white"));
    image.depth(8);
    image.fillColor("red");
    image.draw(Magick::DrawableLine(5, 5, 5, 25));
    return image;
}

class MagickIoTest : public testing::Test {
protected:
    void SetUp() override { test_support::startGraphicsMagick(); }
    test_support::TempFolder folder;
};

} // namespace

// Each case writes into a fresh folder of its own, so entries() sees only what that one write left
// behind. The "png:" case checks that a format prefix in front of the path decides the encoding
// even when the extension says otherwise.
TEST_F(MagickIoTest, WritesTheFormatTheNameAsksForAndLeavesNothingElse) {
    struct Case {
        std::string formatPrefix; // written before the path, as in "png:page.dat"
        std::string writtenFile;  // the name in the folder, and what must exist afterwards
        // The file passes when it begins with any one of these; the TIFF case lists two accepted
        // starts.
        std::vector<std::string> signatures;
    };
    const std::vector<Case> cases{
        {"", "page.tif", {std::string("II*\0", 4), std::string("MM\0*", 4)}},
        {"", "page.png", {"\x89PNG"}},
        {"png:", "page.dat", {"\x89PNG"}},
    };
    for (const auto& [formatPrefix, writtenFile, signatures] : cases) {
        SCOPED_TRACE(formatPrefix + writtenFile);
        test_support::TempFolder target;
        auto image = smallPage();
        // The prefix goes before the whole path, giving for example "png:" followed by the folder
        // path and "/page.dat".
        writeImageReplacing(image, formatPrefix + (target.path() / writtenFile).string());
        // Exactly one entry may remain, the requested name, so no temporary file may be left
        // beside it.
        EXPECT_EQ(target.entries(), std::vector<std::string>{writtenFile});
        const auto bytes = fileBytes(target.path() / writtenFile);
        // bytes.rfind(signature, 0) == 0 is true only when bytes starts with signature.
        bool known = false;
        for (const auto& signature : signatures)
            known = known || bytes.rfind(signature, 0) == 0;
        EXPECT_TRUE(known) << "unexpected file start";
    }
}

// The umask is set to 022 around the write and restored right after it, so the expected mode 0644
// holds whatever umask the test runs under.
TEST_F(MagickIoTest, TiffRecordsTheNameAskedForWithUsualPermissions) {
    const mode_t previous = ::umask(022);
    auto image = smallPage();
    const auto path = folder.path() / "named.tif";
    writeImageReplacing(image, path.string());
    ::umask(previous);

    // The file is opened with libtiff directly to read the document-name tag the writer stored.
    auto file = platform::TiffFile::open(path, "r");
    ASSERT_TRUE(file) << file.error();
    char* documentName = nullptr;
    ASSERT_TRUE(TIFFGetField(file.get(), TIFFTAG_DOCUMENTNAME, &documentName));
    // The tag must hold the path that was asked for, even if the data was first written under
    // another name.
    EXPECT_EQ(std::string(documentName), path.string());
    // 0644 is the mode of an ordinary new file under umask 022, so the final file must not keep
    // narrower permissions from any intermediate file.
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0644));
}

// A 1 MiB file of 'x' is written first. The smaller final size and a readable 40-pixel-wide page
// with the red line at (5, 10) show that the old content was replaced, not just overwritten at its
// start.
TEST_F(MagickIoTest, ReplacesALargerOldFileWhole) {
    const auto path = folder.path() / "page.tif";
    std::ofstream(path, std::ios::binary) << std::string(1 << 20, 'x');
    auto image = smallPage();
    writeImageReplacing(image, path.string());
    const auto page = test_support::readTiffPage(path);
    EXPECT_EQ(page.width, 40u);
    EXPECT_EQ(page.at(5, 10), test_support::kRed);
    EXPECT_LT(fs::file_size(path), 1u << 20);
}

// Three failing targets: a name in a folder that does not exist, an unknown extension over an
// existing file, and a directory standing where the file should go. Each write must throw with
// every listed text in its message.
TEST_F(MagickIoTest, FailureLeavesNoPartialFileAndKeepsTheOldOne) {
    const auto kept = folder.path() / "page.nosuchformat";
    std::ofstream(kept, std::ios::binary) << "old";
    const auto missing = folder.path() / "missing" / "page.tif";
    const auto taken = folder.path() / "taken.tif";
    fs::create_directories(taken);
    struct Case {
        fs::path path;
        std::vector<std::string> texts; // what the error must say
    };
    const std::vector<Case> cases{
        // No temporary file can be made in a folder that does not exist: nothing is written.
        {missing, {"Unable to write file (" + missing.string() + ")", "No such file or directory"}},
        {kept, {"No encode delegate"}},
        {taken, {"Unable to write file (" + taken.string() + ")", "Is a directory"}},
    };
    for (const auto& [path, texts] : cases) {
        SCOPED_TRACE(path.string());
        auto image = smallPage();
        try {
            writeImageReplacing(image, path.string());
            // Reached only when writeImageReplacing returned without throwing.
            ADD_FAILURE() << "no exception";
        } catch (const std::exception& error) {
            for (const auto& text : texts)
                EXPECT_NE(std::string(error.what()).find(text), std::string::npos) << error.what();
        }
        // This is checked after every case, so a file left behind by an earlier case also fails
        // each later one. The old file must still read "old" and the directory must stay empty.
        EXPECT_EQ(folder.entries(), (std::vector<std::string>{"page.nosuchformat", "taken.tif"}));
        EXPECT_EQ(fileBytes(kept), "old");
        EXPECT_TRUE(fs::is_empty(taken));
    }
}

// A disk that fills during the write: GraphicsMagick removes the file of the name it
// writes under when a write fails, which once was the old page itself. Only the
// temporary file is written under its own name now: the old page stays, nothing else.
TEST_F(MagickIoTest, FullDiskKeepsTheOldPage) {
    const auto path = folder.path() / "page.tif";
    std::ofstream(path, std::ios::binary) << "the old page";
    // The write runs in a child process through child::run, with the two values given last. The
    // child returns 0 only when the write threw with one of the two expected messages, 2 for any
    // other exception, and 1 when nothing was thrown.
    const int code = child::run(
        [&] {
            Magick::Image image(Magick::Geometry(1500, 1000), Magick::Color("white"));
            image.depth(8);
            image.type(Magick::TrueColorType); // 4.5 MB of RGB, far past the limit
            try {
                writeImageReplacing(image, path.string());
            } catch (const std::exception& error) {
                return std::string(error.what()).find("Unable to write file") != std::string::npos ||
                               std::string(error.what()).find("Write error") != std::string::npos
                           ? 0
                           : 2;
            }
            return 1;
        },
        {120, 256 * 1024});
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(fileBytes(path) == "the old page") << "the old page was replaced or removed";
    // Only page.tif may remain, so the failed write left no other file behind.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"page.tif"});
}

// First checks that MAGICK_CONFIGURE_PATH begins with the program folder. Then it draws "60.000"
// in Arial to show that the font name resolves.
TEST_F(MagickIoTest, ArialResolvesThroughTheShippedFontMap) {
    const char* searchPath = std::getenv("MAGICK_CONFIGURE_PATH");
    ASSERT_NE(searchPath, nullptr);
    EXPECT_EQ(std::string(searchPath).rfind(platform::programDir().string(), 0), 0u);

    Magick::Image image(Magick::Geometry(300, 120), Magick::Color("white"));
    image.font("Arial");
    image.fontPointsize(40);
    image.fillColor("black");
    ASSERT_NO_THROW(image.annotate("60.000", Magick::Geometry(300, 120, 0, 0), Magick::CenterGravity));
    const auto path = folder.path() / "text.tif";
    image.depth(8);
    image.write(path.string());
    const auto page = test_support::readTiffPage(path);
    // Counts pixels whose green value is below 128. On a white page with black text only glyph
    // pixels qualify, so more than 200 of them means text really was drawn.
    std::size_t dark = 0;
    for (std::uint32_t y = 0; y < page.height; ++y)
        for (std::uint32_t x = 0; x < page.width; ++x)
            dark += page.at(x, y).green < 128;
    EXPECT_GT(dark, 200u) << "no glyphs drawn";
}
