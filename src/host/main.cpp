// Entry point of the quorvantis executable: the host with the native libraries.
#include "host/Libraries.h"
#include "host/Startup.h"

int main(int argc, char** argv)
{
    return Quorvantis::runHost(argc, argv, Quorvantis::nativeLibraries());
}
