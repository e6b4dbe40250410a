// This script and a plug-in module lie in an archive; plug-ins load only from the disk.
try {
    import("zeta");
    print("loaded\n");
} catch (error) {
    print(error + "\n");
}
return 0;
