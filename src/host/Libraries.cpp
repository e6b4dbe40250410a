// The one ordered list of native libraries, read top to bottom in registration order. Each
// library adds its line here (and its target to the executable in CMakeLists.txt).
#include "host/Libraries.h"

#include "collision/LibCollision.h"
#include "graphics/LibGraphics.h"
#include "graphics/ScreenTools.h"
#include "input/LibInput.h"
#include "io/LibIO.h"
#include "script/LibCollection.h"
#include "script/LibLog.h"
#include "script/LibMath.h"
#include "script/LibUtil.h"
#include "script/LibSystem.h"
#include "sound/LibAudio.h"

#include "io/Unicode.h"

namespace Quorvantis {

const std::vector<LibraryFactory>& nativeLibraries()
{
    static const std::vector<LibraryFactory> libraries = {
        /* Graphics */ [](const LibraryEnvironment& e) { return createGraphicsLibrary(e.nativeWindow, e.width, e.height); },
        /* Audio */    [](const LibraryEnvironment&) { return createAudioLibrary(); },
        /* Input */    [](const LibraryEnvironment&) { return createInputLibrary(); },
        /* System */   [](const LibraryEnvironment&) { return createSystemLibrary(); },
        /* Math */     [](const LibraryEnvironment&) { return createMathLibrary(); },
        /* IO */       [](const LibraryEnvironment&) { return createIOLibrary(); },
        /* Util */     [](const LibraryEnvironment&) { return createUtilLibrary(); },
        /* Collision */ [](const LibraryEnvironment&) { return createCollisionLibrary(); },
        /* Collection */ [](const LibraryEnvironment&) { return createCollectionLibrary(); },
        /* Log */      [](const LibraryEnvironment&) { return createLogLibrary(); },
    };
    return libraries;
}

ScreenServices nativeScreenServices()
{
    ScreenServices screen;
    screen.save = [](const std::filesystem::path& file) {
        return QvGraphics::saveScreen(QvIO::utf8ToUtf16(file.string()));
    };
    screen.showReport = [](const std::string& report) {
        return QvGraphics::showReportScreen(QvIO::utf8ToUtf16(report));
    };
    return screen;
}

} // namespace Quorvantis
