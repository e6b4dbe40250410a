// Arrays: literals, index errors, negative indices, append/push/pop/top/insert/remove/resize,
// extend, slice, reverse, clear, len, tostring, nested, clone.
local a = [1, "two", 3.0, null, [5]];
print(a.len() + " " + a[1] + " " + a[4][0] + "\n");
try { print(a[10]) } catch (e) print("error: " + e + "\n");
try { print(a[-1]) } catch (e) print("error: " + e + "\n");
try { a[5] = 1 } catch (e) print("error: " + e + "\n");
local b = [];
b.append(1); b.push(2); b.insert(0, 0); b.insert(3, 3);
print(b.len() + " " + b.top() + " " + b.pop() + " " + b.len() + "\n");
b.remove(0); print(b[0] + "\n");
b.resize(5); print(b.len() + " " + b[4] + "\n");
b.resize(7, "fill"); print(b[6] + "\n");
b.resize(2); print(b.len() + "\n");
b.extend([7, 8, 9]); print(b.len() + " " + b[4] + "\n");
local s = [0, 1, 2, 3, 4, 5];
foreach (r in [s.slice(1), s.slice(1, 3), s.slice(-2), s.slice(0, -1), s.slice(2, 2)]) {
  local o = ""; foreach (v in r) o += v; print("[" + o + "]");
}
print("\n");
try { s.slice(4, 2) } catch (e) print("error: " + e + "\n");
try { s.insert(100, 1) } catch (e) print("error: " + e + "\n");
try { [].pop() } catch (e) print("error: " + e + "\n");
try { [].top() } catch (e) print("error: " + e + "\n");
try { s.remove(50) } catch (e) print("error: " + e + "\n");
s.reverse(); print(s[0] + " " + s[5] + "\n");
local c = clone s; c[0] = 99; print(s[0] + " " + c[0] + "\n");
s.clear(); print(s.len() + "\n");
local m = array(3, 0); m[1] = array(2, "x"); print(m[1][1] + " " + m.len() + "\n");
print(typeof [].tostring() + "\n");
