// Prints every name that the runtime puts into the root table: tables, classes and their
// members, functions and constants, one sorted line each, with the value of plain constants.
local seen = [];

function sortedKeys(container) {
    local keys = [];
    foreach (k, v in container) keys.append(k);
    keys.sort(@(a, b) (a.tostring() <=> b.tostring()));
    return keys;
}

function describe(path, value, depth) {
    local type = typeof value;
    local line = path + " " + type;
    if (type == "integer" || type == "float" || type == "bool" || type == "string")
        line += " = " + value;
    print(line + "\n");
    if ((type == "table" || type == "class") && depth < 4) {
        foreach (s in seen) if (s == value) return;
        seen.append(value);
        foreach (k in sortedKeys(value)) describe(path + "." + k, value[k], depth + 1);
    }
}

// Slots whose values depend on how the program was started, and this program's own functions.
local varying = { cmdline = true };
local own = { sortedKeys = true, describe = true };
foreach (k in sortedKeys(getroottable())) {
    if (k in own) continue;
    if (k in varying) print(k + " " + typeof getroottable()[k] + "\n");
    else describe(k, getroottable()[k], 0);
}
exit(0);
