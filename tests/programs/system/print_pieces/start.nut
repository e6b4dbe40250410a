// print writes a long string in pieces of at most 400 characters.
local text = "";
for (local i = 0; i < 1000; ++i) {
	text += (i % 10);
}
local pieces = [];
local standard = squirrel_default_print__;
squirrel_default_print__ = function(value) { pieces.append(value.len()); standard(value); };
print(text);
squirrel_default_print__ = standard;
print("\npieces=" + pieces.len() + ":" + pieces[0] + "," + pieces[1] + "," + pieces[2] + "\n");
exit(0);
