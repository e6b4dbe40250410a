local timer = Util.Timer();
sleep(3600000);
for (local frame = 0; frame < 600; ++frame)
    Util.fwait(60);
// What the program sees is the time a paced run would have taken.
local elapsed = timer.get();
print(elapsed >= 3610000 && elapsed < 3700000 ? "an hour and ten seconds\n" : "elapsed " + elapsed + "\n");
return 0;
