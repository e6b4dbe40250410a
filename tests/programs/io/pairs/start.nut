// Characters outside the basic plane through text files: an emoji and a rare kanji written in
// UTF-8 and UTF-16, one pair split across two writes, one lone high half; read back unit for unit.
function units(s) {
    local out = "";
    for (local i = 0; i < s.len(); i++) out += format("%X ", s[i]);
    return out;
}
local first = "a😀b", second = "𠮷";
local high = first.slice(1, 2), low = first.slice(2, 3);
foreach (file in [["u8.txt", IO.Encoding.UTF8], ["u16.txt", IO.Encoding.UTF16]]) {
    local w = IO.TextWriter(file[0], 0, file[1]);
    local counts = [w.writeLine(first), w.write("x" + high), w.writeLine(low + second), w.write("y" + high)];
    w.close();
    print(file[0] + " counts=" + counts[0] + "," + counts[1] + "," + counts[2] + "," + counts[3] + "\n");

    local r = IO.TextReader(file[0], 0, file[1]);
    print("line=" + units(r.readLine()) + "\n");
    local c1 = r.read(), c2 = r.read(), c3 = r.read();
    print("chars=" + units(c1 + c2 + c3) + "\n");
    print("rest=" + units(r.readAll()) + "\n");
    r.close();
    local lines = IO.TextReader(file[0], 0, file[1]).readLines();
    print("lines=" + lines.len() + " second=" + units(lines[1]) + "\n");
    local all = IO.TextReader(file[0], 0, file[1]).readAll();
    print("same=" + (all.slice(0, -1) == first + "\nx" + high + low + second + "\ny") + " last=" + units(all.slice(-1)) + "\n");
}
return 0;
