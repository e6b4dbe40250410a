// Packed with an empty setup.nut, an empty script and an empty text file (all zero bytes):
// each exists and reads as empty text, as it would on disk.
print("include=" + (include("empty.nut") == null) + " exec=" + (exec("empty.nut") == null) + "\n");
local t = IO.TextReader("empty.txt");
local b = IO.BinaryReader("empty.txt");
print("text closed=" + t.isClosed() + " all=[" + t.readAll() + "] file=[" + IO.readTextFile("empty.txt") + "]\n");
print("binary closed=" + b.isClosed() + " length=" + b.getLength() + " blob=" + (IO.File("empty.txt").createBlob() == null) + "\n");
return 3;
