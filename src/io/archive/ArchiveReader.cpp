// Archive reading. Everything read from the source is bounded by the source's size, and
// the entry chain only moves forward, so a damaged or hostile archive ends the chain early
// instead of reading out of bounds or looping.
#include "io/archive/ArchiveReader.h"

#include "io/Unicode.h"
#include "io/archive/ArchiveFormat.h"
#include "io/archive/Cipher.h"

#include <algorithm>
#include <cstring>

namespace Qva {

namespace {

// Folding touches only ASCII, so it works on UTF-8 bytes and UTF-16 units alike.
template<class Unit>
Unit foldUnit(Unit c) {
    if (c == '/') return '\\';
    if (c >= 'a' && c <= 'z') return static_cast<Unit>(c - 32);
    return c;
}

// FNV-1a over the folded UTF-8 bytes (an ASCII name may come as UTF-16 units, one a byte).
template<class Unit>
uint32_t foldedHash(std::basic_string_view<Unit> name) {
    uint32_t hash = 2166136261u;
    for (Unit c : name) hash = (hash ^ static_cast<uint8_t>(foldUnit(c))) * 16777619u;
    return hash;
}

template<class Unit>
bool foldedEqual(std::string_view stored, std::basic_string_view<Unit> asked) {
    if (stored.size() != asked.size()) return false;
    for (size_t i = 0; i < stored.size(); ++i) {
        if (static_cast<uint8_t>(foldUnit(stored[i])) != static_cast<uint8_t>(foldUnit(asked[i]))) return false;
    }
    return true;
}

// Equal as written, apart from the kind of separator.
template<class Unit>
bool exactlyEqual(std::string_view stored, std::basic_string_view<Unit> asked) {
    if (stored.size() != asked.size()) return false;
    for (size_t i = 0; i < stored.size(); ++i) {
        const Unit a = asked[i] == '/' ? '\\' : asked[i];
        const char b = stored[i] == '/' ? '\\' : stored[i];
        if (static_cast<uint8_t>(a) != static_cast<uint8_t>(b)) return false;
    }
    return true;
}

// Entry names are mostly ASCII, which needs no converter.
void appendName(std::vector<char>& pool, std::string_view bytes) {
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        pool.insert(pool.end(), bytes.begin(), bytes.end());
        return;
    }
    const std::string utf8 = QvIO::utf16ToUtf8(QvIO::cp932ToUtf16(bytes));
    pool.insert(pool.end(), utf8.begin(), utf8.end());
}

} // namespace

std::u16string ArchiveReader::fold(const std::u16string& name) {
    std::u16string out = name;
    for (auto& c : out) c = foldUnit(c);
    return out;
}

void ArchiveReader::close() {
    if (source_) source_->close();
    source_.reset();
}

std::string_view ArchiveReader::nameOf(const Entry& entry) const {
    return std::string_view(names_.data() + entry.nameOffset, entry.nameLength);
}

template<class Unit>
const ArchiveReader::Entry* ArchiveReader::find(std::basic_string_view<Unit> name) const {
    const uint32_t hash = foldedHash(name);
    auto it = std::lower_bound(slots_.begin(), slots_.end(), hash,
                               [](const Slot& slot, uint32_t h) { return slot.hash < h; });
    // As on disk, a name stored exactly as asked wins over names that differ from it only in
    // letter case; among those, the first in ordinal order.
    const Entry* first = nullptr;
    for (; it != slots_.end() && it->hash == hash; ++it) {
        const Entry& entry = entries_[it->entry];
        if (!foldedEqual(nameOf(entry), name)) continue;
        if (exactlyEqual(nameOf(entry), name)) return &entry;
        if (!first) first = &entry;
    }
    return first;
}

const ArchiveReader::Entry* ArchiveReader::find(const std::u16string& name) const {
    // Most names are ASCII and are looked up as they are; others as UTF-8. Stored names never
    // hold surrogates, so a name with one matches nothing.
    if (std::all_of(name.begin(), name.end(), [](char16_t c) { return c < 0x80; }))
        return find(std::u16string_view(name));
    if (std::any_of(name.begin(), name.end(), [](char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }))
        return nullptr;
    const std::string utf8 = QvIO::utf16ToUtf8(name);
    return find(std::string_view(utf8));
}

bool ArchiveReader::exists(const std::u16string& name) {
    return find(name) != nullptr;
}

uint32_t ArchiveReader::getCount() {
    return static_cast<uint32_t>(entries_.size());
}

std::vector<std::u16string> ArchiveReader::getNames() {
    std::vector<std::u16string> names;
    names.reserve(entries_.size());
    for (const Entry& entry : entries_) names.push_back(QvIO::utf8ToUtf16(nameOf(entry)));
    return names;
}

bool ArchiveReader::isFile(const std::u16string& name) {
    const Entry* e = find(name);
    return e && e->kind == KIND_FILE;
}

bool ArchiveReader::isDirectory(const std::u16string& name) {
    const Entry* e = find(name);
    return e && e->kind == KIND_DIRECTORY;
}

uint32_t ArchiveReader::getSize(const std::u16string& name) {
    const Entry* e = find(name);
    return e ? e->size : 0;
}

// Reads and deciphers at most capacity bytes of the entry; only bytes that the source
// holds are read, so a size field past the end cannot make the caller allocate or read
// more than is there.
uint32_t ArchiveReader::readData(const Entry& entry, void* buffer, uint32_t capacity) {
    if (!source_ || !buffer || !source_->seek(entry.dataOffset)) return 0;
    uint32_t count = std::min({entry.size, capacity, source_->size() - entry.dataOffset});
    if (count == 0) return 0;
    // Read and decipher in pieces that stay in the cache, so deciphering costs no extra
    // pass over memory.
    constexpr uint32_t kPiece = 128 * 1024;
    auto* out = static_cast<uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        uint32_t got = source_->read(out + done, std::min(kPiece, count - done));
        if (got == 0) break;
        cipher(out + done, got, key_, done);
        done += got;
    }
    return done;
}

std::vector<uint8_t> ArchiveReader::read(const std::u16string& name) {
    const Entry* e = find(name);
    if (!e || !source_ || e->dataOffset >= source_->size()) return {};
    std::vector<uint8_t> bytes(std::min(e->size, source_->size() - e->dataOffset));
    bytes.resize(readData(*e, bytes.data(), static_cast<uint32_t>(bytes.size())));
    return bytes;
}

bool ArchiveReader::read(const std::u16string& name, void* buffer, uint32_t capacity) {
    const Entry* e = find(name);
    return e && readData(*e, buffer, capacity) > 0;
}

bool ArchiveReader::open(std::shared_ptr<ISource> source, const std::string& key) {
    close();
    key_.clear();
    names_.clear();
    entries_.clear();
    slots_.clear();
    if (!source) return false;

    uint8_t header[HEADER_SIZE];
    if (source->read(header, HEADER_SIZE) < HEADER_SIZE) return false;
    if (std::memcmp(header, HEADER_MAGIC, sizeof HEADER_MAGIC) != 0) return false;
    cipher(header + TITLE_OFFSET, TITLE_SIZE, key);
    if (std::memcmp(header + TITLE_OFFSET, HEADER_TITLE, TITLE_SIZE) != 0) return false;

    const uint32_t total = source->size();
    std::vector<uint8_t> record;
    for (;;) {
        uint8_t lengthField[4];
        if (source->read(lengthField, 4) < 4) break;
        const uint32_t length = readU32(lengthField);
        const uint32_t start = source->tell();
        if (length == 0 || start > total || length > total - start) break;
        record.resize(length);
        if (source->read(record.data(), length) < length) break;
        cipher(record.data(), length, key);
        // Too short for the fixed fields: there is no next offset to follow.
        if (length < RECORD_NAME) break;

        const uint8_t* name = record.data() + RECORD_NAME;
        const uint8_t* nameEnd = static_cast<const uint8_t*>(std::memchr(name, 0, length - RECORD_NAME));
        // A name without its terminating zero is skipped; the chain goes on.
        if (nameEnd) {
            Entry entry;
            entry.kind = record[RECORD_KIND];
            entry.size = readU32(record.data() + RECORD_SIZE);
            entry.dataOffset = readU32(record.data() + RECORD_DATA_OFFSET);
            entry.nameOffset = static_cast<uint32_t>(names_.size());
            appendName(names_, std::string_view(reinterpret_cast<const char*>(name), static_cast<size_t>(nameEnd - name)));
            entry.nameLength = static_cast<uint32_t>(names_.size() - entry.nameOffset);
            entries_.push_back(entry);
        }

        const uint32_t end = start + length;
        const uint32_t next = readU32(record.data() + RECORD_NEXT_OFFSET);
        // A chain that points back (or into this record) would revisit entries forever.
        if (next < end) break;
        // The next record usually follows at once; seeking there anyway would drop the
        // source's read buffer at every record.
        if (next != end && next < total) source->seek(next);
    }

    index();
    source_ = std::move(source);
    key_ = key;
    return true;
}

void ArchiveReader::index() {
    // Names arrive mostly in order and once each; then nothing needs to move. Otherwise the
    // entries are sorted stably, so among records of one name the last one read comes last,
    // and only that one is kept.
    auto before = [this](const Entry& a, const Entry& b) { return nameOf(a) < nameOf(b); };
    if (std::adjacent_find(entries_.begin(), entries_.end(), [&](const Entry& a, const Entry& b) {
            return !before(a, b);
        }) != entries_.end()) {
        std::stable_sort(entries_.begin(), entries_.end(), before);
        auto last = entries_.begin();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it + 1 == entries_.end() || before(*it, *(it + 1))) *last++ = *it;
        }
        entries_.erase(last, entries_.end());
    }

    slots_.resize(entries_.size());
    for (uint32_t i = 0; i < entries_.size(); ++i) slots_[i] = {foldedHash(nameOf(entries_[i])), i};
    std::sort(slots_.begin(), slots_.end(),
              [](const Slot& a, const Slot& b) { return a.hash != b.hash ? a.hash < b.hash : a.entry < b.entry; });
}

} // namespace Qva
