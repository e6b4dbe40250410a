// A rasteriser double: every character has the same extent and is drawn as a solid box with a
// one-pixel empty border (a space is blank), so tests know exactly which pixels carry ink.
// Counts its calls.
#pragma once

#include <cstring>
#include <map>

#include "graphics/IFontFace.h"

namespace QvGraphicsTest {

class FakeFontFace : public QvGraphics::IFontFace {
public:
    struct Calls {
        int measures = 0;
        int renders = 0;
        std::map<char32_t, int> rendered;
    };

    FakeFontFace(std::uint32_t width, std::uint32_t height, Calls* calls = nullptr)
        : width_(width), height_(height), calls_(calls) {}

    std::string getFamily() const override { return "Fake"; }
    bool measure(char32_t c, std::uint32_t& width, std::uint32_t& height) override {
        if (calls_) ++calls_->measures;
        if (c == U'x') return false; // a character the face cannot lay out
        width = c == U'W' ? width_ * 2 : width_;
        height = height_;
        return true;
    }
    bool render(char32_t c, std::uint8_t* coverage, std::uint32_t width, std::uint32_t height) override {
        if (calls_) {
            ++calls_->renders;
            ++calls_->rendered[c];
        }
        std::memset(coverage, 0, std::size_t(width) * height);
        if (c == U' ') return true;
        for (std::uint32_t y = 1; y + 1 < height; ++y)
            for (std::uint32_t x = 1; x + 1 < width; ++x) coverage[y * width + x] = 255;
        return true;
    }

private:
    std::uint32_t width_;
    std::uint32_t height_;
    Calls* calls_;
};

} // namespace QvGraphicsTest
