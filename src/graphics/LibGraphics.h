// The Graphics library: starts the graphics engine on the main window, presents the screen
// canvas at the end of every frame, and registers the table `Graphics` (screen functions,
// image saving, the image, canvas, transform and effect classes, and the constant tables).
#pragma once

#include "graphics/Canvas.h"
#include "graphics/Types.h"
#include "script/Binding.h"
#include "script/Library.h"

#include <memory>

namespace Quorvantis {

class GraphicsLibrary : public Library {
public:
    GraphicsLibrary(void* nativeWindow, uint16_t width, uint16_t height)
        : window_(nativeWindow), width_(width), height_(height) {}

    // Start-up, then the Graphics table, then built-in script 105; false if any of them fails.
    bool onLoad(HSQUIRRELVM v) override;
    // Drops the screen canvas, then stops graphics.
    void onUnload(HSQUIRRELVM v) override;
    void onBeginFrame(HSQUIRRELVM v) override;
    void onEndFrame(HSQUIRRELVM v) override;

private:
    bool startUp();
    bool registerTable(HSQUIRRELVM v);

    void* window_;
    uint16_t width_;
    uint16_t height_;
    std::shared_ptr<QvGraphics::Canvas> screen_;
};

// The library for the main window (an SDL_Window*) and its configured client size.
std::shared_ptr<Library> createGraphicsLibrary(void* nativeWindow, int width, int height);

// The constant tables Graphics.Blend, Graphics.Screen and Graphics.Paint.
inline constexpr Script::Constant kBlendConstants[] = {
    {"NONE", QvGraphics::NONE},   {"NORMAL", QvGraphics::NORMAL},       {"ADD", QvGraphics::ADD},
    {"SUB", QvGraphics::SUB},     {"COLORCOPY", QvGraphics::COLORCOPY}, {"ALPHACOPY", QvGraphics::ALPHACOPY},
};
inline constexpr Script::Constant kScreenConstants[] = {
    {"NONE", 0},
    {"WINDOW", QvGraphics::WINDOW},
    {"FULL", QvGraphics::FULL},
};
inline constexpr Script::Constant kPaintConstants[] = {
    {"NONE", 0},
    {"LINE", QvGraphics::PAINT_LINE},
    {"FILL", QvGraphics::PAINT_FILL},
};

} // namespace Quorvantis
