// Instance member reads and writes and method calls.
class Sprite {
  x = 0; y = 0; vx = 1; vy = 2;
  constructor(a) { x = a; }
  function step() { x += vx; y += vy; return x; }
}
local sprites = [];
for (local i = 0; i < 1000; i++) sprites.append(Sprite(i));
local total = 0;
for (local r = 0; r < 500; r++) foreach (s in sprites) total += s.step() + s.y;
print(total + "\n");
