// only.txt exists only in data.qva (packed by the test from packed/): it is found and
// read-only, cannot be removed, reads the archive's copy, and a writer makes a new file
// beside the program, which then comes first.
local f = IO.File("only.txt");
print("exists=" + f.exists() + " readonly=" + f.isReadOnry() + " remove=" + f.remove() + "\n");
print("IO.remove=" + IO.remove("only.txt") + " still=" + f.exists() + "\n");
local r = f.createTextReader();
print("text=" + r.readAll() + "\n");
r.close();
local names = "";
IO.enumerate("adir", null, function(file) { names += file.getName() + ";"; });
print("enumerate=" + names + "\n");
local w = f.createTextWriter();
w.write("written");
w.close();
print("now=" + IO.readTextFile("only.txt") + " readonly=" + f.isReadOnry() + "\n");
return 0;
