// system: getenv, system, clock, time, date, remove, rename (outputs that do not depend on the
// moment the program runs).
print(typeof getenv("PATH") + " " + getenv("QVSQ_SURELY_UNSET_VARIABLE") + "\n");
print(typeof clock() + " " + typeof time() + " " + (time() > 1000000000) + "\n");
local d = date(0, 'u');
print(d.year + " " + d.month + " " + d.day + " " + d.hour + " " + d.min + " " + d.sec + " " + d.wday + " " + d.yday + "\n");
local d2 = date(86400 * 365, 'u'); print(d2.year + " " + d2.yday + "\n");
local f = file("a.txt", "w"); f.writen('x', 'b'); f.close();
rename("a.txt", "b.txt");
try { file("a.txt", "r") } catch (e) print("renamed away\n");
remove("b.txt");
try { remove("b.txt") } catch (e) print("error: " + e + "\n");
try { rename("nope1", "nope2") } catch (e) print("error: " + e + "\n");
print(system("exit 3") != 0); print("\n");
