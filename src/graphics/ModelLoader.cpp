// Reads a Metasequoia text file line by line. Only the chunks that describe geometry and
// materials are read; every line that matches none of the patterns is skipped, so unknown
// chunks (Scene, Thumbnail, vendor chunks) pass unnoticed.
#include "graphics/ModelLoader.h"

#include <cmath>

#include "graphics/Math3d.h"
#include "graphics/ModelData.h"
#include "graphics/MqoPatterns.h"
#include "io/Encoding.h"
#include "io/TextFactory.h"

namespace QvGraphics {

namespace {

using Mqo::Captures;
using Mqo::Line;

// nearbyint follows the current rounding mode, so 127.5 gives 128 and 254.5 gives 254. A value of
// 300 gives 255, and -3 gives 0.
std::uint8_t toByte(float v) {
    // Halves round to even (the default rounding mode); out-of-range values saturate.
    const float r = std::nearbyint(v);
    // Zero, negatives and NaN all land here, because NaN compares false with everything.
    if (!(r > 0.0f)) return 0;
    if (r >= 255.0f) return 255;
    return std::uint8_t(r);
}

// The base colour with red, green and blue scaled by `factor`, alpha kept.
Color scaled(Color base, float factor) {
    // makeColor takes alpha first. With red 200, a factor of 0.5 gives 100, and a factor of 2
    // gives 400, which saturates to 255.
    return makeColor(colorA(base), toByte(colorR(base) * factor), toByte(colorG(base) * factor),
                     toByte(colorB(base) * factor));
}

// A name written as an absolute path on the author's machine is looked up beside the model.
std::u16string textureName(Line quoted) {
    // Absolute means a leading slash or backslash, or a drive letter's colon at index 1.
    // "C:\tex\a.png" becomes "a.png", while "sub/a.png" stays as written.
    const bool absolute = (!quoted.empty() && (quoted[0] == u'\\' || quoted[0] == u'/')) ||
                          (quoted.size() > 1 && quoted[1] == u':');
    if (absolute) {
        const std::size_t cut = quoted.find_last_of(u"\\/");
        // With no separator at all, as in "C:a.png", the name is kept whole.
        if (cut != Line::npos) quoted.remove_prefix(cut + 1);
    }
    return std::u16string(quoted);
}

class Reader {
public:
    explicit Reader(std::shared_ptr<QvIO::IReader> text) : text_(std::move(text)) {}

    bool readable() { return text_->isReadable(); }

    // The next line with every CR removed.
    std::u16string next() {
        // Every CR is removed, wherever it stands in the line, not only at its end.
        std::u16string line = text_->readLine();
        std::erase(line, u'\r');
        return line;
    }

private:
    std::shared_ptr<QvIO::IReader> text_;
};

// One Builder gathers every material and object of a file. positions_ grows across objects, and
// each object's faces index from its own start in it. Output vertices are unwelded, three for each
// triangle.
class Builder {
public:
    explicit Builder(Reader& reader) : in_(reader) {}

    // False when the model exceeds what it may hold.
    bool readMaterials(std::uint32_t count);
    bool readObject();
    std::shared_ptr<IModelData> finish() {
        return std::make_shared<ModelData>(std::move(vertices_), std::move(faces_), std::move(materials_));
    }

private:
    ModelDataMaterial material(Line line) const;
    bool face(Line line, std::size_t start, bool hidden);

    Reader& in_;
    std::vector<Vector3> positions_;
    std::vector<ModelVertex> vertices_;
    std::vector<ModelFace> faces_;
    std::vector<ModelDataMaterial> materials_;
};

// The base colour comes from col() with 0..1 components scaled to 0..255. Without a readable col()
// the base is 0, so dif() and the other factors scale black, and absent factors keep
// ModelDataMaterial's defaults. For col(1 0.5 0 1) dif(0.8), the diffuse is alpha 255, red 204,
// green 102 (from 128 × 0.8 = 102.4) and blue 0.
ModelDataMaterial Builder::material(Line line) const {
    ModelDataMaterial m;
    Captures c;
    Color base = 0;
    float rgba[4];
    if (Mqo::search(line, "col(%f %f %f %f)", c) && Mqo::toFloat(c.at[0], rgba[0]) && Mqo::toFloat(c.at[1], rgba[1]) &&
        Mqo::toFloat(c.at[2], rgba[2]) && Mqo::toFloat(c.at[3], rgba[3])) {
        base = makeColor(toByte(rgba[3] * 255.0f), toByte(rgba[0] * 255.0f), toByte(rgba[1] * 255.0f),
                         toByte(rgba[2] * 255.0f));
    }
    // When the pattern is absent or its number fails to convert, out keeps its previous value.
    const auto factor = [&](const char* pattern, Color& out) {
        float f;
        if (Mqo::search(line, pattern, c) && Mqo::toFloat(c.at[0], f)) out = scaled(base, f);
    };
    factor("dif(%f)", m.diffuse);
    factor("amb(%f)", m.ambient);
    factor("emi(%f)", m.emissive);
    factor("spc(%f)", m.specular);
    float power;
    // The file's power is divided by 100, so power(5.00) gives 0.05.
    if (Mqo::search(line, "power(%f)", c) && Mqo::toFloat(c.at[0], power)) m.power = power / 100.0f;
    // The name is whatever lies between the quotes, and only texture stage 0 is set.
    if (Mqo::search(line, "tex(\"%q\")", c)) m.textureNames[0] = textureName(c.at[0]);
    return m;
}

// Reads one line per material, stopping early when the text ends. Materials from several Material
// chunks add up in one list, and the limit is checked before each push. A saturated count is still
// bounded by that limit.
bool Builder::readMaterials(std::uint32_t count) {
    for (std::uint32_t i = 0; i < count && in_.readable(); ++i) {
        if (materials_.size() >= ModelLoader::MAX_MATERIALS) return false;
        materials_.push_back(material(in_.next()));
    }
    return true;
}

// Returns false only when the vertex limit would be passed. Hidden, malformed or out-of-range
// faces return true and add nothing.
bool Builder::face(Line line, std::size_t start, bool hidden) {
    Captures c;
    int corners = 0;
    // "V(1 2 3 4)" fails the three-corner pattern at the fourth number, so quads reach the second
    // pattern. Any other corner count matches neither and is skipped.
    if (Mqo::search(line, "V(%d %d %d)", c)) corners = 3;
    else if (Mqo::search(line, "V(%d %d %d %d)", c)) corners = 4;
    if (corners == 0 || hidden) return true;
    // Corners outside the object's vertices drop the face.
    std::uint32_t index[4];
    for (int k = 0; k < corners; ++k) {
        index[k] = Mqo::toCount(c.at[std::size_t(k)]);
        // Indices count from this object's first position. With 8 positions in the object, index 8
        // drops the face.
        if (index[k] >= positions_.size() - start) return true;
    }
    // NO_MATERIAL is used when M() is absent. The number read is not checked against the material
    // count here.
    std::uint32_t materialNumber = ModelFace::NO_MATERIAL;
    if (Mqo::search(line, "M(%d)", c)) materialNumber = Mqo::toCount(c.at[0]);
    float uv[8] = {};
    // How many UV values are read follows the corner count. If any one fails to convert, every UV
    // stays 0.
    const char* uvPattern = corners == 3 ? "UV(%f %f %f %f %f %f)" : "UV(%f %f %f %f %f %f %f %f)";
    if (Mqo::search(line, uvPattern, c)) {
        float read[8] = {};
        bool ok = true;
        for (int k = 0; k < corners * 2 && ok; ++k) ok = Mqo::toFloat(c.at[std::size_t(k)], read[k]);
        if (ok) std::copy(read, read + corners * 2, uv);
    }
    // A quadrilateral a b c d is the triangles (a, b, c) and (a, c, d).
    static constexpr int kTriangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
    // Runs once for a triangle and twice for a quad.
    for (int t = 0; t < corners - 2; ++t) {
        // Checked before pushing three vertices, so the list never passes 65536 and every index
        // fits 16 bits. At 65534 vertices, 65537 > 65536 refuses the model.
        if (vertices_.size() + 3 > ModelLoader::MAX_VERTICES) return false;
        const Vector3 p[3] = {positions_[start + index[kTriangles[t][0]]], positions_[start + index[kTriangles[t][1]]],
                              positions_[start + index[kTriangles[t][2]]]};
        // A flat normal from the corner order, taken after z was negated; every vertex of the
        // triangle gets the same normal.
        const Vector3 n = normalize(cross(p[1] - p[0], p[2] - p[0]));
        ModelFace f;
        f.material = materialNumber;
        for (int k = 0; k < 3; ++k) {
            const int corner = kTriangles[t][k];
            // The index is the list size before the push, so each triangle points at its own three
            // new vertices.
            f.indices[k] = std::uint16_t(vertices_.size());
            vertices_.push_back({p[k].x, p[k].y, p[k].z, n.x, n.y, n.z, uv[corner * 2], uv[corner * 2 + 1]});
        }
        faces_.push_back(f);
    }
    return true;
}

// Reads until both a vertex chunk and a face chunk have been seen, or the text ends. start marks
// this object's first position for the face indices.
bool Builder::readObject() {
    const std::size_t start = positions_.size();
    const std::size_t firstVertex = vertices_.size(), firstFace = faces_.size();
    bool hidden = false, haveVertices = false, haveFaces = false;
    Captures c;
    while (!(haveVertices && haveFaces) && in_.readable()) {
        const std::u16string line = in_.next();
        // An object hidden in the editor is not part of what the model shows.
        if (Mqo::search(line, "visible %d", c)) hidden = Mqo::toCount(c.at[0]) == 0;
        if (Mqo::search(line, "vertex %d", c)) {
            const std::uint32_t count = Mqo::toCount(c.at[0]);
            // A position line that fails to parse adds no position.
            for (std::uint32_t i = 0; i < count && in_.readable(); ++i) {
                Vector3 p;
                const std::u16string v = in_.next();
                // The file is right-handed: z changes sign.
                if (Mqo::search(v, "%s %s %s", c) && Mqo::toFloat(c.at[0], p.x) && Mqo::toFloat(c.at[1], p.y) &&
                    Mqo::toFloat(c.at[2], p.z))
                    positions_.push_back({p.x, p.y, -p.z});
            }
            // The chunk counts as read even when its count is 0.
            haveVertices = true;
        }
        if (Mqo::search(line, "face %d", c)) {
            const std::uint32_t count = Mqo::toCount(c.at[0]);
            for (std::uint32_t i = 0; i < count && in_.readable(); ++i)
                if (!face(in_.next(), start, hidden)) return false;
            haveFaces = true;
        }
    }
    // Rolls the lists back to their sizes at the object's start. This covers a visible line that
    // comes after the faces were already added.
    if (hidden) {
        vertices_.resize(firstVertex);
        faces_.resize(firstFace);
    }
    return true;
}

} // namespace

// The size is checked before the buffer is allocated. The bytes are decoded as Shift_JIS, and then
// each line is scanned for Material and Object chunk headers.
std::shared_ptr<IModelData> ModelLoader::load(const std::shared_ptr<IFileData>& file) {
    if (!file || file->getSize() == 0 || file->getSize() > MAX_FILE_SIZE) return nullptr;
    std::vector<std::uint8_t> bytes(file->getSize());
    // The buffer shrinks to the number of bytes read actually returned.
    bytes.resize(file->read(bytes.data(), 0, std::uint32_t(bytes.size())));
    if (bytes.empty()) return nullptr;
    auto text = QvIO::createStreamReader(bytes.data(), std::uint32_t(bytes.size()), QvIO::createDecoder(QvIO::Encoding::SJIS));
    if (!text) return nullptr;
    Reader in(text);
    // The first line must equal the header exactly once CRs are removed; otherwise there is no
    // model.
    if (in.next() != u"Metasequoia Document") return nullptr;
    Builder builder(in);
    while (in.readable()) {
        const std::u16string line = in.next();
        Captures c;
        if (Mqo::search(line, "Material %d", c) && !builder.readMaterials(Mqo::toCount(c.at[0]))) return nullptr;
        // Any line containing "Object" anywhere starts an object read.
        if (Mqo::contains(line, "Object") && !builder.readObject()) return nullptr;
    }
    // finish moves the lists out, so the builder holds nothing afterwards.
    return builder.finish();
}

} // namespace QvGraphics
