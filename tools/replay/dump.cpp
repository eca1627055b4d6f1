// Writing frames as text dumps and PNG pictures.
#include "replay/dump.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/cp437.h"
#include "platform/palette.h"
#include "platform/text_cursor.h"

namespace sm::replay {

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
            text += cell.printed ? utf8(cp437ToUnicode(cell.code)) : " ";
        }
        text += "\n";
    }
    text += "\n";
    for (std::size_t row = 0; row < kTextRows; ++row) {
        for (std::size_t column = 0; column < kTextColumns; ++column) {
            const TextCell& cell = frame.cells[row * kTextColumns + column];
            text += cell.printed ? "0123456789abcdef"[cell.colour & 15] : '.';
        }
        text += "\n";
    }
    return text;
}

bool writePng(const Frame& frame, const std::string& path) {
    // The picture shows what the window shows, the text cursor included.
    auto shown = std::make_unique<CanvasPixels>(frame.pixels);
    drawTextCursor(frame, *shown);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, kCanvasWidth, kCanvasHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(std::size_t{kCanvasWidth} * 3);
    for (std::size_t y = 0; y < kCanvasHeight; ++y) {
        for (std::size_t x = 0; x < kCanvasWidth; ++x) {
            const Rgb rgb = shownColour(frame, (*shown)[y * kCanvasWidth + x]);
            row[x * 3] = rgb.r;
            row[x * 3 + 1] = rgb.g;
            row[x * 3 + 2] = rgb.b;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

}  // namespace sm::replay
