// Writes the program's icon for the desktop, and lists its pixels as the window system holds
// a window's icon, for the window test to compare with.
//   stridemonitor-icon png SIZE FILE   the icon at SIZE × SIZE pixels (a multiple of 16)
//   stridemonitor-icon words SCALE     width, height, then one ARGB number per pixel
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "screen/app_icon.h"

namespace {

// Takes the icon's pixels from iconRgba, four bytes each in the order red, green, blue, alpha, and
// either saves them as a PNG file or prints them as numbers. main chooses by the first word and
// the count of arguments, and turns the size asked for into the whole-number scale that iconRgba
// takes. It returns 2 for arguments it cannot use and 1 when the file cannot be written.
bool writePng(const std::vector<uint8_t>& rgba, int side, const char* path) {
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // An error in a later libpng call jumps back to this setjmp, which then returns nonzero, so
    // this one branch frees and closes for all of them.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(side), static_cast<png_uint_32>(side), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const auto rowBytes = static_cast<std::size_t>(side) * 4;
    for (std::size_t y = 0; y < static_cast<std::size_t>(side); ++y)
        png_write_row(png, &rgba[y * rowBytes]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only here, so a full disk can first show as a failing
    // close.
    return std::fclose(file) == 0;
}

int usage() {
    std::fputs("usage: stridemonitor-icon png SIZE FILE | words SCALE\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "png") {
        const int side = std::atoi(argv[2]);
        // With an icon of 16 pixels, 48 gives scale 3 and 40 is refused. Text that is no number
        // reads as 0 and is refused as too small.
        if (side < sm::kIconSize || side % sm::kIconSize != 0) return usage();
        if (!writePng(sm::iconRgba(side / sm::kIconSize), side, argv[3])) {
            std::fprintf(stderr, "stridemonitor-icon: cannot write %s\n", argv[3]);
            return 1;
        }
        return 0;
    }
    if (args.size() == 2 && args[0] == "words") {
        const int scale = std::atoi(argv[2]);
        if (scale < 1) return usage();
        const int side = sm::kIconSize * scale;
        const std::vector<uint8_t> rgba = sm::iconRgba(scale);
        std::printf("%d, %d", side, side);
        for (std::size_t at = 0; at < rgba.size(); at += 4) {
            // The bytes are reordered to alpha, red, green, blue from the top: opaque red, FF 00
            // 00 FF, becomes FFFF0000 and prints as 4294901760.
            const unsigned long word = (static_cast<unsigned long>(rgba[at + 3]) << 24) |
                                       (static_cast<unsigned long>(rgba[at]) << 16) |
                                       (static_cast<unsigned long>(rgba[at + 1]) << 8) |
                                       rgba[at + 2];
            std::printf(", %lu", word);
        }
        std::printf("\n");
        return 0;
    }
    return usage();
}
