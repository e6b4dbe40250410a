// Start-up set-up of the virtual file system with the standard priorities.
#include "io/FileManagerSetup.h"

#include "io/File.h"
#include "io/FileManager.h"
#include "io/FileStorage.h"
#include "io/FileStorageManager.h"
#include "io/Path.h"
#include "io/Unicode.h"
#include "io/archive/ArchiveFormat.h"
#include "io/archive/LinkedDataBlock.h"
#include "io/archive/QvaFileStorage.h"

#include <unistd.h>

#include <climits>

namespace QvIO {
namespace {

// Holds the remembered paths and the manager behind setupFileManager and getFileManager. As a
// function-local static, it is built on first use.
struct Global {
    std::shared_ptr<IFileManager> manager;
    std::u16string executablePath;
    std::u16string executableDirectory;
};

Global& global() {
    static Global g;
    return g;
}

std::u16string runningExecutable() {
    char buffer[PATH_MAX];
    // Reads at most PATH_MAX - 1 bytes. readlink does not end the text with a zero, so n bounds
    // the view.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    return utf8ToUtf16(std::string_view(buffer, static_cast<size_t>(n)));
}

} // namespace

uint32_t archivePriority(const std::u16string& archivePath) {
    std::u16string name = Path::nameWithoutExtension(archivePath);
    // Only a name that starts with a digit gets a priority above 0: "12data.qva" gives 13 and
    // "data.qva" gives 0. Digits are read up to the first non-digit.
    if (name.empty() || name[0] < u'0' || name[0] > u'9') return 0;
    int64_t value = 0;
    for (char16_t c : name) {
        if (c < u'0' || c > u'9') break;
        value = value * 10 + (c - u'0');
        // The value is capped at INT32_MAX so a long run of digits cannot overflow. The cap plus 1
        // still fits in uint32_t and gives 2147483648.
        if (value > INT32_MAX) {
            value = INT32_MAX;
            break;
        }
    }
    // The + 1 puts every numbered archive, even "0.qva" at 1, above the unnumbered ones at 0.
    return static_cast<uint32_t>(value) + 1u;
}

std::shared_ptr<IFileManager> createFileManager(const std::u16string& executablePath,
                                                const std::u16string& executableDirectory) {
    std::u16string directoryPath = executableDirectory;
    // Without an explicit directory, the parent of the executable is used; a path with no parent
    // gives no manager.
    if (directoryPath.empty()) directoryPath = Path::parent(Path::normalise(executablePath));
    if (directoryPath.empty()) return {};
    auto directory = std::make_shared<Core::File>(directoryPath);
    if (!directory->isDirectory()) return {};

    auto storages = std::make_shared<FileStorageManager>();
    // The default storage answers only after no registered storage has the file, and its handle
    // need not exist, so new files can be made there.
    storages->setDefaultStorage(std::make_shared<Core::FileStorage>());

    // Children come sorted by name, which decides between archives of equal priority.
    for (auto& child : directory->getChildren()) {
        std::u16string path = child->getPath();
        // An archive that fails to open is skipped without stopping the set-up.
        if (Path::extension(path) != u"qva") continue;
        if (auto archive = openQvaFileStorage(path, Qva::ARCHIVE_KEY)) {
            storages->addStorage(archivePriority(path), archive);
        }
    }

    if (!executablePath.empty()) {
        auto block = Qva::readLinkedDataBlock(executablePath);
        if (!block.empty()) {
            if (auto linked = openQvaFileStorage(std::move(block), Qva::ARCHIVE_KEY)) {
                // The appended archive ranks above loose directory files. An archive numbered
                // 1048574 or more reaches its priority and is asked first, because it was added
                // earlier and equal priorities keep the order in which they were added.
                storages->addStorage(LINKED_DATA_PRIORITY, linked);
            }
        }
    }

    // This second directory storage serves loose files that exist, at a fixed priority among the
    // archives.
    storages->addStorage(DIRECTORY_PRIORITY, std::make_shared<Core::FileStorage>());
    return std::make_shared<FileManager>(storages);
}

std::shared_ptr<IFileManager> setupFileManager(const std::u16string& executablePath,
                                               const std::u16string& executableDirectory) {
    Global& g = global();
    g.executablePath = executablePath;
    g.executableDirectory = executableDirectory;
    // The manager is replaced even when set-up fails; an empty one makes getFileManager try again
    // with these paths.
    g.manager = createFileManager(executablePath, executableDirectory);
    return g.manager;
}

std::shared_ptr<IFileManager> getFileManager() {
    Global& g = global();
    if (!g.manager) {
        // Only when no paths were ever given does it fall back to the running executable, whose
        // directory createFileManager then derives.
        if (g.executablePath.empty() && g.executableDirectory.empty()) {
            g.executablePath = runningExecutable();
        }
        // Retried on each call while the result stays empty.
        g.manager = createFileManager(g.executablePath, g.executableDirectory);
    }
    return g.manager;
}

} // namespace QvIO
