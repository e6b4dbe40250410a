// With DEBUG true: lines in log.txt (Shift_JIS; the message is U+65E5 U+672C, written here as
// escapes) and, in console mode, on standard output.
Log.clear();
Log.d("title", "\u65e5\u672c");
Log.setOutputMode(Log.Mode.CONSOLE);
Log.i("tag", "console only");
Log.setOutputMode(Log.Mode.FILE);
Log.write(9, "tag", 42);
exit(0);
