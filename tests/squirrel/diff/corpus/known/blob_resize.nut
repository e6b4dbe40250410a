// known: blob-resize
// resize makes the blob's length the new size, growing with zeros or cutting; the position is kept.
local b = blob(0); b.writen(1, 'i'); b.resize(10);
print(b.len() + " " + b.tell() + " " + b[9] + "\n");
local c = blob(2); c.resize(8); print(c.len() + "\n");
c.resize(1); print(c.len() + "\n");
try { print(c[1]) } catch (e) print("error: " + e + "\n");
