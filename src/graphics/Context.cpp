// The graphics context: frame start, the per-frame callbacks, and presentation of the screen
// canvas as one textured quad over the back buffer, drawn with the plain 2D program.
#include "graphics/Context.h"

#include "graphics/Renderer2d.h"

namespace QvGraphics {

namespace {

enum Phase { FRAME_START = 0, FRAME_END = 1, CONTEXT_END = 2 };

void call(ICallback& callback, int phase) {
    switch (phase) {
    case FRAME_START: callback.onFrameStart(); break;
    case FRAME_END: callback.onFrameEnd(); break;
    default: callback.onContextEnd(); break;
    }
}

} // namespace

std::unique_ptr<Context> Context::create(std::shared_ptr<IEngine> engine) {
    if (!engine) return nullptr;
    auto caps = engine->getCaps();
    if (!caps || caps->getShaderLanguage() != "GLSL") return nullptr;
    // The plain 2D program draws the screen too (texel times white), so the device compiles
    // and prepares one program for both.
    auto program = effectShader(engine, *getDefaultEffect2d(), true);
    if (!program) return nullptr;
    auto buffer = engine->createVertexBuffer(PositionColorTexture, STORAGE_CLIENT);
    if (!buffer) return nullptr;
    return std::unique_ptr<Context>(new Context(std::move(engine), std::move(program), std::move(buffer)));
}

Context::Context(std::shared_ptr<IEngine> engine, std::shared_ptr<IShader> program, std::shared_ptr<IVertexBuffer> buffer)
    : engine_(std::move(engine)), program_(std::move(program)), buffer_(std::move(buffer)) {}

Context::~Context() {
    runCallbacks(CONTEXT_END);
}

bool Context::addCallback(const std::shared_ptr<ICallback>& callback) {
    if (!callback) return false;
    callbacks_.push_back(callback);
    return true;
}

bool Context::addWeakCallback(const std::shared_ptr<ICallback>& callback) {
    if (!callback) return false;
    weakCallbacks_.push_back(callback);
    return true;
}

void Context::runCallbacks(int phase) {
    // Indices, not iterators: a callback may add callbacks while it runs.
    for (std::size_t i = 0; i < callbacks_.size();) {
        auto callback = callbacks_[i];
        if (callback->isFinished()) {
            callbacks_.erase(callbacks_.begin() + std::ptrdiff_t(i));
            continue;
        }
        call(*callback, phase);
        ++i;
    }
    for (std::size_t i = 0; i < weakCallbacks_.size();) {
        auto callback = weakCallbacks_[i].lock();
        if (!callback || callback->isFinished()) {
            weakCallbacks_.erase(weakCallbacks_.begin() + std::ptrdiff_t(i));
            continue;
        }
        call(*callback, phase);
        ++i;
    }
}

void Context::beginFrame() {
    runCallbacks(FRAME_START);
    engine_->beginScene();
}

bool Context::present(const std::shared_ptr<ITexture>& texture) {
    runCallbacks(FRAME_END);
    // An opaque screen would cover whatever the back buffer holds: the engine shows it in one
    // pass (ending the scene after it, which changes nothing on OpenGL).
    if (texture && engine_->presentTexture(texture)) {
        engine_->endScene();
        return true;
    }
    if (texture) {
        const float W = engine_->getBackBufferWidth();
        const float H = engine_->getBackBufferHeight();
        const float U = texture->toU(texture->getWidth());
        const float V = texture->toV(texture->getHeight());
        constexpr Color white = 0xFFFFFFFF;
        const Vertex2d quad[4] = {
            {-0.5f, -0.5f, 0.0f, white, 0.0f, 0.0f},
            {W - 0.5f, -0.5f, 0.0f, white, U, 0.0f},
            {W - 0.5f, H - 0.5f, 0.0f, white, U, V},
            {-0.5f, H - 0.5f, 0.0f, white, 0.0f, V},
        };
        buffer_->clear();
        buffer_->append(quad, sizeof(quad));
        engine_->setTarget(nullptr);
        Effect2dParameters parameters;
        parameters.blendMode = NORMAL;
        parameters.textures[0] = texture;
        getDefaultEffect2d()->apply(*engine_, *program_, parameters);
        program_->begin();
        engine_->setBlendMode(NORMAL);
        engine_->setVertexBuffer(buffer_);
        engine_->drawPrimitive(TRIANGLE_FAN, 2, 0);
        program_->end();
    }
    engine_->endScene();
    engine_->present();
    return true;
}

} // namespace QvGraphics
