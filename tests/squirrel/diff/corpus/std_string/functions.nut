// string library: format with every conversion, strip/lstrip/rstrip, split, escape,
// startswith, endswith, and format errors.
print(format("%d|%5d|%-5d|%05d|%+d|%x|%X|%o|%c|%s|%10s|%-10s|%.2s|%%", 42, 42, 42, 42, 42, 255, 255, 8, 65, "str", "right", "left", "trunc") + "\n");
print(format("%f|%.3f|%e|%.2e|%g|%G|%10.4f|%i", 3.14159, 2.0, 12345.6789, 0.000123, 1e20, 1e-10, 2.5, 7) + "\n");
foreach (v in [1, 1.5, true, null]) { try { print(format("%s", v) + "\n") } catch (e) print("error: " + e + "\n"); }
try { print(format("%d", "x")) } catch (e) print("error: " + e + "\n");
try { print(format("%s %s", 1)) } catch (e) print("error: " + e + "\n");
try { print(format("%z", 1)) } catch (e) print("error: " + e + "\n");
print("[" + strip("  a b  ") + "][" + lstrip("  a ") + "][" + rstrip(" a  ") + "][" + strip("") + "][" + strip("\t\n x \r") + "]\n");
foreach (parts in [split("a,b,,c", ","), split("a b;c", " ;"), split("", ","), split(",,", ",")]) {
  local s = parts.len() + ":"; foreach (p in parts) s += "[" + p + "]"; print(s + "\n");
}
try { split("abc", "") } catch (e) print("error: " + e + "\n");
print(escape("tab\there \"q\" back\\ nl\n bell\a") + "\n");
print(startswith("hello", "he") + " " + startswith("hello", "lo") + " " + startswith("", "") + " " + startswith("a", "abc") + "\n");
print(endswith("hello", "lo") + " " + endswith("hello", "he") + " " + endswith("x", "xx") + "\n");
print(format("%5.1f%%", 99.44) + " " + format("") + "|" + "\n");
