// The chart as an SVG picture: read back as XML, drawn by rsvg-convert with a few telling pixels
// looked at, and written as a fresh file that a link of its name does not redirect.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "report_command/chart_colours.h"
#include "report_command/chart_svg.h"
#include "support/replay_run.h"

namespace sm {
namespace {

// 2026's weeks: 15 miles in week 1, 7.5 in week 5, and week 5 a year before at 15.
ChartFigures someWeeks() {
    // Index 0 is week 1, which begins on Monday 2025-12-29, so week 5 is index 4. A week without a
    // run stays at 0.
    ChartFigures figures;
    figures.kind = ReportKind::Weeks;
    figures.year = 2026;
    figures.yearBefore = 2025;
    figures.firstMonday = dayNumberOf({2025, 12, 29});
    figures.weeks.assign(53, 0.0);
    figures.weeksBefore.assign(53, 0.0);
    figures.weeks[0] = 15;
    figures.weeks[4] = 7.5;
    figures.weeksBefore[4] = 15;
    return figures;
}

TEST(ChartSvg, readsBackAsXmlWithItsTitleAndWordsAsText) {
    ChartGrid grid = chartLayout(someWeeks(), kSvgColumns);
    // A title the XML must escape, to be read back as it was.
    grid.title = "weeks & <2026> \"it's\"";
    const std::string svg = svgChart(grid);
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(svg.c_str())) << svg.substr(0, 400);
    const pugi::xml_node root = document.child("svg");
    EXPECT_STREQ(root.attribute("width").value(), "960");
    EXPECT_STREQ(root.attribute("height").value(), "420");
    EXPECT_STREQ(root.attribute("xmlns").value(), "http://www.w3.org/2000/svg");
    EXPECT_EQ(std::string(root.child_value("title")), grid.title);
    std::vector<std::string> texts;
    for (const auto& text : root.select_nodes("//text"))
        texts.emplace_back(text.node().child_value());
    // std::find compares whole strings, so each of these must be a text element of its own,
    // neither split nor joined to a neighbour. The old heading is still among them because
    // chartLayout set it into the cells before grid.title was changed.
    for (const char* words : {"weeks: 2026 beside 2025, miles a week", "Jan", "Dec", "15", "7.5",
                              "2025, the same week"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), words), texts.end()) << words;
    EXPECT_EQ(xmlEscaped("a&b<c>\"d'"), "a&amp;b&lt;c&gt;&quot;d&apos;");
}

// Three bytes a pixel, row after row from the top, without padding. at() drops the fractions and
// does not check the range, so a point must lie inside the picture: at width 960, (2.5, 1.9) is
// pixel 2 of row 1, at byte (960 + 2) * 3 = 2886.
struct Pixels {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<uint8_t> rgb;
    Rgb at(double x, double y) const {
        const std::size_t i =
            (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// libpng's simplified reader takes two calls, the header first and then the pixels. The format
// must be set between them and before PNG_IMAGE_SIZE, which counts the bytes from it. The stride
// of 0 packs the rows without gaps, as Pixels::at expects. After false, pixels is not to be used.
bool readPng(const std::filesystem::path& path, Pixels& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
    image.format = PNG_FORMAT_RGB;
    pixels.width = image.width;
    pixels.height = image.height;
    pixels.rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, pixels.rgb.data(), 0, nullptr) != 0;
}

std::string hex(Rgb colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.r, colour.g, colour.b);
    return text;
}

TEST(ChartSvg, rsvgDrawsEachBarWhereItsMilesPutIt) {
    if (std::system("command -v rsvg-convert > /dev/null") != 0)
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    const auto folder = testing::scratchFolder("svg");
    const ChartGrid grid = chartLayout(someWeeks(), kSvgColumns);
    std::string error;
    ASSERT_TRUE(writeFreshFile((folder / "weeks.svg").string(), svgChart(grid), error)) << error;
    const std::string command = "rsvg-convert -o '" + (folder / "weeks.png").string() + "' '" +
                                (folder / "weeks.svg").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    Pixels pixels;
    ASSERT_TRUE(readPng(folder / "weeks.png", pixels));
    // One pixel to each unit of the picture, so positions worked out from svgCells serve as pixel
    // positions unchanged.
    EXPECT_EQ(pixels.width, 960u);
    EXPECT_EQ(pixels.height, 420u);
    // The middle of a cell of the grid, and a point of it `eighths` up from its foot.
    const SvgCells cells = svgCells(grid);
    const auto x = [&](int column) { return cells.margin + (column + 0.5) * cells.width; };
    // Rows count down from the top but eighths up from a cell's foot, hence the subtraction: y(2,
    // 7) is margin + 2.125 * height, an eighth under the top of row 2.
    const auto y = [&](int row, double eighths = 4) {
        return cells.margin + (row + 1 - eighths / 8) * cells.height;
    };
    const Rgb bar = kPalette[colourOf(Ink::Bar)];
    const Rgb ground = kPalette[kChartGround];
    const Rgb lastYear = kPalette[colourOf(Ink::LastYear)];
    // Two columns a week from column 7; the bars stand on row 15, 14 rows of a scale to 15.
    const struct {
        // Week n stands in column 7 + 2 * (n - 1), so week 5 is at 15. A row is worth 15 / 14
        // miles, so 7.5 miles fill seven rows, 9 to 15: y(9, 6), 6.75 rows up, is inside the bar,
        // and y(8, 4), 7.5 rows up, is above it. The half pixel in the last case steps from the
        // top edge of row 2 into the mark.
        const char* what;
        double x;
        double y;
        Rgb colour;
    } cases[] = {
        {"week 1 at its foot", x(7), y(15), bar},
        {"week 1 at its top", x(7), y(2, 7), bar},
        {"week 5 at its foot", x(15), y(15), bar},
        {"week 5 at 7.25 miles", x(15), y(9, 6), bar},
        {"week 5 over 7.5 miles", x(15), y(8, 4), ground},
        {"week 2 without a run", x(9), y(12), ground},
        {"between weeks 1 and 2", x(8), y(10), ground},
        {"week 5 a year before, beside it at 15", x(16), y(2, 8) + 0.5, lastYear},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hex(pixels.at(c.x, c.y)), hex(c.colour)) << c.what << " at " << c.x << "," << c.y;
}

// A file that cannot be opened gives a text of its own, so a failed comparison tells it from an
// empty file.
std::string fileText(const std::filesystem::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return "(none)";
    std::string text;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, got);
    std::fclose(file);
    return text;
}

// A folder is listed in no set order, so the names are sorted before they are compared. A
// temporary file left behind would be among them.
std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ChartSvg, thePictureIsAFreshFileThatALinkOfItsNameDoesNotRedirect) {
    const auto folder = testing::scratchFolder("svg");
    {
        std::FILE* other = std::fopen((folder / "other.txt").c_str(), "wb");
        std::fputs("keep", other);
        std::fclose(other);
    }
    std::filesystem::create_symlink("other.txt", folder / "chart.svg");
    // A new file's mode depends on the umask, which belongs to the whole process: 022 turns 0666
    // into the 0644 checked below. The write is under EXPECT, not ASSERT, so that a failure still
    // reaches the line that puts the old mask back.
    const mode_t mask = umask(022);
    std::string error;
    EXPECT_TRUE(writeFreshFile((folder / "chart.svg").string(), "<svg/>\n", error)) << error;
    umask(mask);
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "chart.svg"));
    EXPECT_EQ(fileText(folder / "chart.svg"), "<svg/>\n");
    EXPECT_EQ(fileText(folder / "other.txt"), "keep");
    EXPECT_EQ(std::filesystem::status(folder / "chart.svg").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    // Written again over itself; then where it cannot be: nothing left behind.
    EXPECT_TRUE(writeFreshFile((folder / "chart.svg").string(), "<svg></svg>\n", error));
    EXPECT_EQ(fileText(folder / "chart.svg"), "<svg></svg>\n");
    std::filesystem::create_directory(folder / "a folder");
    EXPECT_FALSE(writeFreshFile((folder / "a folder").string(), "<svg/>\n", error));
    EXPECT_EQ(error, "Is a directory");
    EXPECT_FALSE(writeFreshFile((folder / "missing" / "chart.svg").string(), "<svg/>\n", error));
    EXPECT_EQ(error, "No such file or directory");
    // None of the four writes leaves a temporary file, and the missing folder was not made.
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"a folder", "chart.svg", "other.txt"}));
}

// A pipe, or a link to /dev/null, is written into; neither is replaced by a file.
TEST(ChartSvg, aPipeOrADeviceNamedForThePictureIsWrittenIntoNotReplaced) {
    const auto folder = testing::scratchFolder("svg");
    const std::filesystem::path pipe = folder / "pipe.svg";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Opening a pipe to write waits for a reader, which this single thread could not then supply,
    // so the read end is opened first; O_NONBLOCK keeps that open from waiting for a writer.
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string error;
    EXPECT_TRUE(writeFreshFile(pipe.string(), "<svg/>\n", error)) << error;
    // Zeroed and longer than the 7 bytes expected, so that what is read ends in a zero for
    // EXPECT_STREQ.
    char got[16] = {};
    EXPECT_EQ(read(reader, got, sizeof got), 7);
    EXPECT_STREQ(got, "<svg/>\n");
    close(reader);
    EXPECT_EQ(std::filesystem::status(pipe).type(), std::filesystem::file_type::fifo);

    std::filesystem::create_symlink("/dev/null", folder / "null.svg");
    EXPECT_TRUE(writeFreshFile((folder / "null.svg").string(), "<svg/>\n", error)) << error;
    // This link stays, while the one to an ordinary file in the test above is replaced: what
    // counts is the kind of file the name leads to.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "null.svg"));
    EXPECT_EQ(std::filesystem::status("/dev/null").type(), std::filesystem::file_type::character);
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"null.svg", "pipe.svg"}));
}

}  // namespace
}  // namespace sm
