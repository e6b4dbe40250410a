// Real-world model files that nobody on the team made (../shared/fixtures/mqo, see its
// README): each loads with the triangles its visible objects hold and finds its textures in
// its own folder, or, where either outcome is allowed, ends as our documented rule says.
// Skipped when the folder is absent.
#include <gtest/gtest.h>

#include <filesystem>

#include "ModelTestSupport.h"
#include "graphics/Model.h"
#include "graphics/NullEngine.h"
#include "support/RealWorldFixtures.h"

using namespace QvGraphics;
using namespace QvGraphicsTest;

namespace {

std::u16string wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }
std::string narrow(const std::u16string& ascii) { return std::string(ascii.begin(), ascii.end()); }

struct Fixture {
    const char* file;
    std::size_t triangles;
    // Texture files the materials name that exist beside the model, and those that do not.
    std::vector<std::string> found;
    std::vector<std::string> missing;
    // False where our rule refuses what the README lets us refuse (no drawable model).
    bool model;
};

} // namespace

TEST(MqoFixtures, EachLoadsAsListedOrEndsByOurRule) {
    const auto fixtures = QvTest::realWorldFixtures();
    if (fixtures.empty()) GTEST_SKIP() << "no real-world fixtures here";
    const auto folder = fixtures / "mqo";
    const Fixture cases[] = {
        {"a10_many_objects_mirror/A10.mqo", 480, {}, {}, true},
        // Vertices only in a binary block, which we do not read: no geometry, no model.
        {"bvertex_binary_block/single_object_with_bvertex.mqo", 0, {}, {}, false},
        // The absolute path of the author's machine is looked up beside the model.
        {"cube_ver11_thumbnail_abspath/cube.mqo", 4800, {"check.png"}, {}, true},
        {"defender_flat_hidden_missingtex/defender.mqo", 568,
         {"steel.png", "engine.bmp", "defender_barrel.png", "defender_magazine.png"}, {"steelface.bmp"}, true},
        {"heisi_bmp_hidden/heisi.mqo", 492, {"face_ao.bmp", "body_sensi.bmp"}, {}, true},
        {"isu_sjis_mirror/isu.mqo", 236, {}, {}, true},
        {"materialex2/single_material_with_materialex2.mqo", 12, {}, {}, true},
        {"phoenix_png_jpg/Phoenix.mqo", 1328, {"hane.png", "asi.jpg", "dou.png"}, {}, true},
        {"texture_thumbnail_ver11/texture.mqo", 12, {"texture.png"}, {}, true},
        // No material at all: its faces are in no material, so there is nothing to draw.
        {"trialnoise_unknown_chunk/trialnoise.mqo", 12, {}, {}, false},
        {"wyvern_large_hidden/wyvern.mqo", 2496, {"wai.png"}, {}, true},
    };
    NullEngine engine;
    for (const auto& f : cases) {
        SCOPED_TRACE(f.file);
        const auto path = folder / f.file;
        auto data = ModelLoader().load(std::make_shared<MemoryFileData>(wide(f.file), readDiskFile(path.string())));
        ASSERT_TRUE(data);
        EXPECT_EQ(data->getFaces().size(), f.triangles);
        EXPECT_EQ(data->getVertices().size(), f.triangles * 3);

        std::vector<std::string> found, missing;
        const auto loadTexture = [&](const std::u16string& texturePath) -> std::shared_ptr<ITexture> {
            const std::filesystem::path p = narrow(texturePath);
            if (!std::filesystem::is_regular_file(p)) {
                missing.push_back(p.filename().string());
                return nullptr;
            }
            found.push_back(p.filename().string());
            return engine.createTexture(1, 1, FORMAT_ARGB);
        };
        auto model = Model::create(engine, *data, wide(path.parent_path().string()), loadTexture);
        ASSERT_EQ(model != nullptr, f.model);
        EXPECT_EQ(found, f.found);
        EXPECT_EQ(missing, f.missing);
        if (!model) continue;
        std::uint32_t drawn = 0, textured = 0;
        for (std::uint32_t i = 0; i < model->getMaterialCount(); ++i) {
            drawn += model->getMaterial(i).primitiveCount;
            textured += model->getTexture(i, 0) != nullptr;
        }
        EXPECT_EQ(drawn, f.triangles);
        EXPECT_EQ(textured, f.found.size());
    }
}
