// Feeds arbitrary bytes to the Metasequoia reader and builds a model from whatever it returns
// on the null engine. The header line is put in front unless the first byte is odd, so that
// the fuzzer spends its time in the chunks rather than on the first line.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/IFileData.h"
#include "graphics/Model.h"
#include "graphics/ModelLoader.h"
#include "graphics/NullEngine.h"

namespace {

class Bytes : public QvGraphics::IFileData {
public:
    explicit Bytes(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    const std::u16string& getPath() const override { return path_; }
    std::uint32_t getSize() const override { return std::uint32_t(bytes_.size()); }
    std::uint32_t read(void* buffer, std::uint32_t offset, std::uint32_t length) override {
        if (!buffer || offset >= bytes_.size()) return 0;
        const std::uint32_t n = std::min<std::uint32_t>(length, std::uint32_t(bytes_.size()) - offset);
        std::memcpy(buffer, bytes_.data() + offset, n);
        return n;
    }

private:
    std::u16string path_ = u"fuzz.mqo";
    std::vector<std::uint8_t> bytes_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::vector<std::uint8_t> bytes;
    if ((data[0] & 1) == 0) {
        static const char header[] = "Metasequoia Document\r\n";
        bytes.assign(header, header + sizeof(header) - 1);
    }
    bytes.insert(bytes.end(), data + 1, data + size);
    auto model = QvGraphics::ModelLoader().load(std::make_shared<Bytes>(std::move(bytes)));
    if (!model) return 0;
    QvGraphics::NullEngine engine;
    const auto texture = [&](const std::u16string&) { return engine.createTexture(1, 1, QvGraphics::FORMAT_ARGB); };
    if (auto built = QvGraphics::Model::create(engine, *model, u"dir", texture)) {
        for (std::uint32_t i = 0; i < built->getMaterialCount(); ++i) {
            const auto m = built->getMaterial(i);
            // Every run must lie inside the index buffer and address existing vertices.
            const std::uint32_t end = m.startIndex + m.primitiveCount * 3;
            if (end > built->getIndexBuffer()->getCount()) __builtin_trap();
            for (std::uint32_t k = m.startIndex; k < end; ++k) {
                std::uint16_t index;
                std::memcpy(&index, built->getIndexBuffer()->indexAt(k), 2);
                if (index >= built->getVertexBuffer()->getCount()) __builtin_trap();
            }
        }
    }
    return 0;
}
