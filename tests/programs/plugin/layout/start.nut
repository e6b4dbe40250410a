local version = layoutVersion();
layoutTrace(true);
local sum = 0;
for (local i = 0; i < 3; ++i) {
    sum += i;
}
layoutTrace(false);
print("version " + (version == _versionnumber_) + ", lines counted " + (layoutLines() > 0) + "\n");
return 0;
