// exit: 255
// A compile error: a newline inside a string.
local s = "unterminated
";
