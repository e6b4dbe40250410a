// Models built from model data: one run of triangles per material in the index buffer,
// textures from the model's folder, clones with their own materials, bounds.
#include <gtest/gtest.h>

#include <cstring>

#include "ModelTestSupport.h"
#include "graphics/ModelData.h"
#include "graphics/NullEngine.h"
#include "graphics/VertexBuffer.h"

using namespace QvGraphics;
using namespace QvGraphicsTest;

namespace {

// Copies two bytes per index in buffer order, which matches the INDEX_16 format that the first
// test checks, so the result is the index list exactly as it is stored.
std::vector<std::uint16_t> indices(IIndexBuffer& buffer) {
    std::vector<std::uint16_t> out(buffer.getCount());
    for (std::uint32_t i = 0; i < buffer.getCount(); ++i) std::memcpy(&out[i], buffer.indexAt(i), 2);
    return out;
}

// Builds twelve vertices that all face -z, with vertices 1 to 3 moved off the origin so that they
// differ, and gives every one of the `materials` materials the same four texture names, which are
// empty by default.
ModelData data(std::vector<ModelFace> faces, std::size_t materials, std::array<std::u16string, 4> names = {}) {
    std::vector<ModelVertex> vertices(12, ModelVertex{0, 0, 0, 0, 0, -1, 0, 0});
    vertices[1].x = 1;
    vertices[2].y = 2;
    vertices[3].z = -3;
    std::vector<ModelDataMaterial> list(materials);
    for (auto& m : list) m.textureNames = names;
    return ModelData(std::move(vertices), std::move(faces), std::move(list));
}

} // namespace

TEST(Model, EachMaterialOwnsOneRunOfItsTrianglesInFileOrder) {
    // Two materials are listed, so material 5 lies past the list, and both it and the NO_MATERIAL
    // face are left out of every run.
    NullEngine engine;
    // Faces of material 1, none, 0, 1, and a number past the list.
    auto model = Model::create(engine,
                               data({{1, {0, 1, 2}}, {ModelFace::NO_MATERIAL, {3, 4, 5}}, {0, {6, 7, 8}},
                                     {1, {9, 10, 11}}, {5, {0, 0, 0}}},
                                    2),
                               u"", nullptr);
    ASSERT_TRUE(model);
    ASSERT_EQ(model->getMaterialCount(), 2u);
    // The vertex buffer keeps all twelve vertices, including those used only by the faces that
    // were left out.
    EXPECT_EQ(model->getVertexBuffer()->getFormat(), PositionNormalTexture);
    EXPECT_EQ(model->getVertexBuffer()->getStorage(), STORAGE_DEVICE);
    EXPECT_EQ(model->getVertexBuffer()->getCount(), 12u);
    EXPECT_EQ(model->getIndexBuffer()->getFormat(), INDEX_16);
    // Runs follow material order, and faces within a run keep file order. Material 0 holds {6,7,8}
    // at index 0 and material 1 holds {0,1,2} then {9,10,11} from index 3, so nine indices remain
    // out of fifteen.
    EXPECT_EQ(indices(*model->getIndexBuffer()), (std::vector<std::uint16_t>{6, 7, 8, 0, 1, 2, 9, 10, 11}));
    const ModelMaterial first = model->getMaterial(0), second = model->getMaterial(1);
    EXPECT_EQ(first.primitiveType, TRIANGLE_LIST);
    EXPECT_EQ(first.startIndex, 0u);
    EXPECT_EQ(first.primitiveCount, 1u);
    EXPECT_EQ(second.startIndex, 3u);
    EXPECT_EQ(second.primitiveCount, 2u);
    // With no effect given in the model data, each material's effect stays null.
    EXPECT_EQ(first.effect, nullptr);
}

TEST(Model, TexturesComeFromTheModelsFolderOncePerName) {
    NullEngine engine;
    std::vector<std::u16string> asked;
    // Records each path it is asked for and returns null for any name containing "missing", so
    // that file behaves as an absent one.
    const auto textures = [&](const std::u16string& path) -> std::shared_ptr<ITexture> {
        asked.push_back(path);
        if (path.find(u"missing") != std::u16string::npos) return nullptr;
        return engine.createTexture(4, 2, FORMAT_ARGB);
    };
    auto model = Model::create(engine, data({{0, {0, 1, 2}}}, 3, {u"wood.png", u"", u"missing.png", u""}), u"a\\b",
                               textures);
    ASSERT_TRUE(model);
    // Three materials name the same two non-empty files, yet each path is asked for once. The
    // folder is joined with '/' as given, even though it uses a backslash, and empty names are
    // never asked for.
    EXPECT_EQ(asked, (std::vector<std::u16string>{u"a\\b/wood.png", u"a\\b/missing.png"}));
    for (std::uint32_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(model->getTexture(i, 0));
        // Each material holds the same texture object, because the loader's result is shared per
        // name.
        EXPECT_EQ(model->getTexture(i, 0), model->getTexture(0, 0));
        EXPECT_FALSE(model->getTexture(i, 2)); // a missing file leaves the stage empty
    }
    asked.clear();
    ASSERT_TRUE(Model::create(engine, data({{0, {0, 1, 2}}}, 1, {u"x.png"}), u"dir/", textures));
    ASSERT_TRUE(Model::create(engine, data({{0, {0, 1, 2}}}, 1, {u"y.png"}), u"", textures));
    // A folder that already ends in '/' gets no second slash, and an empty folder yields the bare
    // name.
    EXPECT_EQ(asked, (std::vector<std::u16string>{u"dir/x.png", u"y.png"}));
}

TEST(Model, NeedsMaterialsVerticesAndBuffers) {
    NullEngine engine;
    // With zero materials there is no model, even though the vertices and faces are valid.
    EXPECT_FALSE(Model::create(engine, data({{0, {0, 1, 2}}}, 0), u"", nullptr));
    // One material without any vertices also yields no model.
    EXPECT_FALSE(Model::create(engine, ModelData({}, {}, std::vector<ModelDataMaterial>(1)), u"", nullptr));
    EXPECT_TRUE(Model::create(engine, data({}, 1), u"", nullptr)); // vertices but no face: nothing to draw yet valid
}

TEST(Model, ClonesShareGeometryButNotMaterials) {
    NullEngine engine;
    auto model = testModel(engine, "cube.mqo");
    ASSERT_TRUE(model);
    auto clone = model->clone();
    ASSERT_TRUE(clone);
    // Pointer equality shows that the clone uses the very same buffers rather than copies of them.
    EXPECT_EQ(clone->getVertexBuffer(), model->getVertexBuffer());
    EXPECT_EQ(clone->getIndexBuffer(), model->getIndexBuffer());
    EXPECT_TRUE(clone->setDiffuse(0, 0xFF123456));
    EXPECT_EQ(clone->getDiffuse(0), 0xFF123456u);
    // The original keeps the diffuse it was loaded with, so the two material lists are
    // independent.
    EXPECT_EQ(model->getDiffuse(0), 0xFFFFFFFFu);
    // The cube spans -1..1 on every axis.
    const Box3d box = clone->getBounds();
    // Corner 0 holds the minimum on every axis and corner 7 the maximum.
    EXPECT_FLOAT_EQ(box[0].x, -1);
    EXPECT_FLOAT_EQ(box[0].y, -1);
    EXPECT_FLOAT_EQ(box[0].z, -1);
    EXPECT_FLOAT_EQ(box[7].x, 1);
    EXPECT_FLOAT_EQ(box[7].y, 1);
    EXPECT_FLOAT_EQ(box[7].z, 1);

    model->clearMaterials();
    // A model whose materials are cleared cannot be cloned, just as create refuses zero materials.
    // The earlier clone keeps its own single material.
    EXPECT_FALSE(model->clone());
    EXPECT_EQ(clone->getMaterialCount(), 1u);
}

TEST(Model, MaterialIndicesAndStagesOutOfRangeChangeNothing) {
    NullEngine engine;
    auto model = testModel(engine, "cube.mqo");
    ASSERT_TRUE(model);
    auto texture = engine.createTexture(1, 1, FORMAT_ARGB);
    // The cube has one material, so index 1 is out of range, and each setter reports failure
    // instead of changing anything.
    EXPECT_FALSE(model->setDiffuse(1, 1));
    EXPECT_FALSE(model->setAmbient(1, 1));
    EXPECT_FALSE(model->setSpecular(1, 1));
    EXPECT_FALSE(model->setEmissive(1, 1));
    EXPECT_FALSE(model->setPower(1, 2));
    EXPECT_FALSE(model->setEffect(1, nullptr));
    EXPECT_FALSE(model->setTexture(1, 0, texture));
    EXPECT_FALSE(model->setTexture(0, 4, texture));
    EXPECT_FALSE(model->setMaterial(1, {}));
    EXPECT_FALSE(model->removeMaterial(1));
    // Getters out of range return zero or null instead of failing.
    EXPECT_EQ(model->getDiffuse(1), 0u);
    EXPECT_EQ(model->getPower(1), 0.0f);
    EXPECT_EQ(model->getTexture(0, 4), nullptr);
    // Stage 3 is the last valid stage, since stage 4 was refused above.
    EXPECT_TRUE(model->setTexture(0, 3, texture));
    EXPECT_EQ(model->getTexture(0, 3), texture);
    EXPECT_TRUE(model->setTexture(0, 3, nullptr));
    EXPECT_EQ(model->getTexture(0, 3), nullptr);
    EXPECT_TRUE(model->addMaterial({}));
    EXPECT_EQ(model->getMaterialCount(), 2u);
    // After the add there are two materials, so removing index 0 leaves one.
    EXPECT_TRUE(model->removeMaterial(0));
    EXPECT_EQ(model->getMaterialCount(), 1u);
}

TEST(Model, ComputingBoundsLeavesTheDeviceCopyAlone) {
    NullEngine engine;
    auto model = testModel(engine, "cube.mqo");
    ASSERT_TRUE(model);
    // The cast to the concrete buffer gives access to its revision counter. An unchanged revision
    // shows that clone() wrote nothing to the device copy.
    auto* buffer = dynamic_cast<VertexBuffer*>(model->getVertexBuffer().get());
    ASSERT_TRUE(buffer);
    const auto revision = buffer->revision();
    ASSERT_TRUE(model->clone());
    EXPECT_EQ(buffer->revision(), revision);
}
