// Graphics.Canvas: the script class around a canvas (a new one of the screen's or a given
// size, or the screen canvas itself). Its drawing methods take the script value conventions
// of SuGraphicsValues.h and answer false (or null) for any malformed argument.
#pragma once

#include "graphics/ICanvas.h"
#include "graphics/SuImage.h"
#include "script/ClassBinding.h"

namespace Quorvantis {

class ScCanvas : public SuImage {
public:
    using ScriptBase = SuImage;

    explicit ScCanvas(std::shared_ptr<QvGraphics::ICanvas> canvas) : SuImage(canvas), canvas_(std::move(canvas)) {}

    // The wrapped canvas; never empty for instances made by the constructors.
    const std::shared_ptr<QvGraphics::ICanvas>& getCanvas() const { return canvas_; }

    SQInteger clear(HSQUIRRELVM v);
    bool isReady() const { return canvas_->isDrawing(); }
    bool begin() { return canvas_->begin(); }
    bool end() { return canvas_->end(); }
    bool backup() { return canvas_->backup(); }
    bool clearBackup() { return canvas_->clearBackup(); }
    SQInteger drawImage(HSQUIRRELVM v, Script::CallFrame& frame);
    SQInteger drawImageEx(HSQUIRRELVM v);
    SQInteger drawPanel(HSQUIRRELVM v);
    SQInteger drawText(HSQUIRRELVM v, Script::CallFrame& frame);
    SQInteger drawLines(HSQUIRRELVM v) { return drawPoints(v, false); }
    SQInteger drawShape(HSQUIRRELVM v) { return drawPoints(v, true); }
    SQInteger drawCircle(HSQUIRRELVM v);
    SQInteger drawRectangle(HSQUIRRELVM v, Script::CallFrame& frame);
    SQInteger drawImageT(HSQUIRRELVM v) { return drawImageOrPanelT(v, false); }
    SQInteger drawPanelT(HSQUIRRELVM v) { return drawImageOrPanelT(v, true); }
    SQInteger drawLinesT(HSQUIRRELVM v) { return drawPointsT(v, false); }
    SQInteger drawShapeT(HSQUIRRELVM v) { return drawPointsT(v, true); }
    // (world, camera).
    SQInteger drawWorld(HSQUIRRELVM v);

    // Canvas() (the screen's size) or Canvas(width, height).
    static const Script::ClassSpec& scriptClass();

private:
    // Lines (at least 2 points) or a shape (at least 2 here; the canvas needs 3).
    SQInteger drawPoints(HSQUIRRELVM v, bool shape);
    SQInteger drawPointsT(HSQUIRRELVM v, bool shape);
    SQInteger drawImageOrPanelT(HSQUIRRELVM v, bool panel);

    std::shared_ptr<QvGraphics::ICanvas> canvas_;
};

} // namespace Quorvantis
