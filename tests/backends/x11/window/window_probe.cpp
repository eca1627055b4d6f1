// Reads an X window dump (xwd) of the program's window back into canvas colours and text, so
// the window tests can check what a user sees without an image library.
//
//   window_probe text FILE      the letterbox, whether the bars are black, and the 25 text rows
//   window_probe colour FILE X Y   the palette colour shown for canvas pixel (X, Y)
//
// The canvas is looked for where the window backend puts it: the largest 4:3 area centred in
// the dump. A text row is read cell by cell against the 8 x 8 font, taking the colour most
// common in the row as the paper; a cell that matches no glyph reads as U+FFFD.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "screen/backend.h"
#include "screen/font8x8.h"
#include "screen/letterbox.h"
#include "screen/palette.h"

namespace {

using sm::kCanvasHeight;
using sm::kCanvasWidth;

struct Dump {
    int width = 0;
    int height = 0;
    std::vector<sm::Rgb> pixels;  // row by row

    sm::Rgb at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

uint32_t bigEndian32(const std::string& bytes, std::size_t at) {
    uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

int maskShift(uint32_t mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

uint8_t channel(uint32_t pixel, uint32_t mask) {
    const uint32_t value = (pixel & mask) >> maskShift(mask);
    const uint32_t top = mask >> maskShift(mask);
    return static_cast<uint8_t>(top == 0 ? 0 : value * 255 / top);
}

// True-colour ZPixmap dumps only, which is what xwd writes for a 24-bit Xvfb screen.
std::optional<Dump> readXwd(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    if (bytes.size() < 100) return std::nullopt;
    const uint32_t headerSize = bigEndian32(bytes, 0);
    const uint32_t format = bigEndian32(bytes, 8);
    const uint32_t width = bigEndian32(bytes, 16);
    const uint32_t height = bigEndian32(bytes, 20);
    const uint32_t byteOrder = bigEndian32(bytes, 28);
    const uint32_t bitsPerPixel = bigEndian32(bytes, 44);
    const uint32_t bytesPerLine = bigEndian32(bytes, 48);
    const uint32_t masks[3] = {bigEndian32(bytes, 56), bigEndian32(bytes, 60),
                               bigEndian32(bytes, 64)};
    const uint32_t colours = bigEndian32(bytes, 76);
    if (format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24) || width == 0 || height == 0 ||
        width > 16384 || height > 16384) {
        return std::nullopt;
    }
    const std::size_t step = bitsPerPixel / 8;
    const std::size_t colourTable = std::size_t{colours} * 12;
    const std::size_t data = std::size_t{headerSize} + colourTable;
    const std::size_t image = std::size_t{bytesPerLine} * height;
    if (bytesPerLine < width * step || bytes.size() < data + image) return std::nullopt;
    Dump dump;
    dump.width = static_cast<int>(width);
    dump.height = static_cast<int>(height);
    dump.pixels.resize(std::size_t{width} * height);
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            const std::size_t at = data + y * bytesPerLine + x * step;
            uint32_t pixel = 0;
            for (std::size_t i = 0; i < step; ++i) {
                const auto byte = static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i]));
                pixel |= byteOrder == 0 ? byte << (8 * i) : byte << (8 * (step - 1 - i));
            }
            dump.pixels[y * width + x] = {channel(pixel, masks[0]), channel(pixel, masks[1]),
                                          channel(pixel, masks[2])};
        }
    }
    return dump;
}

int paletteIndex(sm::Rgb rgb) {
    int best = 0;
    long bestDistance = -1;
    for (std::size_t i = 0; i < sm::kPalette.size(); ++i) {
        const sm::Rgb& p = sm::kPalette[i];
        const long dr = long{rgb.r} - p.r, dg = long{rgb.g} - p.g, db = long{rgb.b} - p.b;
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// The first shown pixel of a canvas pixel: the smallest index that the scaler maps onto it.
int firstShown(int canvas, int shownSize, int canvasSize) {
    return static_cast<int>((int64_t{canvas} * shownSize + canvasSize - 1) / canvasSize);
}

struct Canvas {
    sm::Letterbox box;
    bool barsBlack = true;
    std::array<int, std::size_t{kCanvasWidth} * kCanvasHeight> colours{};

    int at(int x, int y) const {
        return colours[static_cast<std::size_t>(y) * kCanvasWidth + static_cast<std::size_t>(x)];
    }
};

Canvas readCanvas(const Dump& dump) {
    Canvas canvas;
    canvas.box = sm::fitCanvas(dump.width, dump.height);
    for (int y = 0; y < dump.height; ++y) {
        for (int x = 0; x < dump.width; ++x) {
            if (sm::insideLetterbox(canvas.box, x, y)) continue;
            const sm::Rgb rgb = dump.at(x, y);
            if (rgb.r != 0 || rgb.g != 0 || rgb.b != 0) canvas.barsBlack = false;
        }
    }
    if (canvas.box.width < kCanvasWidth || canvas.box.height < kCanvasHeight) return canvas;
    for (int y = 0; y < kCanvasHeight; ++y) {
        const int shownY = canvas.box.y + firstShown(y, canvas.box.height, kCanvasHeight);
        for (int x = 0; x < kCanvasWidth; ++x) {
            const int shownX = canvas.box.x + firstShown(x, canvas.box.width, kCanvasWidth);
            canvas
                .colours[static_cast<std::size_t>(y) * kCanvasWidth + static_cast<std::size_t>(x)] =
                paletteIndex(dump.at(shownX, shownY));
        }
    }
    return canvas;
}

// Printable codes first, so a blank cell reads as a blank and not as code 0 or 255.
std::optional<uint8_t> glyphOf(const sm::Glyph& ink) {
    std::optional<uint8_t> found;
    for (int code = 255; code >= 0; --code) {
        if (sm::kFont8x8[static_cast<std::size_t>(code)] != ink) continue;
        const bool printable = code >= 32 && code != 127 && code != 255;
        if (!found || printable) found = static_cast<uint8_t>(code);
        if (printable && code < 128) break;
    }
    return found;
}

std::string textRow(const Canvas& canvas, int row) {
    const int top = (row - 1) * 8;
    std::map<int, int> counts;
    for (int y = top; y < top + 8; ++y)
        for (int x = 0; x < kCanvasWidth; ++x)
            ++counts[canvas.at(x, y)];
    int paper = 0, most = -1;
    for (const auto& [colour, count] : counts) {
        if (count > most) {
            most = count;
            paper = colour;
        }
    }
    std::string text;
    for (int column = 0; column < 80; ++column) {
        sm::Glyph ink{};
        for (int dy = 0; dy < 8; ++dy) {
            uint8_t bits = 0;
            for (int dx = 0; dx < 8; ++dx) {
                if (canvas.at(column * 8 + dx, top + dy) != paper) {
                    bits = static_cast<uint8_t>(bits | (0x80 >> dx));
                }
            }
            ink[static_cast<std::size_t>(dy)] = bits;
        }
        const auto code = glyphOf(ink);
        text += code ? sm::utf8(sm::cp437ToUnicode(*code)) : sm::utf8(U'\uFFFD');
    }
    return text;
}

int usage() {
    std::fprintf(stderr, "usage: window_probe text FILE | colour FILE X Y\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string command = argv[1];
    const auto dump = readXwd(argv[2]);
    if (!dump) {
        std::fprintf(stderr, "window_probe: %s is no true-colour xwd dump\n", argv[2]);
        return 1;
    }
    const Canvas canvas = readCanvas(*dump);
    const sm::Letterbox& b = canvas.box;
    const bool whole = b.width >= kCanvasWidth && b.height >= kCanvasHeight;
    if (command == "text" && argc == 3) {
        std::printf("dump %d %d box %d %d %d %d bars %s\n", dump->width, dump->height, b.x, b.y,
                    b.width, b.height, canvas.barsBlack ? "black" : "coloured");
        if (!whole) return 0;
        for (int row = 1; row <= 25; ++row)
            std::printf("%s\n", textRow(canvas, row).c_str());
        return 0;
    }
    if (command == "colour" && argc == 5) {
        const int x = std::atoi(argv[3]);
        const int y = std::atoi(argv[4]);
        if (!whole || x < 0 || y < 0 || x >= kCanvasWidth || y >= kCanvasHeight) return 1;
        std::printf("%d\n", canvas.at(x, y));
        return 0;
    }
    return usage();
}
