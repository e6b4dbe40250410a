// – the byte-order mark goes, the code stays
function greet(s) { return "こんにちは " + s; }
