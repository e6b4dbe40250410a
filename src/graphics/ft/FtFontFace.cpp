// FreeType rasterising and fontconfig face lookup behind IFontFace, and the process's list of
// fonts registered from memory. The only file that includes <ft2build.h> and fontconfig.
#include "graphics/ft/FtFontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "io/Unicode.h"

namespace QvGraphics::Ft {

// Where a face's bytes come from: a file fontconfig found, or a registered block of memory.
struct FaceSource {
    std::string file;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    int index = 0;
};

// One FreeType face scaled to the font's cell height, with its baseline and the styles it lacks.
struct SizedFace {
    FT_Face face = nullptr;
    FaceSource source;
    bool embolden = false;
    bool oblique = false;
    ~SizedFace() {
        if (face) FT_Done_Face(face);
    }
};

namespace {

// Hinting only along y keeps shapes close to the design; embedded bitmaps are never used, so
// the threefold rendering of a font sees its outlines.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT;
// Bounds on what a damaged file may make us walk.
constexpr long kMaxFacesPerFile = 64;
constexpr int kMaxCharmapSteps = 0x110000;

FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        return FT_Init_FreeType(&l) == 0 ? l : nullptr;
    }();
    return lib;
}

FcConfig* fontconfig() {
    static const bool ready = FcInit();
    return ready ? FcConfigGetCurrent() : nullptr;
}

// Face names compare as Windows does, without regard to case, and also without regard to
// spaces and full-width Latin letters ("ＭＳ Ｐゴシック" is "MS PGothic" written in Japanese).
std::u16string normaliseName(std::u16string_view name) {
    std::u16string out;
    for (char16_t c : name) {
        if (c >= 0xFF01 && c <= 0xFF5E) c = char16_t(c - 0xFEE0);
        if (c == u' ' || c == 0x3000 || c == u'-' || c == u'_') continue;
        if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
        out.push_back(c);
    }
    return out;
}

// Kinds of face that programs ask for by Windows name, and the installed faces that stand in.
struct Kind {
    const char* families[4];
    const char* generic;
    bool japanese;
};
const Kind kGothicFixed{{"IPAGothic", "IPAexGothic", "Noto Sans Mono CJK JP", "VL Gothic"}, "monospace", true};
const Kind kGothic{{"IPAPGothic", "IPAexGothic", "Noto Sans CJK JP", "VL PGothic"}, "sans-serif", true};
const Kind kMinchoFixed{{"IPAMincho", "IPAexMincho", "Noto Serif CJK JP", nullptr}, "serif", true};
const Kind kMincho{{"IPAPMincho", "IPAexMincho", "Noto Serif CJK JP", nullptr}, "serif", true};
const Kind kSans{{"Liberation Sans", "Arimo", "DejaVu Sans", nullptr}, "sans-serif", false};
const Kind kSerif{{"Liberation Serif", "Tinos", "DejaVu Serif", nullptr}, "serif", false};
const Kind kMono{{"Liberation Mono", "Cousine", "DejaVu Sans Mono", nullptr}, "monospace", false};

struct Alias {
    std::u16string_view name; // normalised
    const Kind* kind;
};
const Alias kAliases[] = {
    {u"msgothic", &kGothicFixed}, {u"msゴシック", &kGothicFixed}, {u"osaka等幅", &kGothicFixed},
    {u"mspgothic", &kGothic},     {u"mspゴシック", &kGothic},     {u"msuigothic", &kGothic},
    {u"meiryo", &kGothic},        {u"メイリオ", &kGothic},        {u"meiryoui", &kGothic},
    {u"yugothic", &kGothic},      {u"游ゴシック", &kGothic},      {u"yugothicui", &kGothic},
    {u"osaka", &kGothic},         {u"msmincho", &kMinchoFixed},   {u"ms明朝", &kMinchoFixed},
    {u"mspmincho", &kMincho},     {u"msp明朝", &kMincho},         {u"yumincho", &kMincho},
    {u"游明朝", &kMincho},        {u"arial", &kSans},             {u"helvetica", &kSans},
    {u"segoeui", &kSans},         {u"tahoma", &kSans},            {u"verdana", &kSans},
    {u"microsoftsansserif", &kSans}, {u"calibri", &kSans},        {u"timesnewroman", &kSerif},
    {u"times", &kSerif},          {u"georgia", &kSerif},          {u"century", &kSerif},
    {u"couriernew", &kMono},      {u"courier", &kMono},           {u"consolas", &kMono},
    {u"lucidaconsole", &kMono},
};

// The kind a name stands for: a known Windows name, else a Japanese-looking one by its words.
const Kind* kindOf(const std::u16string& normalised) {
    for (const Alias& a : kAliases)
        if (a.name == normalised) return a.kind;
    const auto has = [&](std::u16string_view part) { return normalised.find(part) != std::u16string::npos; };
    if (has(u"明朝") || has(u"mincho")) return &kMincho;
    if (has(u"ゴシック") || has(u"gothic")) return &kGothic;
    if (std::any_of(normalised.begin(), normalised.end(), [](char16_t c) { return c >= 0x3000; })) return &kGothic;
    return nullptr;
}

// A face registered from memory: its data and the names it answers to.
struct RegisteredFace {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    int index = 0;
    std::vector<std::u16string> names; // normalised family and full names, every language
    int weight = 400;
    bool italic = false;
};

std::vector<RegisteredFace>& registry() {
    static std::vector<RegisteredFace> faces;
    return faces;
}

int weightClass(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->usWeightClass != 0) return os2->usWeightClass;
    return (face->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
}

bool isItalic(FT_Face face) { return (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0; }

// The registered face whose name matches and whose style is nearest; nullptr when none.
const RegisteredFace* findRegistered(const std::u16string& normalised, bool bold, bool italic) {
    const RegisteredFace* best = nullptr;
    int bestScore = 0;
    for (const RegisteredFace& f : registry()) {
        if (std::find(f.names.begin(), f.names.end(), normalised) == f.names.end()) continue;
        const int score = std::abs(f.weight - (bold ? 700 : 400)) + (f.italic != italic ? 1000 : 0);
        if (!best || score < bestScore) {
            best = &f;
            bestScore = score;
        }
    }
    return best;
}

// The installed face fontconfig picks for a pattern built by `fill`; with a character, only a
// face that has it.
template <typename Fill>
bool matchInstalled(Fill fill, FaceSource& out, char32_t character = 0) {
    FcConfig* config = fontconfig();
    if (!config) return false;
    FcPattern* pattern = FcPatternCreate();
    fill(pattern);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    FcChar8* file = nullptr;
    int index = 0;
    FcCharSet* charset = nullptr;
    bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
    if (ok) FcPatternGetInteger(match, FC_INDEX, 0, &index);
    if (ok && character) {
        ok = FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch &&
             FcCharSetHasChar(charset, FcChar32(character));
    }
    if (ok) {
        out.file = reinterpret_cast<const char*>(file);
        out.bytes.reset();
        out.index = index;
    }
    FcPatternDestroy(match);
    return ok;
}

void addStyle(FcPattern* pattern, bool bold, bool italic) {
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
}

void addKind(FcPattern* pattern, const Kind* kind) {
    if (!kind) return;
    for (const char* family : kind->families)
        if (family) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kind->generic));
    if (kind->japanese) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
}

FT_Error openFace(const FaceSource& source, FT_Face& face) {
    if (!library()) return FT_Err_Invalid_Library_Handle;
    if (source.bytes) {
        return FT_New_Memory_Face(library(), source.bytes->data(), FT_Long(source.bytes->size()), source.index, &face);
    }
    return FT_New_Face(library(), source.file.c_str(), source.index, &face);
}

// Opens the face with an em of `pixelHeight` pixels (the character height, as Windows sizes
// fonts) and notes the styles it lacks.
std::unique_ptr<SizedFace> openSized(const FaceSource& source, std::uint32_t pixelHeight, bool bold, bool italic) {
    auto sized = std::make_unique<SizedFace>();
    sized->source = source;
    if (openFace(source, sized->face) != 0) return nullptr;
    FT_Face face = sized->face;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0 || FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, pixelHeight) != 0)
        return nullptr;
    sized->embolden = bold && weightClass(face) < 600;
    sized->oblique = italic && !isItalic(face);
    return sized;
}

// The cell of a face at an em of `pixelHeight`: ascent plus descent as Windows measures them
// (the OS/2 table's Windows values, else the horizontal header's). Metrics that are missing or
// absurd (more than twice the em) give a cell of one em with the baseline at 80 %.
void cellOf(FT_Face face, std::uint32_t pixelHeight, std::uint32_t& height, std::uint32_t& ascent) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    double up = 0, down = 0;
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        up = os2->usWinAscent;
        down = os2->usWinDescent;
    } else {
        up = face->ascender;
        down = -double(face->descender);
    }
    const double scale = double(pixelHeight) / face->units_per_EM;
    const double cell = (up + down) * scale;
    if (up <= 0 || down < 0 || cell < pixelHeight * 0.5 || cell > pixelHeight * 2.0) {
        height = pixelHeight;
        ascent = std::uint32_t(std::lround(pixelHeight * 0.8));
        return;
    }
    height = std::uint32_t(std::lround(cell));
    ascent = std::uint32_t(std::lround(up * scale));
}

std::uint32_t be(const std::vector<std::uint8_t>& d, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | d[at + std::size_t(i)];
    return v;
}

// FreeType shortens tables that run past the end of the data instead of refusing them, so a
// file cut short would open. For TrueType, OpenType and collections, every table of the face
// must lie inside the data; other formats are left to FreeType.
bool tablesInside(const std::vector<std::uint8_t>& d, int index) {
    constexpr std::uint32_t kCollection = 0x74746366, kTrueType = 0x00010000, kOpenType = 0x4F54544F,
                            kApple = 0x74727565;
    if (d.size() < 12) return false;
    std::uint32_t tag = be(d, 0, 4);
    std::size_t directory = 0;
    if (tag == kCollection) {
        const std::size_t slot = 12 + 4 * std::size_t(index);
        if (std::uint32_t(index) >= be(d, 8, 4) || slot + 4 > d.size()) return false;
        directory = be(d, slot, 4);
        if (directory + 12 > d.size()) return false;
        tag = be(d, directory, 4);
        if (tag != kTrueType && tag != kOpenType && tag != kApple) return false;
    } else if (tag != kTrueType && tag != kOpenType && tag != kApple) {
        return true;
    }
    const std::size_t tables = be(d, directory + 4, 2);
    if (directory + 12 + 16 * tables > d.size()) return false;
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t record = directory + 12 + 16 * i;
        if (std::uint64_t(be(d, record + 8, 4)) + be(d, record + 12, 4) > d.size()) return false;
    }
    return true;
}

// A face that opens must also produce glyphs: the first and last characters it maps have to
// load.
bool usable(FT_Face face) {
    if (!FT_IS_SCALABLE(face) || FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) return false;
    if (FT_Set_Pixel_Sizes(face, 0, 16) != 0) return false;
    FT_UInt glyph = 0, lastGlyph = 0;
    FT_ULong code = FT_Get_First_Char(face, &glyph);
    const FT_UInt firstGlyph = glyph;
    for (int steps = 0; glyph != 0 && steps < kMaxCharmapSteps; ++steps) {
        lastGlyph = glyph;
        code = FT_Get_Next_Char(face, code, &glyph);
    }
    return firstGlyph != 0 && FT_Load_Glyph(face, firstGlyph, FT_LOAD_NO_BITMAP) == 0 &&
           FT_Load_Glyph(face, lastGlyph, FT_LOAD_NO_BITMAP) == 0;
}

// The family names (legacy and typographic) and full names of the face in every language of
// its name table: the names Windows would accept for it.
std::vector<std::u16string> namesOf(FT_Face face) {
    std::vector<std::u16string> names;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0) continue;
        if (name.name_id != TT_NAME_ID_FONT_FAMILY && name.name_id != TT_NAME_ID_FULL_NAME &&
            name.name_id != TT_NAME_ID_TYPOGRAPHIC_FAMILY)
            continue;
        std::u16string text;
        const bool utf16 = name.platform_id == TT_PLATFORM_MICROSOFT || name.platform_id == TT_PLATFORM_APPLE_UNICODE;
        if (utf16) {
            for (FT_UInt k = 0; k + 1 < name.string_len; k += 2)
                text.push_back(char16_t(name.string[k] << 8 | name.string[k + 1]));
        } else if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN) {
            for (FT_UInt k = 0; k < name.string_len; ++k)
                if (name.string[k] < 0x80) text.push_back(char16_t(name.string[k]));
        }
        text = normaliseName(text);
        if (!text.empty() && std::find(names.begin(), names.end(), text) == names.end()) names.push_back(text);
    }
    if (face->family_name) names.push_back(normaliseName(QvIO::utf8ToUtf16(face->family_name)));
    return names;
}

} // namespace

std::unique_ptr<FtFontFace> FtFontFace::open(const std::u16string& name, std::uint32_t pixelHeight, bool bold,
                                             bool italic) {
    if (pixelHeight == 0) return nullptr;
    const std::u16string normalised = normaliseName(name);
    std::unique_ptr<SizedFace> face;
    if (const RegisteredFace* registered = findRegistered(normalised, bold, italic)) {
        face = openSized({{}, registered->bytes, registered->index}, pixelHeight, bold, italic);
    }
    FaceSource source;
    if (!face) {
        const std::string utf8 = QvIO::utf16ToUtf8(name);
        const Kind* kind = kindOf(normalised);
        const bool found = matchInstalled(
            [&](FcPattern* p) {
                FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.c_str()));
                addKind(p, kind);
                addStyle(p, bold, italic);
            },
            source);
        if (found) face = openSized(source, pixelHeight, bold, italic);
    }
    if (!face) return nullptr;
    return std::unique_ptr<FtFontFace>(new FtFontFace(std::move(face), pixelHeight, bold, italic));
}

FtFontFace::FtFontFace(std::unique_ptr<SizedFace> primary, std::uint32_t pixelHeight, bool bold, bool italic)
    : family_(primary->face->family_name ? primary->face->family_name : ""), pixelHeight_(pixelHeight), bold_(bold),
      italic_(italic) {
    // Characters from fallback faces share this cell and baseline, so mixed text lines up.
    cellOf(primary->face, pixelHeight, cellHeight_, ascent_);
    faces_.push_back(std::move(primary));
}

FtFontFace::~FtFontFace() = default;

SizedFace* FtFontFace::fallbackFor(char32_t character) {
    FaceSource source;
    // Japanese shapes first: the programs this runtime serves are mostly written in Japanese.
    const bool found = matchInstalled(
        [&](FcPattern* p) {
            FcCharSet* set = FcCharSetCreate();
            FcCharSetAddChar(set, FcChar32(character));
            FcPatternAddCharSet(p, FC_CHARSET, set);
            FcCharSetDestroy(set);
            FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family_.c_str()));
            FcPatternAddString(p, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
            addStyle(p, bold_, italic_);
        },
        source, character);
    if (!found) return nullptr;
    for (auto& f : faces_)
        if (!f->source.bytes && f->source.file == source.file && f->source.index == source.index) return f.get();
    auto face = openSized(source, pixelHeight_, bold_, italic_);
    if (!face || FT_Get_Char_Index(face->face, FT_ULong(character)) == 0) return nullptr;
    faces_.push_back(std::move(face));
    return faces_.back().get();
}

SizedFace& FtFontFace::faceFor(char32_t character, unsigned& glyph) {
    auto known = chosen_.find(character);
    if (known != chosen_.end()) {
        glyph = known->second.second;
        return *faces_[known->second.first];
    }
    std::size_t which = 0;
    glyph = FT_Get_Char_Index(faces_[0]->face, FT_ULong(character));
    if (glyph == 0) {
        for (std::size_t i = 1; i < faces_.size() && glyph == 0; ++i) {
            glyph = FT_Get_Char_Index(faces_[i]->face, FT_ULong(character));
            which = glyph ? i : 0;
        }
    }
    if (glyph == 0) {
        if (SizedFace* fallback = fallbackFor(character)) {
            glyph = FT_Get_Char_Index(fallback->face, FT_ULong(character));
            for (std::size_t i = 0; i < faces_.size(); ++i)
                if (faces_[i].get() == fallback) which = i;
        }
    }
    chosen_.emplace(character, std::make_pair(which, glyph));
    return *faces_[which];
}

bool FtFontFace::load(SizedFace& face, unsigned glyph) {
    if (FT_Load_Glyph(face.face, glyph, kLoadFlags) != 0) return false;
    FT_GlyphSlot slot = face.face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    if (face.embolden) FT_GlyphSlot_Embolden(slot);
    if (face.oblique) FT_GlyphSlot_Oblique(slot);
    return true;
}

bool FtFontFace::measure(char32_t character, std::uint32_t& width, std::uint32_t& height) {
    unsigned glyph = 0;
    SizedFace& face = faceFor(character, glyph);
    if (!load(face, glyph)) return false;
    const FT_Pos advance = face.face->glyph->advance.x;
    width = advance > 0 ? std::uint32_t((advance + 32) >> 6) : 0;
    height = cellHeight_;
    return true;
}

bool FtFontFace::render(char32_t character, std::uint8_t* coverage, std::uint32_t width, std::uint32_t height) {
    if (!coverage) return false;
    std::memset(coverage, 0, std::size_t(width) * height);
    unsigned glyph = 0;
    SizedFace& face = faceFor(character, glyph);
    if (!load(face, glyph)) return false;
    FT_GlyphSlot slot = face.face->glyph;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return bitmap.rows == 0 || bitmap.width == 0;
    const int levels = std::max(2, int(bitmap.num_grays));
    const long left = slot->bitmap_left;
    const long top = long(ascent_) - slot->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const long y = top + long(row);
        if (y < 0 || y >= long(height)) continue;
        const unsigned char* src = bitmap.buffer + long(row) * bitmap.pitch;
        std::uint8_t* dst = coverage + std::size_t(y) * width;
        for (unsigned col = 0; col < bitmap.width; ++col) {
            const long x = left + long(col);
            if (x < 0 || x >= long(width)) continue;
            dst[x] = std::uint8_t(levels == 256 ? src[col] : src[col] * 255 / (levels - 1));
        }
    }
    return true;
}

} // namespace QvGraphics::Ft

namespace QvGraphics {

std::unique_ptr<IFontFace> openFontFace(const std::u16string& name, std::uint32_t pixelHeight, bool bold, bool italic) {
    return Ft::FtFontFace::open(name, pixelHeight, bold, italic);
}

int registerFontData(std::vector<std::uint8_t> bytes) {
    if (bytes.empty() || !Ft::library() || !Ft::fontconfig()) return 0;
    // The same file registered again (a script doing it every frame, say) adds nothing: its
    // faces answer already, and keeping another copy would grow memory with every call.
    int known = 0;
    const std::vector<std::uint8_t>* same = nullptr;
    for (const Ft::RegisteredFace& f : Ft::registry()) {
        if (same ? f.bytes.get() == same : *f.bytes == bytes) {
            same = f.bytes.get();
            ++known;
        }
    }
    if (known) return known;
    auto data = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    FT_Face probe = nullptr;
    if (Ft::openFace({{}, data, -1}, probe) != 0) return 0;
    const long count = std::min<long>(probe->num_faces, Ft::kMaxFacesPerFile);
    FT_Done_Face(probe);
    int accepted = 0;
    for (int index = 0; index < count; ++index) {
        FT_Face face = nullptr;
        if (Ft::openFace({{}, data, index}, face) != 0) continue;
        if (Ft::tablesInside(*data, index) && Ft::usable(face)) {
            Ft::registry().push_back({data, index, Ft::namesOf(face), Ft::weightClass(face), Ft::isItalic(face)});
            ++accepted;
        }
        FT_Done_Face(face);
    }
    return accepted;
}

std::size_t registeredFontFaces() { return Ft::registry().size(); }

void forgetRegisteredFonts() { Ft::registry().clear(); }

} // namespace QvGraphics
