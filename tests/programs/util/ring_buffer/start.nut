// The ring buffer before and after it is filled, and its range errors.
local ring = Util.RingBuffer(3);
print("empty=" + ring.len() + "," + ring.toArray().len() + "," + ring.getCapacity() + "\n");
try { ring.top(); } catch (e) { print("caught=" + e + "\n"); }
foreach (value in [1, 2, 3, 4]) {
	ring.append(value);
}
local all = ring.toArray();
print("full=" + ring.len() + "," + ring.top() + "," + ring.bottom() + "," + all[0] + all[1] + all[2] + "\n");
try { ring.get(3); } catch (e) { print("caught=" + e + "\n"); }
ring.clear();
ring.append(9);
print("cleared=" + ring.len() + "," + ring.top() + "," + ring.bottom() + "\n");
exit(0);
