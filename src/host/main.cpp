// Entry point of the quorvantis executable: the host with the native libraries, on a stack
// large enough for whatever the script machine builds (see LargeStack.h).
#include "host/LargeStack.h"
#include "host/Libraries.h"
#include "host/Startup.h"

int main(int argc, char** argv)
{
    return Quorvantis::runOnLargeStack(
        [&] {
            return Quorvantis::runHost(argc, argv, Quorvantis::nativeLibraries(), Quorvantis::nativeScreenServices());
        });
}
