// The Metasequoia reader: the header rule, vertices, faces and their split into triangles,
// materials, objects, hidden objects, Shift_JIS text, and hostile input.
#include <gtest/gtest.h>

#include <cmath>

#include "ModelTestSupport.h"
#include "graphics/Math3d.h"

using namespace QvGraphics;
using namespace QvGraphicsTest;

namespace {

std::shared_ptr<IModelData> load(const std::string& text) { return ModelLoader().load(fileData(text)); }

// A document with one object of the given vertex and face lines.
std::string object(const std::string& vertices, int vertexCount, const std::string& faces, int faceCount,
                   const std::string& materials = "Material 1 {\n\"m\" col(1.000 1.000 1.000 1.000) dif(1.000)\n}\n") {
    return "Metasequoia Document\nFormat Text Ver 1.0\n" + materials + "Object \"o\" {\n\tvertex " +
           std::to_string(vertexCount) + " {\n" + vertices + "\t}\n\tface " + std::to_string(faceCount) + " {\n" + faces +
           "\t}\n}\nEof\n";
}

const std::string kSquare = "-1.0 1.0 0.0\n1.0 1.0 0.0\n1.0 -1.0 0.0\n-1.0 -1.0 0.0\n";

void expectVertex(const ModelVertex& v, Vector3 p, float u, float w) {
    EXPECT_FLOAT_EQ(v.x, p.x);
    EXPECT_FLOAT_EQ(v.y, p.y);
    EXPECT_FLOAT_EQ(v.z, p.z);
    EXPECT_FLOAT_EQ(v.u, u);
    EXPECT_FLOAT_EQ(v.v, w);
}

} // namespace

TEST(ModelLoader, TheFirstLineMustBeExactlyTheHeader) {
    struct Case {
        std::string text;
        bool loads;
    } cases[] = {
        {"Metasequoia Document\r\nFormat Text Ver 1.0\r\n", true},
        {"Metasequoia Document", true},
        {"Metasequoia Document Ver 1.0\r\n", false},
        {" Metasequoia Document\n", false},
        {"metasequoia document\n", false},
        {"", false},
        {std::string("\0\0\0\0", 4), false},
    };
    for (const auto& c : cases) EXPECT_EQ(load(c.text) != nullptr, c.loads) << c.text;
}

TEST(ModelLoader, TheCubeFileGivesUnweldedTrianglesWithOutwardNormals) {
    auto data = ModelLoader().load(std::make_shared<MemoryFileData>(u"cube.mqo", readDiskFile(modelPath("cube.mqo"))));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->getVertices().size(), 36u);
    ASSERT_EQ(data->getFaces().size(), 12u);
    ASSERT_EQ(data->getMaterials().size(), 1u);
    for (std::size_t f = 0; f < data->getFaces().size(); ++f) {
        const ModelFace& face = data->getFaces()[f];
        EXPECT_EQ(face.material, 0u);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(face.indices[k], f * 3 + std::size_t(k));
        // Every normal points away from the centre: the front faces are the outer ones.
        const ModelVertex& v = data->getVertices()[face.indices[0]];
        const ModelVertex& w = data->getVertices()[face.indices[1]];
        const ModelVertex& x = data->getVertices()[face.indices[2]];
        const Vector3 centre{(v.x + w.x + x.x) / 3, (v.y + w.y + x.y) / 3, (v.z + w.z + x.z) / 3};
        EXPECT_GT(dot(centre, {v.nx, v.ny, v.nz}), 0.0f) << "face " << f;
        EXPECT_FLOAT_EQ(std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz), 1.0f);
    }
    // The file's first face lies at z = +1 facing +z; turned left-handed it faces the viewer (-z).
    const ModelVertex& front = data->getVertices()[0];
    EXPECT_FLOAT_EQ(front.z, -1.0f);
    EXPECT_FLOAT_EQ(front.nz, -1.0f);
}

TEST(ModelLoader, VertexLinesNeedThreeNumbersAndFlipZ) {
    // The line of two numbers is no vertex line: the object has one position fewer, so index
    // 1 is the third line. The doubled minus sign is refused the same way. Whole numbers are
    // what the modeller writes in its newer format.
    auto data = load(object("1.000 2.000 3.000\n4.0 5.0\n--1.0 2.0 3.0\n7.000 -8.000 9.500\n-100 0 100\n", 5,
                            "3 V(0 1 2) M(0)\n", 1));
    ASSERT_TRUE(data);
    ASSERT_EQ(data->getVertices().size(), 3u);
    expectVertex(data->getVertices()[0], {1, 2, -3}, 0, 0);
    expectVertex(data->getVertices()[1], {7, -8, -9.5f}, 0, 0);
    expectVertex(data->getVertices()[2], {-100, 0, -100}, 0, 0);
}

TEST(ModelLoader, QuadsSplitIntoTwoTrianglesWithTheirTextureCoordinates) {
    auto data = load(object(kSquare, 4, "4 V(0 1 2 3) M(0) UV(0.0 0.0 1.0 0.0 1.0 1.0 0.0 1.0)\n", 1));
    ASSERT_TRUE(data);
    ASSERT_EQ(data->getFaces().size(), 2u);
    const auto& v = data->getVertices();
    ASSERT_EQ(v.size(), 6u);
    // (a, b, c) with pairs 1, 2, 3 and (a, c, d) with pairs 1, 3, 4.
    expectVertex(v[0], {-1, 1, 0}, 0, 0);
    expectVertex(v[1], {1, 1, 0}, 1, 0);
    expectVertex(v[2], {1, -1, 0}, 1, 1);
    expectVertex(v[3], {-1, 1, 0}, 0, 0);
    expectVertex(v[4], {1, -1, 0}, 1, 1);
    expectVertex(v[5], {-1, -1, 0}, 0, 1);
}

TEST(ModelLoader, FacesThatCannotBeTrianglesAreSkipped) {
    struct Case {
        const char* face;
        std::size_t triangles;
        std::uint32_t material;
    } cases[] = {
        {"3 V(0 1 2) M(0)\n", 1, 0},
        {"3 V(0 1 2) M(7)\n", 1, 7},                       // no such material: kept, never drawn
        {"3 V(0 1 2)\n", 1, ModelFace::NO_MATERIAL},       // no M(): in no material
        {"2 V(0 1) M(0)\n", 0, 0},                         // a line
        {"5 V(0 1 2 3 0) M(0)\n", 0, 0},                   // a pentagon
        {"3 V(0 1 4) M(0)\n", 0, 0},                       // index past the object's vertices
        {"3 V(0 1 99999999999) M(0)\n", 0, 0},
        {"3 V(0 1 2) M(99999999999)\n", 1, ModelFace::NO_MATERIAL},
        {"4 V(0 1 2 3) M(0) UV(0.0 0.0 1.0)\n", 2, 0},     // malformed UV: coordinates stay 0
    };
    for (const auto& c : cases) {
        auto data = load(object(kSquare, 4, c.face, 1));
        ASSERT_TRUE(data) << c.face;
        ASSERT_EQ(data->getFaces().size(), c.triangles) << c.face;
        if (c.triangles) {
            EXPECT_EQ(data->getFaces()[0].material, c.material) << c.face;
        }
    }
}

TEST(ModelLoader, MaterialPartsAndTheirDefaults) {
    struct Case {
        const char* line;
        Color diffuse, ambient, emissive, specular;
        float power;
        const char16_t* texture;
    } cases[] = {
        {"\"a\" col(1.000 0.500 0.000 1.000) dif(0.800)", 0xFFCC6600, 0, 0, 0, 1.0f, u""},
        {"\"b\" col(1.000 1.000 1.000 0.500) dif(1.000) amb(0.250) emi(0.500) spc(0.100) power(50.00)",
         0x80FFFFFF, 0x80404040, 0x80808080, 0x801A1A1A, 0.5f, u""},
        {"\"c\" col(1.000 1.000 1.000 1.000)", 0, 0, 0, 0, 1.0f, u""},       // no dif: transparent black
        {"\"d\" dif(0.800)", 0, 0, 0, 0, 1.0f, u""},                          // no col: black base
        {"\"e\" col(2.000 1.000 1.000 1.000) dif(3.000)", 0xFFFFFFFF, 0, 0, 0, 1.0f, u""}, // saturates
        {"\"f\" tex(\"wood.bmp\")", 0, 0, 0, 0, 1.0f, u"wood.bmp"},
        {"\"g\" tex(\"wood_1.bmp\")", 0, 0, 0, 0, 1.0f, u"wood_1.bmp"},
        {"\"h\" tex(\"C:\\Users\\me\\img\\check.png\")", 0, 0, 0, 0, 1.0f, u"check.png"},
        {"\"i\" tex(\"img\\check.png\")", 0, 0, 0, 0, 1.0f, u"img\\check.png"},
        {"\"j\" tex(\"\")", 0, 0, 0, 0, 1.0f, u""},
    };
    for (const auto& c : cases) {
        auto data = load(std::string("Metasequoia Document\nMaterial 1 {\n") + c.line + "\n}\n");
        ASSERT_TRUE(data) << c.line;
        ASSERT_EQ(data->getMaterials().size(), 1u);
        const auto& m = data->getMaterials()[0];
        EXPECT_EQ(m.diffuse, c.diffuse) << c.line;
        EXPECT_EQ(m.ambient, c.ambient) << c.line;
        EXPECT_EQ(m.emissive, c.emissive) << c.line;
        EXPECT_EQ(m.specular, c.specular) << c.line;
        EXPECT_FLOAT_EQ(m.power, c.power) << c.line;
        EXPECT_EQ(m.textureNames[0], c.texture) << c.line;
        EXPECT_TRUE(m.name.empty());
    }
}

TEST(ModelLoader, EachObjectsFacesUseItsOwnVertices) {
    const std::string text = "Metasequoia Document\nObject \"a\" {\nvertex 3 {\n0.0 0.0 0.0\n1.0 0.0 0.0\n0.0 1.0 0.0\n}\n"
                             "face 1 {\n3 V(0 1 2) M(0)\n}\n}\nObject \"b\" {\nvertex 3 {\n5.0 0.0 0.0\n6.0 0.0 0.0\n"
                             "5.0 1.0 0.0\n}\nface 1 {\n3 V(2 1 0) M(0)\n}\n}\n";
    auto data = load(text);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->getVertices().size(), 6u);
    expectVertex(data->getVertices()[3], {5, 1, 0}, 0, 0);
    expectVertex(data->getVertices()[5], {5, 0, 0}, 0, 0);
}

TEST(ModelLoader, HiddenObjectsAreLeftOut) {
    auto data = ModelLoader().load(
        std::make_shared<MemoryFileData>(u"h.mqo", readDiskFile(modelPath("hidden_object.mqo"))));
    ASSERT_TRUE(data);
    ASSERT_EQ(data->getFaces().size(), 1u);
    for (const auto& v : data->getVertices()) EXPECT_FLOAT_EQ(v.z, 0.0f);
}

TEST(ModelLoader, ShiftJisNamesAreDecoded) {
    // 木目.png in Shift_JIS, with a name whose second byte is a backslash (表).
    const std::string text = "Metasequoia Document\r\nMaterial 1 {\r\n\t\"\x95\x5C\" col(1.000 1.000 1.000 1.000) "
                             "tex(\"\x96\xD8\x96\xDA.png\")\r\n}\r\n";
    auto data = load(text);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->getMaterials().size(), 1u);
    EXPECT_EQ(data->getMaterials()[0].textureNames[0], u"木目.png");
}

TEST(ModelLoader, BrokenFilesEndCleanly) {
    constexpr std::size_t kAny = SIZE_MAX;
    struct Case {
        std::string text;
        bool loads;
        std::size_t faces;
    } cases[] = {
        // Chunks cut short by the end of the file.
        {"Metasequoia Document\nMaterial 3 {\n\"a\" col(1.0 1.0 1.0 1.0)\n", true, 0},
        {"Metasequoia Document\nObject \"o\" {\nvertex 100 {\n0.0 0.0 0.0\n1.0 0.0 0.0\n", true, 0},
        {"Metasequoia Document\nObject \"o\" {\nvertex 3 {\n0.0 0.0 0.0\n1.0 0.0 0.0\n0.0 1.0 0.0\n}\nface 9 {\n3 V(0 1 2)\n",
         true, 1},
        // Counts far beyond the file.
        {"Metasequoia Document\nMaterial 4294967295 {\n}\n", true, 0},
        {"Metasequoia Document\nObject \"o\" {\nvertex 99999999999999 {\n}\nface 4294967295 {\n", true, 0},
        // Malformed numbers.
        {"Metasequoia Document\nMaterial 1 {\ncol(1.0.0 1.0 1.0 1.0) dif(--1.0) power(1e9)\n}\n", true, 0},
        // Bytes that are no Shift_JIS text: how much of them one line eats is the decoder's
        // business, the rest of the file still reads.
        {std::string("Metasequoia Document\nObject \"o\" {\nvertex 3 {\n\x81\x0A\xFF\xFE\x80\x00 1.0\n") +
             "0.0 0.0 0.0\n1.0 0.0 0.0\n0.0 1.0 0.0\n}\nface 1 {\n3 V(0 1 2)\n}\n}\n",
         true, kAny},
    };
    for (const auto& c : cases) {
        auto data = load(c.text);
        ASSERT_EQ(data != nullptr, c.loads) << c.text;
        if (data && c.faces != kAny) {
            EXPECT_EQ(data->getFaces().size(), c.faces) << c.text;
        }
    }
}

TEST(ModelLoader, HugeFilesAreRefusedUnread) {
    // Claims far more bytes than it holds; reading it whole would allocate them all.
    class Claiming : public IFileData {
    public:
        const std::u16string& getPath() const override { return path_; }
        std::uint32_t getSize() const override { return 0xFFFFFFF0u; }
        std::uint32_t read(void*, std::uint32_t, std::uint32_t) override {
            ++reads;
            return 0;
        }
        int reads = 0;

    private:
        std::u16string path_ = u"huge.mqo";
    };
    auto file = std::make_shared<Claiming>();
    EXPECT_EQ(ModelLoader().load(file), nullptr);
    EXPECT_EQ(file->reads, 0);
}

TEST(ModelLoader, ModelsBeyondSixteenBitIndicesAreRefused) {
    // 21,845 triangles are 65,535 vertices; one more triangle goes past what 16-bit indices
    // address.
    const auto faces = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "3 V(0 1 2) M(0)\n";
        return s;
    };
    const std::string vertices = "0.0 0.0 0.0\n1.0 0.0 0.0\n0.0 1.0 0.0\n";
    auto fits = load(object(vertices, 3, faces(21845), 21845));
    ASSERT_TRUE(fits);
    EXPECT_EQ(fits->getVertices().size(), 65535u);
    EXPECT_EQ(load(object(vertices, 3, faces(21846), 21846)), nullptr);
}
