// blob: writen/readn of every type, seek, tell, len, eos, swap4, indexing,
// readblob, writeblob, cast helpers, and errors on bad arguments.
local b = blob(0);
b.writen(1, 'b'); b.writen(-2, 'c'); b.writen(300, 's'); b.writen(65535, 'w');
b.writen(-5, 'i'); b.writen(1234567890123, 'l'); b.writen(1.5, 'f'); b.writen(2.25, 'd');
print(b.len() + " " + b.tell() + " " + b.eos() + "\n");
b.seek(0);
foreach (t in ['b', 'c', 's', 'w', 'i', 'l', 'f', 'd']) print(b.readn(t) + " ");
print(b.eos() + "\n");
b.seek(0); print(b[0] + " " + b[1] + " " + b[2] + "\n");
b[0] = 200; print(b[0] + "\n");
b.seek(-4, 'e'); print(b.tell() + "\n"); b.seek(2, 'c'); print(b.tell() + "\n");
local s = blob(4); s.writen(0x01020304, 'i'); s.swap4(); s.seek(0); print(format("%x", s.readn('i')) + "\n");
local s2 = blob(0); s2.writen(0x0102, 's'); s2.swap2(); s2.seek(0); print(format("%x", s2.readn('s')) + "\n");
b.seek(0); local part = b.readblob(3); print(part.len() + " " + part[2] + "\n");
local c = blob(0); c.writeblob(part); print(c.len() + "\n");
print(typeof c + " " + (c instanceof blob) + "\n");
print(casti2f(0x3f800000) + " " + (castf2i(1.0) & 0xffffffff) + " " + swap4(0x01020304) + " " + swapfloat(1.0) + "\n");
try { b[1000] } catch (e) print("error: " + e + "\n");
try { b.readn('z') } catch (e) print("error: " + e + "\n");
try { b.seek(0); b.seek(100, 'x') } catch (e) print("error: " + e + "\n");
local e = blob(0); try { e.readn('i') } catch (err) print("error: " + err + "\n");
local str = blob(0); foreach (ch in "hi!") str.writen(ch, 'b'); str.seek(0);
local txt = ""; while (!str.eos()) txt += str.readn('b').tochar(); print(txt + "\n");
