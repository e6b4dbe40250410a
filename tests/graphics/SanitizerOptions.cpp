// Defaults for AddressSanitizer in the graphics tests: no single allocation may exceed 1 GiB,
// so a decoder that believed a hostile header (a "60000 x 60000" image) fails the test loudly
// instead of quietly reserving memory the machine may never touch. ASAN_OPTIONS still wins.
extern "C" const char* __asan_default_options() {
    return "max_allocation_size_mb=1024";
}
