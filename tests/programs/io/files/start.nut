// Text, bytes and the disk functions through the real executable.
print("mkdir=" + IO.mkdir("out") + "\n");
print("write=" + IO.writeTextFile("out/text.txt", "a\nb") + "\n");
print("read=" + (IO.readTextFile("out/text.txt") == "a\nb") + "\n");
local w = IO.BinaryWriter("out/value.bin");
w.writeFloat64(0.5);
w.close();
local b = IO.File("out/value.bin").createBlob();
b.setCursor(7);
print("blob=" + b.getLength() + "," + b.readUint8() + "\n");
print("copy=" + IO.copy("out", "out/inside") + "," + IO.copy("out", "copied") + "\n");
local seen = 0;
IO.enumerate("copied", 0, function(file) { seen++; });
print("enumerate=" + seen + "\n");
return 0;
