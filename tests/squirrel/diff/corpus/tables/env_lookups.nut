// Names read through `this` and the root table stay current: after a delete, after the table
// grows and shrinks, when `this` is another table (or a new one at a freed one's place) and
// after the root table is replaced.
::g <- 1;
function readG() { return g; }
function callG() { return fn(); }
::fn <- function() { return "first"; };
local seen = [];
for (local i = 0; i < 3; i++) seen.append(readG());
::g = 2; seen.append(readG());
delete ::g;
try { seen.append(readG()); } catch (e) seen.append("error: " + e);
::g <- 3; seen.append(readG());
print(seen.reduce(@(a, b) a + " " + b) + "\n");

// Many inserts move nodes and rehash the root; deletes shrink it again.
local out = [];
for (local i = 0; i < 400; i++) {
    getroottable()["k" + i] <- i;
    if (i % 50 == 0) { ::g = i; out.append(readG() + ":" + callG()); }
}
::fn <- function() { return "second"; };
out.append(callG());
for (local i = 0; i < 400; i++) {
    delete getroottable()["k" + i];
    if (i % 100 == 99) { ::g = -i; out.append(readG()); }
}
print(out.reduce(@(a, b) a + " " + b) + "\n");

// A removed name whose node another name takes is gone, not the newcomer.
::gone <- "old";
function readGone() { return gone; }
readGone(); readGone();
delete ::gone;
::other <- "new";
try { print(readGone() + "\n"); } catch (e) print("error: " + e + "\n");

// `this` alternates between tables, and fresh tables take the place of freed ones.
function readV() { return v; }
local a = { v = "a" }, b = { v = "b" };
local r = [];
for (local i = 0; i < 4; i++) r.append(readV.call(i % 2 ? a : b));
local fresh = [];
for (local i = 0; i < 200; i++) {
    local t = {};
    for (local j = 0; j < i % 7; j++) t["x" + j] <- j;
    t.v <- i;
    fresh.append(readV.call(t));
}
r.append(fresh.len() + " " + fresh[0] + " " + fresh[1] + " " + fresh[198] + " " + fresh[199]);
print(r.reduce(@(a, b) a + " " + b) + "\n");
local env = { v = "bound" };
local bound = readV.bindenv(env);
print(bound() + "\n");
env.v = "rebound"; print(bound() + "\n");
delete env.v;
try { print(bound() + "\n"); } catch (e) print("error: " + e + "\n");

// A new root table: code compiled against it finds its own globals.
::v <- "old root";
local oldRoot = getroottable();
local newRoot = { v = "new root", print = print };
setroottable(newRoot);
local f = compilestring("return (function() { return v; })();");
print(f.call({}) + "\n");
newRoot.v = "changed";
print(f.call({}) + "\n");
delete newRoot.v;
newRoot.w <- 1;
newRoot.v <- "again";
print(f.call({}) + "\n");
setroottable(oldRoot);
print(readV() + "\n");
