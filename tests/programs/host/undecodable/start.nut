// â˜… stars
print("before\n");
local name = "café";
