-- Instance member reads and writes and method calls: a class as a metatable.
local Sprite = { x = 0, y = 0, vx = 1, vy = 2 }
Sprite.__index = Sprite
function Sprite.new(a)
  local s = setmetatable({ x = 0, y = 0, vx = 1, vy = 2 }, Sprite)
  s.x = a
  return s
end
function Sprite:step() self.x = self.x + self.vx; self.y = self.y + self.vy; return self.x end
local sprites = {}
for i = 0, 999 do sprites[#sprites + 1] = Sprite.new(i) end
local total = 0
for r = 0, 499 do for _, s in ipairs(sprites) do total = total + s:step() + s.y end end
print(total)
