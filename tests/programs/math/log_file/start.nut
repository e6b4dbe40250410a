// With DEBUG true: lines in log.txt (Shift_JIS; the message is the UTF-8 bytes of U+65E5 U+672C,
// written here as escapes) and, in console mode, on standard output.
Log.clear();
Log.d("title", "\xe6\x97\xa5\xe6\x9c\xac");
Log.setOutputMode(Log.Mode.CONSOLE);
Log.i("tag", "console only");
Log.setOutputMode(Log.Mode.FILE);
Log.write(9, "tag", 42);
exit(0);
