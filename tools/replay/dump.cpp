// Writing frames as text dumps and PNG pictures.
#include "replay/dump.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <memory>
#include <vector>

#include "base/cp437.h"
#include "screen/letterbox.h"
#include "screen/palette.h"
#include "screen/text_cursor.h"

namespace sm::replay {

// Turns a frame into a shot's text dump and PNG picture. textDump works from the text cells,
// writePng from the pixels: packFrame draws the cursor, scales the canvas and packs two palette
// places to a byte, and encodePng passes those rows to libpng. The packed places and the palette
// written to the file both follow the order of kPalette, so they must change together. Test
// helpers find rows by counting the dump's lines, so its layout of two header lines, 25 rows, an
// empty line and 25 rows is fixed.
std::string textDump(const Frame& frame) {
    std::string text = "mode ";
    text += frame.mode == DisplayMode::Color  ? "color"
            : frame.mode == DisplayMode::Mono ? "mono"
                                              : "text";
    text += "\ncursor " + std::to_string(frame.cursorRow) + " " +
            std::to_string(frame.cursorColumn) + "\n";
    for (std::size_t row = 0; row < kTextRows; ++row) {
        for (std::size_t column = 0; column < kTextColumns; ++column) {
            const TextCell& cell = frame.cells[row * kTextColumns + column];
            // A cell that was never printed looks like a printed blank here; the '.' in the colour
            // half tells the two apart.
            text += cell.printed ? utf8(cp437ToUnicode(cell.code)) : " ";
        }
        text += "\n";
    }
    text += "\n";
    for (std::size_t row = 0; row < kTextRows; ++row) {
        for (std::size_t column = 0; column < kTextColumns; ++column) {
            const TextCell& cell = frame.cells[row * kTextColumns + column];
            // The mask keeps the index inside the 16 digits: colour 18 shows as '2'.
            text += cell.printed ? "0123456789abcdef"[cell.colour & 15] : '.';
        }
        text += "\n";
    }
    return text;
}

std::optional<PngSize> parsePngSize(std::string_view text) {
    const auto number = [](std::string_view digits) -> std::optional<int> {
        int value = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // from_chars stops at the first character that is no digit, so the end is compared to
        // refuse "640a". A number too large for an int fails through `error`, and a negative one
        // through the range.
        if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() ||
            value < 1 || value > 10000) {
            return std::nullopt;
        }
        return value;
    };
    // The split is at the first 'x', so "640x400x2" leaves "400x2" as the height, which is
    // refused; "640x" fails on its empty height.
    const std::size_t cross = text.find('x');
    if (cross == std::string_view::npos) return std::nullopt;
    const auto width = number(text.substr(0, cross));
    const auto height = number(text.substr(cross + 1));
    if (!width || !height) return std::nullopt;
    return PngSize{*width, *height};
}

namespace {

// The palette place of each colour number as the frame shows it: the 2-colour canvas and the
// background colour fold several numbers onto one place of the 16.
std::array<png_byte, 256> palettePlaces(const Frame& frame) {
    // With an entry for all 256 byte values, a pixel can index the table unchecked. The first
    // palette place with the same RGB wins, and a colour that matches none stays at place 0.
    std::array<png_byte, 256> places{};
    for (std::size_t colour = 0; colour < places.size(); ++colour) {
        const Rgb rgb = shownColour(frame, static_cast<uint8_t>(colour));
        for (std::size_t place = 0; place < kPalette.size(); ++place) {
            if (kPalette[place].r == rgb.r && kPalette[place].g == rgb.g &&
                kPalette[place].b == rgb.b) {
                places[colour] = static_cast<png_byte>(place);
                break;
            }
        }
    }
    return places;
}

// A 16-colour picture: two pixels a byte, the left one in the high half, rows one after another.
struct PackedPicture {
    int width = 0;
    int height = 0;
    std::size_t rowBytes = 0;
    std::vector<png_byte> bytes;
};

PackedPicture packFrame(const Frame& frame, std::optional<PngSize> shownSize) {
    // The picture shows what the window shows, the text cursor included.
    auto shown = std::make_unique<CanvasPixels>(frame.pixels);
    // The cursor is drawn into a copy, as the frame is the caller's and const.
    drawTextCursor(frame, *shown);
    const PngSize size = shownSize.value_or(PngSize{kCanvasWidth, kCanvasHeight});
    const Letterbox box = shownSize ? fitCanvas(size.width, size.height)
                                    : Letterbox{0, 0, kCanvasWidth, kCanvasHeight};
    // For each column of the box, the canvas column it is taken from, and likewise for rows. They
    // are worked out once, so the loop below just looks them up.
    const std::vector<int> columns = sourceIndices(box.width, kCanvasWidth);
    const std::vector<int> rows = sourceIndices(box.height, kCanvasHeight);
    const std::array<png_byte, 256> places = palettePlaces(frame);

    PackedPicture picture;
    picture.width = size.width;
    picture.height = size.height;
    // Rounded up for odd widths: 5 pixels take 3 bytes, and the low half of the last one stays 0.
    picture.rowBytes = (static_cast<std::size_t>(size.width) + 1) / 2;
    // Place 0 is black, so the bars need no drawing.
    picture.bytes.assign(picture.rowBytes * static_cast<std::size_t>(size.height), 0);
    for (int row = 0; row < box.height; ++row) {
        const png_byte* source =
            shown->data() + static_cast<std::size_t>(rows[static_cast<std::size_t>(row)]) *
                                std::size_t{kCanvasWidth};
        // Only the box's row offset goes into the pointer. Its column offset is added to x
        // instead, because an odd box.x starts in the middle of a byte.
        png_byte* target =
            picture.bytes.data() +
            (static_cast<std::size_t>(box.y) + static_cast<std::size_t>(row)) * picture.rowBytes;
        for (int column = 0; column < box.width; ++column) {
            const auto x = static_cast<std::size_t>(box.x) + static_cast<std::size_t>(column);
            const png_byte place =
                places[source[static_cast<std::size_t>(columns[static_cast<std::size_t>(column)])]];
            // The OR relies on the bytes starting at 0 and each half being written once. Place 3
            // at x = 4 makes byte 2 0x30, and place 15 at x = 5 then makes it 0x3f.
            target[x / 2] =
                static_cast<png_byte>(target[x / 2] | (x % 2 == 0 ? place << 4 : place));
        }
    }
    return picture;
}

// Only the libpng calls stand between the setjmp and its longjmp, so no local changes there.
bool encodePng(std::FILE* file, const PackedPicture& picture) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // With no error handler given, a libpng error in the calls below jumps back to this setjmp,
    // which then returns non-zero. Failed creation and failed writing so share one clean-up, and
    // destroying accepts the null pointers.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    // A bit depth of 4 matches packFrame's layout: PNG also puts the left pixel in the high half
    // and starts each row on a new byte.
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), 4, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::array<png_color, kPalette.size()> colours{};
    for (std::size_t place = 0; place < kPalette.size(); ++place)
        colours[place] = {kPalette[place].r, kPalette[place].g, kPalette[place].b};
    png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    png_write_info(png, info);
    for (std::size_t row = 0; row < static_cast<std::size_t>(picture.height); ++row)
        png_write_row(png, picture.bytes.data() + row * picture.rowBytes);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writePng(const Frame& frame, const std::string& path, std::optional<PngSize> shownSize) {
    const PackedPicture picture = packFrame(frame, shownSize);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool encoded = encodePng(file, picture);
    // fclose comes first in the condition so that the file is closed even when encoding failed.
    // Its result counts too, because the last buffered bytes may be written only then.
    return std::fclose(file) == 0 && encoded;
}

}  // namespace sm::replay
