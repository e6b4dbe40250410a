import("recorder");
local names = ["nosetup", "setupfails", "loadfails", "loadfails", "junk", "missing",
               "sub/recorder", "sub\\recorder", "../recorder", "..", ".dll", ""];
foreach (name in names) {
    try {
        recorder("import '" + name + "' gave " + (import(name) == null ? "null" : "a value"));
    } catch (error) {
        recorder(error);
    }
}
foreach (name in ["nosetup", "setupfails", "loadfails"]) {
    recorder(name + " left " + (name in getroottable()) + "," + ((name + "_const") in getconsttable()));
}
return 0;
