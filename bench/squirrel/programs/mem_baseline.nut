// Memory: an array of a million nulls, subtracted from the instance figure.
local a = array(1000000);
print(a.len() + "\n");
