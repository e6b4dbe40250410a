// Runs ten frames at 60 frames per second, then asks the plug-in how many frames it counted.
// frames() is a native function that libframecounter.so registered when it was imported.
for (local frame = 0; frame < 10; ++frame) {
    Util.fwait(60);              // gives the frame back; the plug-in counts it at its end
}
printf("the plug-in counted %d frames\n", frames());
exit(0);
