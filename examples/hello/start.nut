// Greets, runs three frames and ends with exit code 0.
include("greeting.nut");
println(greeting("Quorvantis") + " (" + cmdline[0] + ")");
for (local frame = 1; frame <= 3; ++frame) {
    printf("frame %d\n", frame);
    halt(); // gives the frame back to the host
}
exit(0);
