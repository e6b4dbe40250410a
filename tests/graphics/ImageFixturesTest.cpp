// Every file of the shared real-world image fixtures through the image loader: each loads as
// the fixtures' README lists it (size, and pixels where a reference is given) or is refused
// cleanly, and none crashes, hangs or allocates without bound. Skipped when the fixtures are
// absent. QV_FIXTURE_REPORT=1 prints what happened to the files whose outcome is ours to choose.
#include "graphics/ImageLoader.h"
#include "graphics/StaticFileData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Tries the source-relative fixtures folder first, then the fixed one, and returns the "images"
// folder of the first root that has one. An empty path means neither exists, and both tests skip
// on that.
fs::path imagesRoot() {
    for (const fs::path& root : {fs::path(QV_SOURCE_DIR) / "../shared/fixtures", fs::path("/work/shared/fixtures")}) {
        if (fs::is_directory(root / "images")) return root / "images";
    }
    return {};
}

// Reads the whole file in binary. A file that cannot be opened gives empty bytes, not an error, so
// the loader sees it as empty data.
Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Either accepts both a load and a refusal. The size and reference checks apply only when the file
// loads.
enum class Outcome { Load, Refuse, Either };

// A default Expectation is Either with no size and no reference, so a file given one is checked
// only for not crashing.
struct Expectation {
    Outcome outcome = Outcome::Either;
    int width = 0; // 0: any size
    int height = 0;
    std::string reference; // relative to the images folder: a PNG, or raw RGBA for .rgba
    int tolerance = 0; // per channel
    bool strict = true; // false: the reference is what we should ideally match, nothing more
    double meanTolerance = 0; // when set, the mean channel difference is judged instead
};

// meanTolerance stays 0 and strict stays true, so a reference given here is always checked pixel
// by pixel and a mismatch fails the test.
Expectation load(int w = 0, int h = 0, std::string reference = {}, int tolerance = 0) {
    return {Outcome::Load, w, h, std::move(reference), tolerance};
}
Expectation refuse() {
    return {Outcome::Refuse, 0, 0, {}};
}
// Only this helper can clear strict. With strict false, a mismatch is printed under
// QV_FIXTURE_REPORT instead of failing.
Expectation either(int w = 0, int h = 0, std::string reference = {}, int tolerance = 0, bool strict = true) {
    return {Outcome::Either, w, h, std::move(reference), tolerance, strict};
}

// BMP Suite: the good files and the reference each must match.
const std::map<std::string, std::string> kBmpGood = {
    {"pal1", "pal1"}, {"pal1wb", "pal1"}, {"pal1bg", "pal1bg"}, {"pal4", "pal4"}, {"pal4gs", "pal4gs"},
    {"pal4rle", "pal4"}, {"pal8", "pal8"}, {"pal8-0", "pal8"}, {"pal8gs", "pal8gs"}, {"pal8rle", "pal8"},
    {"pal8w126", "pal8w126"}, {"pal8w125", "pal8w125"}, {"pal8w124", "pal8w124"}, {"pal8topdown", "pal8"},
    // Pixels are not stretched to their aspect ratio: the unstretched rendering is the one.
    {"pal8nonsquare", "pal8nonsquare-e"}, {"pal8os2", "pal8"}, {"pal8v4", "pal8"}, {"pal8v5", "pal8"},
    {"rgb16", "rgb16"}, {"rgb16bfdef", "rgb16"}, {"rgb16-565", "rgb16-565"}, {"rgb16-565pal", "rgb16-565"},
    {"rgb24", "rgb24"}, {"rgb24pal", "rgb24"}, {"rgb32", "rgb24"}, {"rgb32bfdef", "rgb24"}, {"rgb32bf", "rgb24"},
};

// BMP Suite's questionable files: either outcome, ideally matching these references.
const std::map<std::string, std::string> kBmpQuestionable = {
    {"pal1p1", "pal1p1"}, {"pal2", "pal2"}, {"pal2color", "pal2color"}, {"pal4rletrns", "pal4rletrns"},
    {"pal4rlecut", "pal4rlecut"}, {"pal8rletrns", "pal8rletrns"}, {"pal8rlecut", "pal8rlecut"},
    {"pal8offs", "pal8"}, {"pal8oversizepal", "pal8"}, {"pal8os2-sz", "pal8"}, {"pal8os2-hs", "pal8"},
    {"pal8os2sp", "pal8"}, {"pal8os2v2", "pal8"}, {"pal8os2v2-16", "pal8"}, {"pal8os2v2-sz", "pal8"},
    {"pal8os2v2-40sz", "pal8"}, {"rgb24rle24", "pal8"}, {"pal1huffmsb", "pal1"}, {"rgb16faketrns", "rgb16"},
    {"rgb16-231", "rgb16-231"}, {"rgb16-3103", "rgb16-3103"}, {"rgba16-4444", "rgba16-4444"},
    {"rgba16-5551", "rgba16-5551"}, {"rgba16-1924", "rgba16-1924"}, {"rgb24largepal", "rgb24"},
    {"rgb24prof", "rgb24"}, {"rgb24prof2", "rgb24"}, {"rgb24lprof", "rgb24"}, {"rgb24png", "rgb24"},
    {"rgb32h52", "rgb24"}, {"rgb32-xbgr", "rgb24"}, {"rgb32fakealpha", "rgb24"}, {"rgb32-111110", "rgb24"},
    {"rgb32-7187", "rgb32-7187"}, {"rgba32-1", "rgba32"}, {"rgba32-2", "rgba32"},
    {"rgba32-1010102", "rgba32-1010102"}, {"rgba32-81284", "rgba32-81284"}, {"rgba32-61754", "rgba32-61754"},
    {"rgba32abf", "rgba32"}, {"rgba32h56", "rgba32"}, {"rgba64", "rgba32"},
};

// The GIF test suite states each case in NAME.conf: the canvas, and the frames (none when
// decoding must fail). The first frame is what a still image shows. Cases the suite's own
// runner leaves out (marked "#" in TESTS) are either outcome, and so is "plain-text": the
// suite fails it for its text extension, we show the frame that follows.
Expectation gifSuite(const fs::path& root, const std::string& rel) {
    const std::string stem = fs::path(rel).stem().string();
    std::ifstream tests(root / "gif/gif-test-suite/TESTS");
    std::set<std::string> disabled;
    // Each line starting with "#" names a left-out case with the "#" cut off, so "#foo" disables
    // the case "foo". The match is exact, including any trailing characters.
    for (std::string line; std::getline(tests, line);) {
        if (!line.empty() && line[0] == '#') disabled.insert(line.substr(1));
    }
    std::ifstream conf(root / fs::path(rel).replace_extension(".conf"));
    std::map<std::string, std::string> values;
    std::string line;
    std::string firstFramePixels;
    bool inFirstFrame = false;
    // Only "key = value" lines are kept. Section headers have no " = ", so they set the frame flag
    // and are then skipped. emplace keeps the first value seen for each key.
    while (std::getline(conf, line)) {
        // Once "[frame0]" is seen the flag stays set. The empty() guard on the next assignment
        // keeps only the first "pixels" value at or after that header.
        if (line.rfind("[frame0]", 0) == 0) inFirstFrame = true;
        const std::size_t eq = line.find(" = ");
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 3);
        if (inFirstFrame && key == "pixels" && firstFramePixels.empty()) firstFramePixels = value;
        values.emplace(key, value);
    }
    const fs::path folder = fs::path(rel).parent_path();
    // Disabled cases and "plain-text" get Either with a non-strict reference, so a decoded frame
    // that differs is only reported.
    if (disabled.count(stem) || stem == "plain-text") {
        // A case with no first-frame pixels has nothing to compare, so only "no crash" is checked.
        if (firstFramePixels.empty()) return either();
        return either(std::stoi(values["width"]), std::stoi(values["height"]), (folder / firstFramePixels).string(), 0,
                      false);
    }
    // operator[] yields an empty string when "frames" is absent or empty, and that means decoding
    // must fail.
    if (values["frames"].empty()) return refuse();
    // The pixels file is named relative to the case's own folder. For example, "frame.rgba" in
    // "gif/gif-test-suite" becomes "gif/gif-test-suite/frame.rgba".
    return load(std::stoi(values["width"]), std::stoi(values["height"]), (folder / firstFramePixels).string());
}

// Picks the expectation for one file from its folder, then its stem. Non-images, and images in
// folders not handled below, end in Either. An image matched by no rule also records a failure.
Expectation expectationFor(const fs::path& root, const std::string& rel) {
    const fs::path path(rel);
    const std::string folder = path.parent_path().string();
    const std::string name = path.filename().string();
    const std::string stem = path.stem().string();
    const std::string ext = path.extension().string();
    // The extension comparison is case-sensitive, so a ".PNG" file counts as a non-image and gets
    // Either.
    const bool image = ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".bmp" || ext == ".gif" ||
                       ext == ".tga";
    if (!image) return either(); // notes, licences, raw frames, colour profiles: no crash is all

    if (folder == "png/pngsuite") {
        // PngSuite names starting with "x" are the ones that must be refused.
        if (name[0] == 'x') return refuse();
        std::smatch m;
        // Size cases are "s", two digits, then "i" or "n". For example, "s09n3p02.png" gives 9 x
        // 9.
        if (std::regex_match(name, m, std::regex(R"(s(\d\d)[in].*)"))) {
            const int side = std::stoi(m[1]);
            return load(side, side);
        }
        // The pixel-dimension cases have their own sizes.
        if (stem == "cdfn2c08") return load(8, 32);
        if (stem == "cdhn2c08") return load(32, 8);
        if (stem == "cdsn2c08") return load(8, 8);
        // Every other PngSuite image is 32 x 32.
        return load(32, 32);
    }
    if (folder == "png/go_invalid") {
        if (stem == "invalid-crc32" || stem == "invalid-zlib") return refuse();
        if (stem == "invalid-palette") return either(16, 16); // indexes past its palette
        // Any other file in this folder only has to be 232 x 232 if it loads.
        return either(232, 232);
    }
    if (folder == "png/gdk_fail") return refuse();

    if (folder == "jpeg/go") {
        if (ext == ".png") return load(150, 103);
        // Lossy decoding: each channel may be up to 8 away from the PNG reference.
        if (stem == "video-001" || stem == "video-001.progressive") return load(150, 103, "jpeg/go/video-001.png", 8);
        if (stem == "video-005.gray") return load(150, 103, "jpeg/go/" + stem + ".png", 8);
        if (stem == "video-001.221212" || stem == "video-001.rgb") {
            // Subsampled channels: libjpeg interpolates them smoothly, the decoder that made
            // these references repeats them, so edges differ a lot and the rest very little.
            Expectation e = load(150, 103, "jpeg/go/" + stem + ".png");
            // A non-zero meanTolerance makes difference() judge only the mean of the colour
            // channels, so large differences at edges pass.
            e.meanTolerance = 5;
            return e;
        }
        if (stem == "video-001.cmyk") return either(150, 103, "jpeg/go/video-001.cmyk.png", 8);
        if (stem == "video-001.progressive.truncated")
            return either(150, 103, "jpeg/go/video-001.progressive.truncated.png", 8);
        return load(150, 103);
    }
    if (folder == "jpeg/gdk") {
        if (stem == "bug725582-testrotate") return load(640, 428);
        if (stem == "icc-profile" || stem == "dpi") return load(48, 48);
        if (stem == "valid.1" || stem == "valid.2") return load(400, 400);
        if (stem == "issue205" || stem == "CVE-2017-2862") return refuse();
        if (stem == "bug775218") return either(400, 385);
        return either(); // premature-end, bug775697
    }
    // "testimgp" may load at any size; every other file here must be 227 x 149.
    if (folder == "jpeg/ijg") return stem == "testimgp" ? load() : load(227, 149);

    // at() throws for a stem missing from kBmpGood, which ends the test with an exception instead
    // of a plain failure.
    if (folder == "bmp/bmpsuite/g") return load(0, 0, "bmp/bmpsuite/html/" + kBmpGood.at(stem) + ".png");
    // Listed questionable files get a non-strict reference. Unlisted ones, and the b and x
    // folders, get plain Either on the next line.
    if (folder == "bmp/bmpsuite/q" && kBmpQuestionable.count(stem))
        return either(0, 0, "bmp/bmpsuite/html/" + kBmpQuestionable.at(stem) + ".png", 0, false);
    if (folder == "bmp/bmpsuite/q" || folder == "bmp/bmpsuite/b" || folder == "bmp/bmpsuite/x") return either();
    if (folder == "bmp/gdk") {
        if (stem == "valid.1") return load(48, 48);
        return refuse();
    }

    if (folder == "gif/gif-test-suite" && ext == ".gif") return gifSuite(root, rel);
    // Stems not matched here fall through. Their ".png" references reach the plain load() near the
    // end, and anything else records a failure.
    if (folder == "gif/go") {
        // These frames are compared with the JPEG folder's reference, so the per-channel tolerance
        // is wide: 64, or 128 for the 5-bit palette.
        if (stem == "video-001" || stem == "video-001.interlaced") return load(150, 103, "jpeg/go/video-001.png", 64);
        if (stem == "video-001.5bpp") return load(150, 103, "jpeg/go/video-001.png", 128);
        if (stem == "video-005.gray") return load(150, 103);
        if (stem == "triangle-001") return load(256, 128);
    }
    if (folder == "gif/gdk") {
        if (stem == "aero") return load(350, 189);
        if (stem == "test-animation") return load(17, 17);
        if (stem == "valid.1") return load(115, 51);
    }
    // These two may load or be refused; every other file in the folder must be refused.
    if (folder == "gif/gdk_fail") return stem == "invalid.4" || stem == "hang_114" ? either() : refuse();

    // Each ".tga" has its reference beside it with ".ref.png" appended. The references themselves
    // have extension ".png", so they reach the load() fallback.
    if (folder == "tga/gdk_reftests" && ext == ".tga") {
        if (stem == "colormap-too-small") return either(48, 48, rel + ".ref.png");
        // Every stem beginning "rle-too-many-pixels" is checked at 2 x 2.
        if (stem.rfind("rle-too-many-pixels", 0) == 0) return either(2, 2, rel + ".ref.png");
        return load(48, 48, rel + ".ref.png");
    }
    if (folder == "tga/gdk_valid") return stem == "valid.1" ? load(239, 33) : either(19, 116);
    if (folder == "tga/gdk_fail") return refuse();

    // Anything still unmatched is a reference or another plain file that must load at any size.
    if (ext == ".png" || ext == ".jpg") return load(); // references and other plain files
    // ADD_FAILURE records the failure without stopping, so the loop goes on with the remaining
    // files.
    ADD_FAILURE() << rel << " is not described here";
    return either();
}

// Row-major pixels, four bytes each, in the order the comparisons and the ".rgba" references use.
struct Rgba {
    int width = 0;
    int height = 0;
    Bytes pixels; // red, green, blue, alpha
};

// Reads each pixel's bytes as blue, green, red and puts red first. Alpha is p[3] only when the
// image has alpha, otherwise 255. For example, bytes 10, 20, 30 become 30, 20, 10, 255.
Rgba toRgba(const QvGraphics::IImageData& image) {
    Rgba out{image.getWidth(), image.getHeight(), {}};
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const std::uint8_t* p = image.pixelAt(std::uint32_t(x), std::uint32_t(y));
            out.pixels.insert(out.pixels.end(), {p[2], p[1], p[0], std::uint8_t(image.hasAlpha() ? p[3] : 255)});
        }
    }
    return out;
}

// A raw ".rgba" reference must hold exactly width x height x 4 bytes for the decoded image's size;
// 150 x 103 needs 61800. Other references are decoded by the same loader. Any failure gives an
// empty optional.
std::optional<Rgba> readReference(const fs::path& root, const std::string& rel, int width, int height) {
    const Bytes bytes = readFile(root / rel);
    if (fs::path(rel).extension() == ".rgba") {
        if (bytes.size() != std::size_t(width) * height * 4) return {};
        return Rgba{width, height, bytes};
    }
    auto image = QvGraphics::ImageLoader(65535).load(std::make_shared<Quorvantis::StaticFileData>(u"", bytes));
    if (!image) return {};
    return toRgba(*image);
}

// The mean difference of the colour channels.
double meanDifference(const Rgba& got, const Rgba& expected) {
    // Sums the absolute differences of the red, green and blue bytes and ignores alpha. It divides
    // by three per pixel: one pixel differing by 3, 0 and 6 gives 9 / 3 = 3. The caller checks
    // that the sizes match before calling.
    double sum = 0;
    for (std::size_t i = 0; i < got.pixels.size(); ++i) {
        if (i % 4 != 3) sum += std::abs(got.pixels[i] - expected.pixels[i]);
    }
    return sum / double(got.pixels.size() / 4 * 3);
}

// Empty when equal within the tolerance; pixels transparent in both are equal whatever their colour.
std::string difference(const Rgba& got, const Rgba& expected, int tolerance, double meanTolerance = 0) {
    // Comparing sizes first keeps both pixel loops inside both buffers.
    if (got.width != expected.width || got.height != expected.height) {
        return "reference is " + std::to_string(expected.width) + "x" + std::to_string(expected.height);
    }
    // The mean path replaces the per-pixel loop, so the transparent-pixel rule does not apply
    // here.
    if (meanTolerance > 0) {
        const double mean = meanDifference(got, expected);
        return mean <= meanTolerance ? "" : "mean difference " + std::to_string(mean);
    }
    // Returns on the first channel beyond the tolerance, reporting that pixel's position and both
    // RGBA values. The bytes promote to int, so a negative difference reaches abs intact.
    for (std::size_t i = 0; i < got.pixels.size(); i += 4) {
        if (got.pixels[i + 3] == 0 && expected.pixels[i + 3] == 0) continue;
        for (std::size_t k = 0; k < 4; ++k) {
            if (std::abs(got.pixels[i + k] - expected.pixels[i + k]) > tolerance) {
                const std::size_t n = i / 4;
                std::ostringstream text;
                // Pixel index n becomes x = n mod width and y = n div width. At width 150, n = 301
                // gives 1,2.
                text << "pixel " << n % std::size_t(got.width) << "," << n / std::size_t(got.width) << " is";
                for (std::size_t c = 0; c < 4; ++c) text << " " << int(got.pixels[i + c]);
                text << ", reference";
                for (std::size_t c = 0; c < 4; ++c) text << " " << int(expected.pixels[i + c]);
                return text.str();
            }
        }
    }
    return {};
}

} // namespace

TEST(ImageFixtures, EveryFileLoadsAsListedOrIsRefusedCleanly) {
    const fs::path root = imagesRoot();
    if (root.empty()) GTEST_SKIP() << "no image fixtures";
    const bool report = std::getenv("QV_FIXTURE_REPORT") != nullptr;
    std::set<std::string> files;
    // A std::set holds the files, so they are visited in sorted order on every run.
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root).string());
    }
    // A tree with few files fails here, so a partial checkout does not pass as a full run.
    ASSERT_GT(files.size(), 600u);

    QvGraphics::ImageLoader loader(65535);
    for (const std::string& rel : files) {
        const Expectation expected = expectationFor(root, rel);
        auto image = loader.load(std::make_shared<Quorvantis::StaticFileData>(u"", readFile(root / rel)));
        // Under QV_FIXTURE_REPORT, every Either file prints its size or "refused".
        if (report && expected.outcome == Outcome::Either) {
            std::cout << "either " << rel << ": "
                      << (image ? std::to_string(image->getWidth()) + "x" + std::to_string(image->getHeight())
                                : std::string("refused"))
                      << "\n";
        }
        if (expected.outcome == Outcome::Refuse) {
            EXPECT_FALSE(image) << rel << " should be refused";
            continue;
        }
        // A refusal is accepted unless the file must load.
        if (!image) {
            EXPECT_NE(expected.outcome, Outcome::Load) << rel << " should load";
            continue;
        }
        // A width of 0 means any size, and then the height is not checked either.
        if (expected.width) {
            EXPECT_EQ(image->getWidth(), expected.width) << rel;
            EXPECT_EQ(image->getHeight(), expected.height) << rel;
        }
        if (expected.reference.empty()) continue;
        // The reference is read at the decoded size, which a raw ".rgba" must match exactly.
        const auto reference = readReference(root, expected.reference, image->getWidth(), image->getHeight());
        // ASSERT ends the whole test if a reference is missing or will not decode.
        ASSERT_TRUE(reference) << expected.reference;
        const std::string diff = difference(toRgba(*image), *reference, expected.tolerance, expected.meanTolerance);
        // A non-strict difference never fails; it is printed only under QV_FIXTURE_REPORT.
        if (expected.strict) {
            EXPECT_EQ(diff, "") << rel << " against " << expected.reference;
        } else if (report && !diff.empty()) {
            std::cout << "  differs from " << expected.reference << ": " << diff << "\n";
        }
    }
}

// PngSuite holds each image interlaced and plain: both must decode to the same pixels.
TEST(ImageFixtures, InterlacedPngSuiteImagesEqualTheirPlainTwins) {
    const fs::path root = imagesRoot();
    if (root.empty()) GTEST_SKIP() << "no image fixtures";
    QvGraphics::ImageLoader loader(65535);
    auto decode = [&](const fs::path& path) {
        return loader.load(std::make_shared<Quorvantis::StaticFileData>(u"", readFile(path)));
    };
    int pairs = 0;
    // Only the top of the PngSuite folder is listed, not its subfolders.
    for (const auto& entry : fs::directory_iterator(root / "png/pngsuite")) {
        std::string name = entry.path().filename().string();
        // The fourth character is "i" for interlaced files. Changing it to "n" names the plain
        // twin, so "basi0g01.png" becomes "basn0g01.png". Names starting with "x" and names
        // shorter than 8 characters are skipped.
        if (name.size() < 8 || name[3] != 'i' || name[0] == 'x') continue;
        name[3] = 'n';
        const fs::path twin = entry.path().parent_path() / name;
        if (!fs::exists(twin)) continue;
        auto interlaced = decode(entry.path());
        auto plain = decode(twin);
        ASSERT_TRUE(interlaced && plain) << name;
        // Tolerance 0: the twins must match exactly, except where both pixels are fully
        // transparent.
        EXPECT_EQ(difference(toRgba(*interlaced), toRgba(*plain), 0), "") << name;
        ++pairs;
    }
    // At least 21 pairs must be found, so a missing or renamed suite fails the test.
    EXPECT_GT(pairs, 20);
}
