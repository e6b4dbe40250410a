// Feeds arbitrary bytes to the Metasequoia reader and builds a model from whatever it returns
// on the null engine. The header line is put in front unless the first byte is odd, so that
// the fuzzer spends its time in the chunks rather than on the first line.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/Model.h"
#include "graphics/ModelLoader.h"
#include "graphics/NullEngine.h"
#include "graphics/StaticFileData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::vector<std::uint8_t> bytes;
    if ((data[0] & 1) == 0) {
        static const char header[] = "Metasequoia Document\r\n";
        bytes.assign(header, header + sizeof(header) - 1);
    }
    bytes.insert(bytes.end(), data + 1, data + size);
    auto model = QvGraphics::ModelLoader().load(std::make_shared<Quorvantis::StaticFileData>(u"fuzz.mqo", std::move(bytes)));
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
